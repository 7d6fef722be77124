/*
 * Drives start delays, position and scale noise, trails and direction-based rotation on single
 * nodes with a clock set by hand. Emitters record the sounds they play, which shows who was
 * activated, and scripted random draws make the noise offsets exact. Most effects appear only
 * after Update, so the order is set up, move the clock, update, then read.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/scene/node/NodePrototype.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class StartDelayTest : public NodeFixture {
 protected:
  IntrusivePtr<SceneNode> ChildEmitter(const std::string& sound) {
    auto prototype = MakeIntrusive<NodePrototype>();
    prototype->sound = sound;
    // With a count of 0 the recorded sound is what reveals the burst.
    prototype->count = 0;
    auto emitter = MakeNode();
    emitter->SetEmitter(prototype);
    return emitter;
  }
};

// Without a lifetime the death time becomes the delay plus 5000 ms, here 2000 + 5000. Activation
// bursts the node and its direct children; the grandchild stays silent.
TEST_F(StartDelayTest, DelayWithoutLifetimeLivesSevenSecondsAndBurstsAtActivation) {
  auto node = MakeNode();
  node->SetEmitter(MakeIntrusive<NodePrototype>());
  node->GetEmitter()->count = 0;
  node->GetEmitter()->sound = "self";
  auto child = ChildEmitter("child");
  auto grandchild = ChildEmitter("grandchild");
  child->AddChild(grandchild);
  node->AddChild(child);
  const int64_t start = Now();
  node->SetStartDelay(2000, false);
  EXPECT_EQ(node->GetDeathTime(), start + 7000);
  EXPECT_EQ(node->GetActivationTime(), start + 2000);
  node->Update();
  EXPECT_TRUE(sounds.empty());
  SetNow(start + 2000);
  node->Update();
  // Zero means no activation is pending, so later updates do not burst again.
  EXPECT_EQ(node->GetActivationTime(), 0);
  EXPECT_EQ(sounds, (std::vector<std::string>{"self", "child"}));
}

// An existing lifetime is pushed back by the delay, 300 + 1000, instead of getting the 5000 ms
// default.
TEST_F(StartDelayTest, DelayKeepsAnExistingLifetime) {
  auto node = MakeNode();
  node->SetLifetime(300);
  node->SetStartDelay(1000, false);
  EXPECT_EQ(node->GetDeathTime(), Now() + 1300);
}

// A zero delay takes effect immediately even when deferral is requested. It needs no graph and
// sets no death time.
TEST_F(StartDelayTest, ZeroActivatesAtOnce) {
  auto node = MakeNode();
  node->AddChild(ChildEmitter("now"));
  node->SetStartDelay(0, true);
  EXPECT_EQ(sounds, std::vector<std::string>{"now"});
  EXPECT_EQ(node->GetDeathTime(), 0);
}

// The second argument defers the delay: the graph receives the node and the due time, while the
// node's own stamps stay 0.
TEST_F(StartDelayTest, DeferredHandsTheNodeToTheQueueAndChangesNothing) {
  RecordingSceneGraph& g = InstallGraph();
  auto node = MakeNode();
  node->SetStartDelay(1500, true);
  ASSERT_EQ(g.calls.size(), 1u);
  EXPECT_EQ(g.calls[0].kind, RecordingSceneGraph::Kind::Delayed);
  EXPECT_EQ(g.calls[0].node, node.get());
  EXPECT_EQ(g.calls[0].time, Now() + 1500);
  EXPECT_TRUE(g.calls[0].recursive);  // activate
  EXPECT_EQ(node->GetDeathTime(), 0);
  EXPECT_EQ(node->GetActivationTime(), 0);
}

TEST_F(StartDelayTest, DeferredWithoutGraphDoesNothing) {
  auto node = MakeNode();
  node->SetStartDelay(1500, true);
  EXPECT_FALSE(SceneGraph::Exists());
  EXPECT_EQ(node->GetActivationTime(), 0);
}

class NodeNoiseTest : public NodeFixture {};

TEST_F(NodeNoiseTest, OffsetsFromScriptedDrawsInTheirRanges) {
  auto node = MakeNode();
  node->SetPositionXYZ(100, 100, 10);
  node->SetNoise(true, 0, 0, 100, Vector3f(10, 20, 4), Vector2f(1, 2));
  // Draws are used in the order x, y, z, scale x, scale y. A position offset is draw * 0.0001 *
  // amplitude - amplitude / 2, so x gets -5, y gets 9.998 and z gets 0. Scale is not centred: its
  // offsets run upward from 0, giving 0 and 1.9998.
  Script({0, 9999, 5000, 0, 9999});
  node->Update();
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 95.0f);
  EXPECT_NEAR(node->GetPosition()->y, 100.0f + 9999 * 0.0001f * 20 - 10, 1e-3f);
  EXPECT_FLOAT_EQ(node->GetPosition()->z, 10.0f);
  EXPECT_FLOAT_EQ(node->GetScale()->x, 1.0f);
  EXPECT_NEAR(node->GetScale()->y, 1.0f + 1.9998f, 1e-4f);
  EXPECT_TRUE(node->GetNoise()->saved);
  EXPECT_EQ(node->GetNoise()->savedPosition, Vector3f(100, 100, 10));
}

TEST_F(NodeNoiseTest, SavedValuesAreRestoredBeforePhysics) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(1000, 0, 0));
  node->SetNoise(true, 0, 0, 100, Vector3f(10, 0, 0), Vector2f());
  Script({0});  // x offset −5
  node->Update();
  EXPECT_FLOAT_EQ(node->GetPosition()->x, -5.0f);
  SetNow(Now() + 50);  // within the period: same offset
  node->Update();
  // Velocity moves the restored position from 0 to 50 before the offset is applied. Had the offset
  // stayed in the position, the result would be 40.
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 50.0f - 5.0f);
}

TEST_F(NodeNoiseTest, EndInThePastDropsTheNoiseOnTheFirstUpdateAfterStart) {
  auto node = MakeNode();
  node->SetPositionXYZ(1, 2, 3);
  // The end lies before the start, so the noise is already over when it would begin and is removed
  // without a random draw.
  node->SetNoise(true, Now() + 10, Now() + 5, 100, Vector3f(10, 10, 10), Vector2f(1, 1));
  node->Update();
  ASSERT_NE(node->GetNoise(), nullptr);  // not started yet
  SetNow(Now() + 10);
  node->Update();
  EXPECT_EQ(node->GetNoise(), nullptr);
  EXPECT_EQ(*node->GetPosition(), Vector3f(1, 2, 3));
  EXPECT_EQ(drawn, 0);
}

TEST_F(NodeNoiseTest, ShiftTimeMovesNoiseTimesThatAreSet) {
  auto node = MakeNode();
  node->SetNoise(true, 100, 0, 100, Vector3f(), Vector2f());
  node->ShiftTime(1000, false);
  EXPECT_EQ(node->GetNoise()->start, 1100);
  // Zero marks a time that is not set, so shifting must leave it at zero.
  EXPECT_EQ(node->GetNoise()->end, 0);
  EXPECT_EQ(node->GetNoise()->lastChange, 0);
  auto copy = StaticPointerCast<SceneNode>(node->Clone(false));
  EXPECT_NE(copy->GetNoise(), node->GetNoise());
  EXPECT_EQ(copy->GetNoise()->start, 1100);
}

class NodeTrailTest : public NodeFixture {};

TEST_F(NodeTrailTest, ScaleAndRotationTowardTheTarget) {
  auto node = MakeNode();
  node->SetPositionXYZ(100, 0, 0);
  node->SetScaleXY(2, 4);
  node->SetRotation(0.1f, true);
  auto trail = MakeNode();
  node->SetTrail(trail, Vector3f(0, 0, 0), 60.0f);
  EXPECT_EQ(trail->GetParentNode(), node.get());
  EXPECT_EQ(trail->GetVisualProperties()->height, 1.0f);
  EXPECT_EQ(trail->GetVisualProperties()->anchory, 0.0f);
  // The trail is a child of the node, so the parent's scale and rotation are divided or subtracted
  // out: 1 / 2 for x here.
  EXPECT_FLOAT_EQ(trail->GetScale()->x, 0.5f);
  EXPECT_FLOAT_EQ(trail->GetScale()->y, 15.0f);  // min(60, 100) / 4
  // The target lies along negative x, an angle of pi. A quarter turn and the parent's 0.1 are then
  // taken off.
  EXPECT_NEAR(*trail->GetRotation(), kPi - kPi / 2 - 0.1f, 1e-5f);

  node->SetTrailTarget(Vector3f(100, 20, 0));
  node->UpdateTrail();
  // The distance of 20 is now below the limit of 60, so the scale is 20 / 4.
  EXPECT_FLOAT_EQ(trail->GetScale()->y, 5.0f);  // |d| = 20

  node->SetTrail(nullptr, Vector3f(), 0.0f);
  EXPECT_EQ(node->GetTrail(), nullptr);
  EXPECT_EQ(trail->GetParentNode(), nullptr);
}

TEST_F(NodeTrailTest, RotateToDirection) {
  auto node = MakeNode();
  node->SetRotateToDirection(true);
  node->SetVelocity(Vector3f(0, -10, 0));
  node->Update();
  // The check needs +pi; the equivalent angle -pi would fail.
  EXPECT_NEAR(*node->GetRotation(), kPi, 1e-5f);
}

}  // namespace
}  // namespace qlx::test
