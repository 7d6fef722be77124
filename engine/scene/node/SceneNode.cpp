/*
 * Adds a start delay, shaking, a trail and particle emitting to a moving node. Update fires a due
 * activation first; an emitter then only runs its spawn timer, while another node takes off the
 * last shake, moves, shakes again and finally turns itself and its trail. A spawn step clones the
 * emitter's own subtree for each particle, shifts the clone's times to the present, randomises it
 * and adds it to a parent or the live graph. Delay, shake and trail share a state that is created
 * when first needed.
 */
#include "engine/scene/node/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/base/Random.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/ParticleSound.h"

namespace qlx {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

SceneNode* AsScene(HierarchyNode* node) { return NodeCast<SceneNode>(node); }

// rand() mod n for n ≥ 1.
int32_t RandMod(int32_t n) { return static_cast<int32_t>(Rand() % static_cast<uint32_t>(n)); }

// A direction with components rand() mod 1000 − 500 in x and y.
Vector3f RandomDirection() {
  const float x = static_cast<float>(RandMod(1000) - 500);
  const float y = static_cast<float>(RandMod(1000) - 500);
  return Vector3f(x, y, 0.0f);
}

}  // namespace

SceneNode::SceneNode() {
  SetKind(kKind);
  AddLiveNode();
}

// The dormant flag is not copied, so a particle cloned from a dormant template starts awake.
SceneNode::SceneNode(const SceneNode& other)
    : PhysicalNode(other),
      rotatetodirection_(other.rotatetodirection_),
      tabStopPassed_(other.tabStopPassed_) {
  SetKind(kKind);
  // The trail is a child: CloneTree links the copied one.
  if (const EffectState* source = other.effects_.get()) {
    EffectState& effects = Effects();
    effects.activationTime = source->activationTime;
    // Each node needs its own record, because UpdateNoise writes the saved transform and the
    // current offsets into it.
    if (source->noise != nullptr) effects.noise = MakeIntrusive<Noise>(*source->noise);
    effects.trailLength = source->trailLength;
    effects.trailTarget = source->trailTarget;
  }
  AddLiveNode();
}

SceneNode::EffectState& SceneNode::Effects() {
  if (effects_ == nullptr) effects_ = std::make_unique<EffectState>();
  return *effects_;
}

const IntrusivePtr<Noise>& SceneNode::GetNoise() const {
  static const IntrusivePtr<Noise> kNone;
  return effects_ != nullptr ? effects_->noise : kNone;
}

const IntrusivePtr<SceneNode>& SceneNode::GetTrail() const {
  static const IntrusivePtr<SceneNode> kNone;
  return effects_ != nullptr ? effects_->trail : kNone;
}

const Vector3f& SceneNode::GetTrailTarget() const {
  static const Vector3f kNone;
  return effects_ != nullptr ? effects_->trailTarget : kNone;
}

SceneNode::~SceneNode() {
  RemoveLiveNode();
  // The kind steps down to the base class for the destructors that still run after this one.
  SetKind(PhysicalNode::kKind);
}

IntrusivePtr<HierarchyNode> SceneNode::Clone(bool withEmitter) const {
  IntrusivePtr<SceneNode> copy = MakeIntrusive<SceneNode>(*this);
  copy->UpdateWorldTransform();
  if (withEmitter && IsEmitter()) {
    // The copy gets its own record so that its spawn timer runs apart from the original's.
    copy->emitter_ = MakeIntrusive<NodePrototype>(*emitter_);
    copy->MakeTemplate();
  }
  return copy;
}

IntrusivePtr<HierarchyNode> SceneNode::CloneTree(bool withEmitter) const {
  IntrusivePtr<HierarchyNode> copy = Clone(withEmitter);
  SceneNode* sceneCopy = AsScene(copy.get());
  for (const auto& child : ChildSnapshot()) {
    IntrusivePtr<HierarchyNode> childCopy = child->CloneTree(withEmitter);
    copy->AddChild(childCopy);
    // The trail is recognised by pointer, so that the copy refers to its own child and not to the
    // trail of the original.
    if (child.get() == GetTrail().get()) {
      IntrusivePtr<SceneNode> trail = StaticPointerCast<SceneNode>(childCopy);
      trail->dormant_ = false;
      sceneCopy->Effects().trail = std::move(trail);
    }
  }
  // The copied children of an emitter are its particle templates too.
  if (withEmitter && sceneCopy->IsEmitter()) sceneCopy->MakeTemplate();
  return copy;
}

