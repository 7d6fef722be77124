/*
 * Checks how an emitter turns its template into particles, either by direct calls to
 * SpawnParticles or through Update on an interval. Settings come from a NodePrototype shared with
 * the test, and random values from a script of draws, so each result can be worked out by hand.
 * Unattached copies become roots and are found through the recording graph, which must be
 * installed first; attached ones are found among the children of a node above the emitter. The
 * number of draws used is checked as well, because an extra draw would shift the meaning of those
 * after it.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/scene/node/NodePrototype.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

using Kind = RecordingSceneGraph::Kind;

class ParticlesTest : public NodeFixture {
 protected:
  // An emitter with one template child.
  IntrusivePtr<SceneNode> MakeEmitter(const IntrusivePtr<NodePrototype>& prototype) {
    auto emitter = MakeNode();
    emitter->AddChild(MakeNode());
    emitter->SetEmitter(prototype);
    emitter->MakeTemplate();
    return emitter;
  }

  // Particles registered as roots so far.
  std::vector<SceneNode*> Roots() const {
    // Needs InstallGraph to have run, since graph is null before that. Registered nodes that have
    // a parent are passed over, so the children of a copy do not count as particles. Clear
    // graph->calls between steps to see just the latest ones.
    std::vector<SceneNode*> roots;
    for (const auto& call : graph->calls) {
      if (call.kind == Kind::Register && call.first && call.node->GetParentNode() == nullptr) {
        roots.push_back(const_cast<SceneNode*>(dynamic_cast<const SceneNode*>(call.node)));
      }
    }
    return roots;
  }
};

TEST_F(ParticlesTest, CountCopiesPerStepAndNoneForZeroOrNegative) {
  InstallGraph();
  for (int32_t count : {3, 0, -3}) {
    // Calls and sounds pile up in the recorders, so each round starts empty.
    graph->calls.clear();
    sounds.clear();
    auto prototype = MakeIntrusive<NodePrototype>();
    prototype->count = count;
    prototype->sound = "puff";
    auto emitter = MakeEmitter(prototype);
    emitter->SpawnParticles(false);
    EXPECT_EQ(Roots().size(), static_cast<size_t>(std::max(count, 0))) << count;
    // The sound belongs to the step, not to the particle: three copies play it once, and a step
    // without copies still plays it.
    EXPECT_EQ(sounds, std::vector<std::string>{"puff"}) << count;
  }
}

TEST_F(ParticlesTest, OptionalParticlesFollowTheQualityLevel) {
  InstallGraph();
  struct Case {
    int32_t quality;
    std::vector<uint32_t> draws;
    size_t spawned;
    int32_t drawsUsed;
  };
  // Level 0 drops optional particles and level 10 keeps them all, both without a draw. In between
  // each particle costs one draw, and here two of three pass.
  const Case cases[] = {{0, {}, 0, 0}, {5, {3, 6, 5}, 2, 3}, {10, {}, 3, 0}};
  for (const Case& c : cases) {
    graph->calls.clear();
    draws.clear();
    drawn = 0;
    draws.assign(c.draws.begin(), c.draws.end());
    SetParticleQuality(c.quality);
    auto prototype = MakeIntrusive<NodePrototype>();
    prototype->count = 3;
    prototype->optional = true;
    // SpawnParticles reads the level when called, so it has to be set before this line.
    MakeEmitter(prototype)->SpawnParticles(false);
    EXPECT_EQ(Roots().size(), c.spawned) << c.quality;
    EXPECT_EQ(drawn, c.drawsUsed) << c.quality;
  }
  EXPECT_EQ(sounds.size(), 3u);  // the empty sound name is passed on every step
}

TEST_F(ParticlesTest, RandomRotationVelocityAndAcceleration) {
  // No graph is needed here, as an attached copy becomes a child of this node.
  auto parent = MakeNode();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->attached = true;  // under a root parent the copy keeps its own rotation
  prototype->randomrotation = true;
  prototype->randomvelocity = true;
  prototype->velocityExtra = 10;
  prototype->randomacceleration = true;
  prototype->accelerationExtra = 4;
  auto emitter = MakeEmitter(prototype);
  emitter->SetVelocity(Vector3f(3, 4, 0));
  emitter->SetAcceleration(Vector3f(0, 2, 0));
  parent->AddChild(emitter);
  // rotation 90°, extra speed 5, a zero direction drawn again, then (300, 0); extra acceleration 3.
  Script({90, 5, 500, 500, 800, 500, 3});
  emitter->SpawnParticles(false);
  ASSERT_EQ(parent->ChildSnapshot().size(), 2u);
  // The order of the children is not relied on: whichever is not the emitter is the particle.
  auto particle = StaticPointerCast<SceneNode>(
      parent->ChildSnapshot()[0] == emitter ? parent->ChildSnapshot()[1] : parent->ChildSnapshot()[0]);
  EXPECT_FLOAT_EQ(*particle->GetRotation(), std::numbers::pi_v<float> / 2);
  // The emitter's speed is |(3, 4)| = 5, and the extra 5 makes 10. Its direction is thrown away
  // for the drawn one, (800 − 500, 500 − 500) = (300, 0), which points along x.
  EXPECT_NEAR(particle->GetVelocity().x, 10.0f, 1e-4f);
  EXPECT_NEAR(particle->GetVelocity().y, 0.0f, 1e-4f);
  // Acceleration keeps its direction and only grows in length, from 2 to 2 + 3 = 5 along y.
  EXPECT_NEAR(particle->GetFirstAcceleration().y, 5.0f, 1e-4f);
  // One draw for rotation, one for speed, four for the two directions and one for acceleration.
  EXPECT_EQ(drawn, 7);
}

TEST_F(ParticlesTest, RootCopiesAddTheRandomRotationToTheEmitterRotation) {
  InstallGraph();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->randomrotation = true;
  auto emitter = MakeEmitter(prototype);
  emitter->SetRotation(0.25f, true);
  // The draw is in degrees and the node's rotation in radians, so 90 adds π/2 to the emitter's
  // 0.25.
  Script({90});
  emitter->SpawnParticles(false);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_FLOAT_EQ(*Roots()[0]->GetRotation(), 0.25f + std::numbers::pi_v<float> / 2);

  // Without the flag a root copy takes the emitter's rotation as it stands.
  graph->calls.clear();
  // The emitter holds this same prototype, so a change takes effect at its next step.
  prototype->randomrotation = false;
  emitter->SpawnParticles(false);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_FLOAT_EQ(*Roots()[0]->GetRotation(), 0.25f);
}

TEST_F(ParticlesTest, StuckGeneratorCannotHangTheVelocityDraw) {
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->randomvelocity = true;
  auto emitter = MakeEmitter(prototype);
  emitter->SetVelocity(Vector3f(0, 2, 0));
  // Takes the place of the fixture's script. Each pair of draws gives the direction (500 − 500,
  // 500 − 500) = (0, 0), so redrawing until it is not zero would never end without a limit.
  SetRandForTest([] { return uint32_t{500}; });
  emitter->SpawnParticles(false);  // ends; the particle has no parent and no graph holds it
  SUCCEED();
}

TEST_F(ParticlesTest, SpawnRectangleOffsetsAndNegativeSizes) {
  InstallGraph();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->spawnwidth = 10;
  prototype->spawnheight = 7;
  auto emitter = MakeEmitter(prototype);
  emitter->SetPositionXYZ(100, 200, 0);
  // The offset is half the size, in whole numbers, minus the draw: 10/2 − 3 = 2 for x and 7/2 − 6
  // = 3 − 6 = −3 for y, hence (102, 197).
  Script({3, 6});
  emitter->SpawnParticles(false);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_EQ(*Roots()[0]->GetPosition(), Vector3f(102, 197, 0));

  graph->calls.clear();
  // A negative size means no offset on that axis and takes no draw.
  prototype->spawnwidth = -4;
  prototype->spawnheight = -1;
  drawn = 0;
  emitter->SpawnParticles(false);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_EQ(*Roots()[0]->GetPosition(), Vector3f(100, 200, 0));
  EXPECT_EQ(drawn, 0);
}

TEST_F(ParticlesTest, UnattachedCopiesTakeTheWorldTransformAsRegisteredRoots) {
  InstallGraph();
  auto parent = MakeNode();
  parent->SetPositionXYZ(50, 0, 0);
  parent->SetRotation(0.5f, true);
  parent->SetScaleXY(2, 3);
  auto prototype = MakeIntrusive<NodePrototype>();
  auto emitter = MakeEmitter(prototype);
  emitter->SetPositionXYZ(10, 0, 1);
  parent->AddChild(emitter);
  emitter->SpawnParticles(false);
  const auto roots = Roots();
  ASSERT_EQ(roots.size(), 1u);
  SceneNode* particle = roots[0];
  EXPECT_TRUE(particle->IsRegistered());
  // The copy must not emit in its turn, or particles would spawn particles.
  EXPECT_FALSE(particle->IsEmitter());
  EXPECT_EQ(*particle->GetPosition(), *emitter->GetWorldPosition());
  // The emitter has no rotation or scale of its own, so the copy shows its parent's. A root has no
  // parent to inherit from and must carry the world values itself.
  EXPECT_FLOAT_EQ(*particle->GetRotation(), 0.5f);
  EXPECT_EQ(*particle->GetScale(), Vector2f(2, 3));
  // The copy is awake and shown, with its template child.
  EXPECT_TRUE(particle->IsVisible());
  ASSERT_EQ(particle->ChildSnapshot().size(), 1u);
  auto child = StaticPointerCast<SceneNode>(particle->ChildSnapshot()[0]);
  EXPECT_TRUE(child->IsVisible());
  EXPECT_FALSE(child->IsDormant());
  // Its Update ran once, at once.
  EXPECT_EQ(particle->GetLastPhysicsTime(), Now());
}

TEST_F(ParticlesTest, AttachedPlacementUnderTheGrandparent) {
  auto grandparent = MakeNode();
  auto parent = MakeNode();
  parent->SetPositionXYZ(10, 20, 0);
  parent->SetScaleXY(2, 3);
  grandparent->AddChild(parent);
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->attached = true;
  prototype->spawnwidth = 4;
  auto emitter = MakeEmitter(prototype);
  emitter->SetPositionXYZ(5, 0, 0);
  parent->AddChild(emitter);
  Script({1});
  emitter->SpawnParticles(false);
  // The parent has a parent, so the copy goes one level up, beside the parent and not beside the
  // emitter.
  ASSERT_EQ(grandparent->ChildSnapshot().size(), 2u);
  for (const auto& node : grandparent->ChildSnapshot()) {
    if (node == parent) continue;
    auto particle = StaticPointerCast<SceneNode>(node);
    // Emitter 5, parent 10 and spawn offset 4/2 − 1 = 1 are plainly added. The parent's scale of 2
    // does not stretch the emitter's 5, though the copy takes over that scale.
    EXPECT_EQ(*particle->GetPosition(), Vector3f(5 + 10 + 1, 20, 0));
    EXPECT_EQ(*particle->GetScale(), Vector2f(2, 3));
  }
}

TEST_F(ParticlesTest, AttachedUnderAParentRootWithTrailQuirk) {
  auto parent = MakeNode();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->attached = true;
  // With no script a draw gives 0, so an applied offset would show as 4/2 − 0 = 2 and put x at 7.
  prototype->spawnwidth = 4;
  auto emitter = MakeNode();
  emitter->SetPositionXYZ(5, 6, 0);
  emitter->SetTrail(MakeNode(), Vector3f(), 50.0f);
  emitter->SetEmitter(prototype);
  emitter->MakeTemplate();
  parent->AddChild(emitter);
  emitter->SpawnParticles(false);
  ASSERT_EQ(parent->ChildSnapshot().size(), 2u);
  for (const auto& node : parent->ChildSnapshot()) {
    if (node == emitter) continue;
    auto particle = StaticPointerCast<SceneNode>(node);
    EXPECT_EQ(*particle->GetPosition(), Vector3f(5, 6, 0));  // unchanged: no offset
    // The copy brings its own trail, flipped vertically and aimed at the position where the copy
    // starts.
    ASSERT_NE(particle->GetTrail(), nullptr);
    EXPECT_TRUE(particle->GetTrail()->GetVisualProperties()->flipvertical);
    EXPECT_EQ(particle->GetTrailTarget(), Vector3f(5, 6, 0));
  }
}

TEST_F(ParticlesTest, AtMostOneStepPerFrameOnTheInterval) {
  InstallGraph();
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->spawnrate = 100;
  prototype->sound = "tick";
  auto emitter = MakeEmitter(prototype);
  // The first update spawns at once instead of waiting for an interval.
  emitter->Update();
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(prototype->lastSpawn, Now());
  emitter->Update();
  // Exactly one interval is not enough; more than 100 ms must have gone by.
  SetNow(Now() + 100);
  emitter->Update();
  EXPECT_EQ(sounds.size(), 1u);
  SetNow(Now() + 1000);  // ten intervals late: still one step
  emitter->Update();
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(Roots().size(), 2u);

  // While hidden the emitter spawns nothing and plays no sound, yet the spawn time moves on. Time
  // spent hidden is therefore not saved up for when it is shown again.
  emitter->SetVisible(false, false, true);
  SetNow(Now() + 101);
  emitter->Update();
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(prototype->lastSpawn, Now());
}

TEST_F(ParticlesTest, InitialStepRules) {
  auto prototype = MakeIntrusive<NodePrototype>();
  prototype->count = 0;
  auto emitter = MakeEmitter(prototype);
  emitter->SpawnParticles(false);
  // With no earlier step, the spawn time is set 1 ms before now, here 99999.
  EXPECT_EQ(prototype->lastSpawn, Now() - 1);
  SetNow(Now() + 10);
  emitter->SpawnParticles(false);
  // A later call with false leaves the time alone: 100010 − 11 is still 99999. Only the call with
  // true moves it to the present.
  EXPECT_EQ(prototype->lastSpawn, Now() - 11);
  emitter->SpawnParticles(true);
  EXPECT_EQ(prototype->lastSpawn, Now());
}

}  // namespace
}  // namespace qlx::test
