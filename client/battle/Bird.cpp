/*
 * Flies one bird as a root node that travels over the map and carries two sprites, the bird raised
 * above the ground and its shadow at ground level. FlyTo sets the course and the time of the next
 * wander, while repeated calls of Update switch between flapping and gliding, turn and bob the
 * sprites and now and then play the kind's call. Both share the flap time, through which a scare
 * reaches the wings. Times are game timer milliseconds.
 */
#include "client/battle/Bird.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "client/battle/BattleMapView.h"
#include "client/battle/BirdKindInfo.h"
#include "client/battle/DecorationRand.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

int64_t BirdGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// 0.9 .. 1.0998 in steps of 0.0002: one draw.
double BirdSpreadFactor() { return 0.9 + static_cast<double>(DecorationRand() % 1000) / 1000.0 * 0.2; }

// A sprite of the bird file on the game clock, playing only the kind's four wing frames.
IntrusivePtr<SceneNode> MakeBirdSprite(int32_t kind, int32_t layer) {
  IntrusivePtr<SceneNode> node = SceneRepository::Instance().CreateNode(Bird::kNodeFile, 0);
  if (!node) return nullptr;
  node->SetTimer(Core::Instance().GetGameTimer(), true, true);
  node->SetLayer(layer, true);
  FrameAnimation animation = *node->GetAnimation();
  // Each kind owns four consecutive frames, so kind 2 plays frames 8 to 11.
  animation.framebegin = 4 * kind;
  animation.frameend = 4 * kind + 3;
  animation.currentframe = 4 * kind;
  node->SetAnimation(animation);
  return node;
}

}  // namespace

Bird::Bird(int32_t kind, CellPoint cell, int32_t serial)
    : kind_(std::clamp(kind, 0, static_cast<int32_t>(BirdKindInfos.size()) - 1)),
      bobPhase_(int64_t{serial} * kBobPhaseMs) {
  // The first try at a call falls at a random moment of the next minute, so birds spawned together
  // do not all call at once.
  nextCall_ = BirdGameNow() + DecorationRand() % 60000;
  BattleMapView& view = BattleMapView::Instance();
  const Vector2f start = view.CellToScreen(cell, false);
  startPosition_ = Vector3f(start.x, start.y, 0.0f);

  birdNode_ = MakeBirdSprite(kind_, kBirdLayer);
  if (birdNode_) birdNode_->SetPosition(Vector3f(0.0f, Info().height, kBirdZ), true);
  shadowNode_ = MakeBirdSprite(kind_, kShadowLayer);
  if (shadowNode_) {
    shadowNode_->SetPosition(Vector3f(), true);
    shadowNode_->SetColor(kShadowColor);
  }

  rootNode_ = MakeIntrusive<SceneNode>();
  rootNode_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  rootNode_->SetPosition(startPosition_, true);
  if (birdNode_) rootNode_->AddChild(birdNode_);
  if (shadowNode_) rootNode_->AddChild(shadowNode_);
  // FlyTo only rescales the velocity the node already has, so the node needs a direction from the
  // start.
  rootNode_->SetVelocity(Vector3f(Info().speed, 0.0f, 0.0f));
  if (const IntrusivePtr<SceneNode>& root = view.GetRoot()) root->AddChild(rootNode_);
}

Bird::~Bird() {
  if (rootNode_) rootNode_->Expire(true);
}

const BirdKindInfo& Bird::Info() const { return BirdKindInfos[static_cast<size_t>(kind_)]; }

// Measured at the root node, which is the bird's place on the ground, not at the raised sprite.
CellPoint Bird::GetCell() const {
  const Vector3f& p = *rootNode_->GetPosition();
  return BattleMapView::Instance().ScreenToCellPoint(Vector2f(p.x, p.y), false);
}

bool Bird::CanBeScaredBy(int32_t level) const { return level >= Info().scareLevel; }

bool Bird::IsAttracted() const { return Info().attracted; }

bool Bird::IsWanderDue() const { return nextWander_ < BirdGameNow(); }

// Two separate spread factors are drawn, one for the speed and one for the wander time. Kind 1, at
// 70 px/s, gets 63 to about 77 px/s, and half as much again when scared.
void Bird::FlyTo(CellPoint cell, bool scared) {
  const int64_t now = BirdGameNow();
  const Vector2f p = BattleMapView::Instance().CellToScreen(cell, false);
  float speed = Info().speed * static_cast<float>(BirdSpreadFactor());
  if (scared) speed *= 1.5f;
  Vector3f velocity = rootNode_->GetVelocity();
  velocity.SetLength(speed);
  rootNode_->SetVelocity(velocity);
  rootNode_->SetMovementTargets({{Vector3f(p.x, p.y, 0.0f), speed * (scared ? 10.0f : 5.0f), 0, 0, 0}});
  const double wander = scared ? kScaredWanderMs : Info().wanderTime;
  nextWander_ = now + static_cast<int64_t>(BirdSpreadFactor() * wander);
  // Cuts a glide short, since Update starts the wings once this time has passed, and keeps them
  // beating for at least kMinFlapMs after the scare.
  if (scared) flapTime_ = now;
}

bool Bird::IsFlapping() const { return birdNode_ && birdNode_->GetAnimation()->isplaying; }

void Bird::SetFlapping(bool on) {
  for (const IntrusivePtr<SceneNode>& node : {birdNode_, shadowNode_}) {
    if (!node) continue;
    FrameAnimation animation = *node->GetAnimation();
    animation.isplaying = on;
    // A gliding bird rests on the first frame of its own kind.
    if (!on) animation.currentframe = 4 * kind_;
    node->SetAnimation(animation);
  }
}

void Bird::Update() {
  const int64_t now = BirdGameNow();
  if (lastUpdate_ + kUpdateMs > now) return;
  lastUpdate_ = now;

  // A glide lasts until flapTime_. Flapping lasts at least kMinFlapMs beyond that time, then each
  // update ends it with one chance in three, which keeps the rhythm irregular.
  if (!IsFlapping()) {
    if (flapTime_ < now) SetFlapping(true);
  } else if (flapTime_ + kMinFlapMs < now && DecorationRand() % 3 == 0) {
    SetFlapping(false);
    flapTime_ = now + Info().glideTime;
  }

  // The sprites turn instead of the root, so the bird's offset above its shadow keeps pointing up
  // the screen.
  const float heading = rootNode_->GetVelocity().PlanarAngle() + std::numbers::pi_v<float> * 1.5f;
  if (birdNode_) birdNode_->SetRotation(heading, true);
  if (shadowNode_) shadowNode_->SetRotation(heading, true);

  if (birdNode_) {
    // The sine takes seconds as radians, so one bob lasts about 6.3 s and moves the height by 10%
    // either way: -230 px swings between -207 and -253. The shadow stays where it is.
    const double t = static_cast<double>(now + bobPhase_) / 1000.0;
    const float height = Info().height * static_cast<float>(1.0 + 0.1 * std::sin(t));
    birdNode_->SetPosition(Vector3f(0.0f, height, kBirdZ), true);
  }

  if (nextCall_ < now) {
    if (DecorationRand() % 3 == 0) SoundPlayerRegistry::Get().play(std::string(Info().sound));
    // The next try is 300 to 359 s away whether or not the sound was played.
    nextCall_ = now + (300 + DecorationRand() % 60) * int64_t{1000};
  }
}

}  // namespace qlx