// Times of 0 mean unset and stay 0. With a delta of 50000 a noise end of 2000 becomes 52000, while
// an end of 0 still means no end.
void SceneNode::ShiftTime(int64_t delta, bool recursive) {
  if (Noise* noise = GetNoise().get()) {
    if (noise->lastChange != 0) noise->lastChange += delta;
    if (noise->start != 0) noise->start += delta;
    if (noise->end != 0) noise->end += delta;
  }
  if (emitter_ != nullptr && emitter_->lastSpawn != 0) emitter_->lastSpawn += delta;
  PhysicalNode::ShiftTime(delta, recursive);
}

// An emitter stays awake, or its Update would return before the spawn timer. Only the children are
// hidden here, since a timed emitter must itself be visible to spawn.
void SceneNode::MakeTemplate() {
  if (!IsEmitter()) dormant_ = true;
  for (const auto& child : ChildSnapshot()) {
    if (SceneNode* scene = AsScene(child.get())) scene->MakeTemplate();
    if (VisualNode* visual = NodeCast<VisualNode>(child.get())) visual->SetVisible(false, false, true);
  }
}

void SceneNode::Update() {
  if (dormant_) return;
  const int64_t now = Now();
  // Activate clears the time first, so this fires once for each delay.
  if (effects_ != nullptr && effects_->activationTime != 0 && now >= effects_->activationTime) Activate();
  if (emitter_ != nullptr) {
    if (emitter_->IsTimed() && emitter_->lastSpawn + emitter_->spawnrate < now) {
      if (IsVisible()) SpawnParticles(false);
      // Set to now even when hidden, so missed steps are not caught up. With a rate of 100 and a
      // last step at 1000, an update at 1350 spawns once, and the next step comes after 1450.
      emitter_->lastSpawn = now;
    }
    return;
  }
  // Last frame's offsets come off before the node moves, or they would add up frame by frame.
  if (const Noise* noise = GetNoise().get(); noise != nullptr && noise->saved) {
    SetPosition(noise->savedPosition, true);
    SetScale(noise->savedScale, true);
  }
  PhysicalNode::Update();
  UpdateNoise(now);
  // A velocity angle of 0 gives a rotation of π/2, a quarter turn ahead of the direction of
  // travel.
  if (rotatetodirection_) SetRotation(GetVelocity().PlanarAngle() + kPi / 2.0f, true);
  // Comes last because the trail is computed from the position, rotation and scale set above.
  UpdateTrail();
}

void SceneNode::UpdateNoise(int64_t now) {
  if (effects_ == nullptr || effects_->noise == nullptr || now < effects_->noise->start) return;
  // Update has already put the saved transform back, so dropping the record here leaves the node
  // unshaken.
  if (effects_->noise->end != 0 && now >= effects_->noise->end) {
    effects_->noise.reset();
    return;
  }
  Noise& noise = *effects_->noise;
  if (noise.lastChange + noise.period < now) {
    // Taken before the offsets are added, so the saved values are the ones to return to.
    noise.savedPosition = *GetPosition();
    noise.savedScale = *GetScale();
    noise.saved = true;
    // The random factor runs from 0 to 0.9999, so an amplitude of 10 gives offsets from −5 to just
    // under 5.
    auto centred = [](float amplitude) {
      return static_cast<float>(RandMod(10000)) * 0.0001f * amplitude - amplitude * 0.5f;
    };
    // Scale offsets start at 0 instead of being centred: an amplitude of 0.5 adds from 0 to just
    // under 0.5.
    auto upward = [](float amplitude) { return static_cast<float>(RandMod(10000)) * 0.0001f * amplitude; };
    noise.positionOffset.x = centred(noise.positionAmplitude.x);
    noise.positionOffset.y = centred(noise.positionAmplitude.y);
    noise.positionOffset.z = centred(noise.positionAmplitude.z);
    noise.scaleOffset.x = upward(noise.scaleAmplitude.x);
    noise.scaleOffset.y = upward(noise.scaleAmplitude.y);
    noise.lastChange = now;
  }
  // Applied in each update, also between renewals, because Update takes the offsets off again.
  SetPosition(*GetPosition() + noise.positionOffset, true);
  SetScale(*GetScale() + noise.scaleOffset, true);
}

void SceneNode::SpawnParticles(bool initial) {
  if (emitter_ == nullptr) return;
  const IntrusivePtr<NodePrototype> prototype = emitter_;
  const int64_t now = Now();
  if (prototype->lastSpawn == 0) prototype->lastSpawn = now - 1;
  for (int32_t i = 0; i < prototype->count; ++i) {
    if (prototype->optional) {
      const int32_t quality = GetParticleQuality();
      if (quality <= 0) break;
      // The draw is 0 to 9 and values above the level are skipped: level 5 keeps 0 to 5, about 6
      // particles in 10. Level 0 has already ended the loop, and level 10 draws nothing.
      if (quality < 10 && RandMod(10) > quality) continue;
    }
    SpawnParticle(now);
  }
  // Played once for the step, whatever the count and even if thinning left no particle.
  PlayParticleSound(prototype->sound);
  if (initial || prototype->lastSpawn == 0) prototype->lastSpawn = now;
}

void SceneNode::SpawnParticle(int64_t now) {
  const NodePrototype& prototype = *emitter_;
  // Cloned without the emitter record, so that the particle moves instead of emitting.
  const IntrusivePtr<SceneNode> particle = StaticPointerCast<SceneNode>(CloneTree(false));
  // The children of a template are hidden, so the clone has to be shown again.
  particle->SetVisible(true, true, true);
  // Times in the template count from 0; adding now makes them clock times.
  particle->ShiftTime(now, true);

  float randomRotation = 0.0f;
  if (prototype.randomrotation) {
    // Whole degrees turned into radians: a draw of 90 gives 90 / 360 · 2π = π/2.
    randomRotation = static_cast<float>(RandMod(360)) / 360.0f * 2.0f * kPi;
    particle->SetRotation(randomRotation, true);
  }
  if (prototype.randomvelocity) {
    // The template's speed is the minimum: speed 50 with an extra of 20 gives 50 to 69. The
    // template's direction is dropped.
    const float speed =
        particle->GetVelocity().Length() +
        static_cast<float>(prototype.velocityExtra >= 1 ? RandMod(prototype.velocityExtra) : 0);
    Vector3f direction = RandomDirection();
    // Bounded so that a generator stuck on 500 cannot hang the frame.
    for (int32_t tries = 0; direction.IsZero() && tries < 1000; ++tries) direction = RandomDirection();
    if (direction.IsZero()) direction = Vector3f(1.0f, 0.0f, 0.0f);
    direction.SetLength(speed);
    particle->SetVelocity(direction);
  }
  if (prototype.randomacceleration) {
    const Vector3f first = particle->GetFirstAcceleration();
    const float magnitude =
        first.Length() +
        static_cast<float>(prototype.accelerationExtra >= 1 ? RandMod(prototype.accelerationExtra) : 0);
    // An existing acceleration keeps its direction and only changes in length; a zero one has no
    // direction to keep, so one is drawn.
    Vector3f direction = first.IsZero() ? RandomDirection() : first;
    direction.SetLength(magnitude);
    particle->SetAcceleration(direction);
  }
  Vector3f offset;
  // A width of 100 gives offsets from 50 down to −49, roughly centred on the emitter.
  if (prototype.spawnwidth > 0)
    offset.x = static_cast<float>(prototype.spawnwidth / 2 - RandMod(prototype.spawnwidth));
  if (prototype.spawnheight > 0) {
    offset.y = static_cast<float>(prototype.spawnheight / 2 - RandMod(prototype.spawnheight));
  }

  HierarchyNode* parent = GetParentNode();
  if (prototype.attached && parent != nullptr) {
    HierarchyNode* grandparent = parent->GetParentNode();
    const auto* parentTransform = NodeCast<TransformNode>(parent);
    if (grandparent != nullptr && parentTransform != nullptr) {
      // The particle becomes a sibling of the parent, starting from its position and scale in the
      // grandparent's space. It therefore does not follow the parent afterwards.
      particle->SetPosition(*particle->GetPosition() + *parentTransform->GetPosition() + offset, true);
      particle->SetScale(*parentTransform->GetScale(), true);
      grandparent->AddChild(particle);
    } else {
      parent->AddChild(particle);
      if (const IntrusivePtr<SceneNode>& trail = particle->GetTrail(); trail != nullptr) {
        VisualProperties properties = *trail->GetVisualProperties();
        properties.flipvertical = true;
        trail->SetVisualProperties(properties);
      }
    }
  } else {
    // Without a parent to attach to, the particle takes the emitter's world transform and is
    // registered with the graph as a root of its own.
    particle->SetPosition(*GetWorldPosition() + offset, true);
    // This replaces the rotation set earlier, so the random part has to be added again.
    particle->SetRotation(GetWorldRotation() + randomRotation, true);
    particle->SetScale(GetWorldScale(), true);
    NodeGraphRegistry::Get().Register(particle.get(), true, true);
  }
  if (particle->GetTrail() != nullptr) {
    // The trail starts at the spawn point with no length and grows as the particle moves away. The
    // point is local with a parent and in world space without one, the same choice that
    // UpdateTrail makes.
    particle->Effects().trailTarget =
        particle->GetParentNode() != nullptr ? *particle->GetPosition() : *particle->GetWorldPosition();
  }
  // The first update runs at once, so that direction, shake and trail are already applied and the
  // movement clock starts now.
  particle->Update();
}

void SceneNode::Activate() {
  // Cleared first, so that the next Update does not activate again.
  if (effects_ != nullptr) effects_->activationTime = 0;
  SpawnParticles(true);
  for (const auto& child : ChildSnapshot()) {
    // Children that are not emitters return from this call at once.
    if (SceneNode* scene = AsScene(child.get())) scene->SpawnParticles(true);
  }
}

void SceneNode::SetStartDelay(int64_t ms, bool deferred) {
  if (ms == 0) {
    Activate();
    return;
  }
  const int64_t now = Now();
  if (deferred) {
    // Only the queued copy is started later; this node gets no activation time.
    NodeGraphRegistry::Get().AddDelayedNode(this, now + ms, true);
    return;
  }
  // The delay is added to the death time so that waiting does not use up the life of the node. One
  // without a death time gets 5000 ms first, so a delay of 1000 makes it 6000 in all.
  if (GetDeathTime() == 0) SetLifetime(5000);
  SetDeathTime(GetDeathTime() + ms);
  Effects().activationTime = now + ms;
}

// Start and end are compared with the node's clock, so they are points in time and not durations.
// Enabling builds a fresh record, which drops the saved transform and offsets of the earlier one.
void SceneNode::SetNoise(bool enable, int64_t start, int64_t end, int64_t period,
                         const Vector3f& positionAmplitude, const Vector2f& scaleAmplitude) {
  if (!enable) {
    if (effects_ != nullptr) effects_->noise.reset();
    return;
  }
  IntrusivePtr<Noise> noise = MakeIntrusive<Noise>();
  noise->start = start;
  noise->end = end;
  noise->period = period;
  noise->positionAmplitude = positionAmplitude;
  noise->scaleAmplitude = scaleAmplitude;
  Effects().noise = std::move(noise);
}

void SceneNode::SetTrail(const IntrusivePtr<SceneNode>& node, const Vector3f& target, float length) {
  if (node == nullptr) {
    if (effects_ == nullptr) return;
    if (effects_->trail != nullptr) RemoveChild(effects_->trail, true);
    effects_->trail.reset();
    return;
  }
  VisualProperties properties = *node->GetVisualProperties();
  // With a height of 1 the vertical scale is the trail's length in pixels, which UpdateTrail
  // relies on.
  properties.height = 1.0f;
  properties.anchory = 0.0f;
  node->SetVisualProperties(properties);
  AddChild(node);
  EffectState& effects = Effects();
  effects.trail = node;
  effects.trailTarget = target;
  effects.trailLength = length;
  // Called after the target and length are stored, so the trail has its shape before the next
  // update.
  UpdateTrail();
}

void SceneNode::UpdateTrail() {
  if (effects_ == nullptr || effects_->trail == nullptr) return;
  const EffectState& effects = *effects_;
  // The target is in the parent's space for a child and in world space for a root, so the
  // transform is read from the same space.
  const bool root = GetParentNode() == nullptr;
  const Vector3f p = root ? *GetWorldPosition() : *GetPosition();
  const float r = root ? GetWorldRotation() : *GetRotation();
  const Vector2f s = root ? GetWorldScale() : *GetScale();
  Vector3f d = p - effects.trailTarget;
  d.z = 0.0f;
  // The trail reaches back to the target until the limit: with a limit of 100, a distance of 30
  // gives 30 and a distance of 250 gives 100.
  const float length = std::min(effects.trailLength, d.Length());
  const IntrusivePtr<SceneNode> trail = effects.trail;
  // The trail inherits the node's scale, so dividing by it cancels it: a length of 30 under a
  // vertical scale of 2 needs 15.
  trail->SetScale(Vector2f(1.0f / s.x, length / s.y), true);
  // The node's own rotation is inherited too and is subtracted, so that the trail stays on the
  // line to the target however the node turns.
  trail->SetRotation(d.PlanarAngle() - kPi / 2.0f - r, true);
}

}  // namespace qlx
