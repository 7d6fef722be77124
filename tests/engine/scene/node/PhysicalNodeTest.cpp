/*
 * Checks how a node moves under velocity, accelerations, roaming and movement targets. The first
 * Update just stores the time, so a test calls it once before it moves the clock; later updates
 * integrate over the time since the previous one. Accelerations change the velocity first, and the
 * new velocity then moves the node in x and y but not in z. Targets form a queue: the front one
 * bends the velocity until it is reached or found unusable, and then the next takes over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

class PhysicalNodeTest : public NodeFixture {};

TEST_F(PhysicalNodeTest, FirstUpdateOnlySetsThePhysicsTime) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  // There is no earlier time to measure from. Counting from 0 would move the node by 100 px/s over
  // 100 s, or 10000 px.
  node->Update();
  EXPECT_EQ(node->GetLastPhysicsTime(), Now());
  EXPECT_EQ(*node->GetPosition(), Vector3f());
}

TEST_F(PhysicalNodeTest, StillNodesKeepThePhysicsTimeAndStartFromTheLastUpdate) {
  struct Case {
    const char* name;
    Vector3f velocity;
    Vector3f acceleration;  // none when zero
    Vector3f afterStill;    // the position after 500 ms
    Vector3f afterPush;     // then 500 ms more with velocity (10, 0, 0) added
  };
  // Expected values use the velocity at the end of each step. For the last case, 100·0.5 gives 50
  // px/s, so y = 4 + 50·0.5 = 29; the next step reaches 100 px/s and y = 29 + 50 = 79. A z
  // velocity of 7 never changes z.
  const Case cases[] = {
      {"no velocity", Vector3f(0, 0, 0), Vector3f(), Vector3f(3, 4, 5), Vector3f(8, 4, 5)},
      {"negative zero", Vector3f(-0.0f, -0.0f, 0), Vector3f(), Vector3f(3, 4, 5), Vector3f(8, 4, 5)},
      {"only z velocity", Vector3f(0, 0, 7), Vector3f(), Vector3f(3, 4, 5), Vector3f(8, 4, 5)},
      {"acceleration from rest", Vector3f(0, 0, 0), Vector3f(0, 100, 0), Vector3f(3, 29, 5),
       Vector3f(8, 79, 5)},
  };
  for (const Case& c : cases) {
    auto node = MakeNode();
    node->SetPosition(Vector3f(3, 4, 5), true);
    node->SetVelocity(c.velocity);
    // A zero vector is not added, so those cases run with an empty list of accelerations.
    if (!c.acceleration.IsZero()) node->AddAcceleration(c.acceleration);
    node->Update();
    SetNow(Now() + 500);
    node->Update();
    // The time must move on even while the node stands still. Otherwise the push below would count
    // for the whole 1000 ms and put x at 13 instead of 8.
    EXPECT_EQ(node->GetLastPhysicsTime(), Now()) << c.name;
    EXPECT_EQ(*node->GetPosition(), c.afterStill) << c.name;
    EXPECT_EQ(node->GetWorldPosition()->x, c.afterStill.x) << c.name;
    // Adding to the current velocity keeps what the acceleration has built up so far.
    node->SetVelocity(node->GetVelocity() + Vector3f(10, 0, 0));
    SetNow(Now() + 500);
    node->Update();
    EXPECT_EQ(*node->GetPosition(), c.afterPush) << c.name;
  }
}

TEST_F(PhysicalNodeTest, AccelerationsAddUpAndZIsNotIntegrated) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(10, 0, 7));
  node->AddAcceleration(Vector3f(0, 100, 0));
  // The sum is (20, 60). Half a second adds (10, 30) to the velocity, giving (20, 30), and the
  // move of (10, 15) uses that new value; the old velocity would give x = 5.
  node->AddAcceleration(Vector3f(20, -40, 0));
  node->Update();
  SetNow(Now() + 500);
  node->Update();
  EXPECT_FLOAT_EQ(node->GetVelocity().x, 20.0f);
  EXPECT_FLOAT_EQ(node->GetVelocity().y, 30.0f);
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 10.0f);
  EXPECT_FLOAT_EQ(node->GetPosition()->y, 15.0f);
  EXPECT_EQ(node->GetPosition()->z, 0.0f);
}

TEST_F(PhysicalNodeTest, SteadyTurningTurnsTheStoredVelocity) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  // A first argument of 0 means steady turning, with the second as the rate in radians per second.
  node->SetRoaming(0, std::numbers::pi_v<float> / 2);
  node->Update();
  SetNow(Now() + 1000);
  node->Update();
  EXPECT_NEAR(node->GetVelocity().x, 0.0f, 1e-3f);
  EXPECT_NEAR(node->GetVelocity().y, 100.0f, 1e-3f);
  // After one second the direction has turned by 90°, and the whole step of 100 px is made in the
  // new direction, not along the arc.
  EXPECT_NEAR(node->GetPosition()->y, 100.0f, 1e-3f);
}

TEST_F(PhysicalNodeTest, WobbleTurnsOnlyTheLocalCopy) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  // With a first argument above 0 the direction swings to and fro: that many swings a second, by
  // up to 0.5 rad to each side.
  node->SetRoaming(1, 0.5f);
  node->Update();       // now = 100000
  SetNow(Now() + 250);  // a quarter second: sin(2π·0.25) = 1
  node->Update();
  // The stored velocity stays as set, so the swing does not build up from one update to the next.
  EXPECT_EQ(node->GetVelocity(), Vector3f(100, 0, 0));
  // The step is 100·0.25 = 25 px long, turned by 0.5·1 = 0.5 rad.
  EXPECT_NEAR(node->GetPosition()->x, 25.0f * std::cos(0.5f), 1e-3f);
  EXPECT_NEAR(node->GetPosition()->y, 25.0f * std::sin(0.5f), 1e-3f);
}

TEST_F(PhysicalNodeTest, SetAccelerationReplacesTheFirst) {
  auto node = MakeNode();
  // With no accelerations the getter gives a zero vector, so it may be called on an empty list.
  EXPECT_EQ(node->GetFirstAcceleration(), Vector3f());
  node->SetAcceleration(Vector3f(1, 2, 3));
  node->AddAcceleration(Vector3f(4, 5, 6));
  // Only the first entry is replaced; the one added after it stays, which leaves two.
  node->SetAcceleration(Vector3f(7, 8, 9));
  ASSERT_EQ(node->GetAccelerations().size(), 2u);
  EXPECT_EQ(node->GetFirstAcceleration(), Vector3f(7, 8, 9));
}

class PhysicalNodeTargets : public NodeFixture {
 protected:
  // One update after dtMs milliseconds.
  void Step(const IntrusivePtr<SceneNode>& node, int64_t dtMs) {
    // The node needs one Update before the first Step, or the step would just set its physics time
    // and move nothing.
    SetNow(Now() + dtMs);
    node->Update();
  }
  // Leaves out z, which takes no part in the movement.
  static float PlanarSpeed(const Vector3f& v) { return std::hypot(v.x, v.y); }
};

TEST_F(PhysicalNodeTargets, TurnsAtConstantSpeedReachesAndDropsTheTarget) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  node->AddMovementTarget({Vector3f(0, 1000, 0), 500.0f, 7, 42, 0});
  node->Update();
  Step(node, 20);
  // (100, 0) + (0, 1)·500·0.02 = (100, 10), back to length 100.
  EXPECT_NEAR(node->GetVelocity().x, 99.5037f, 1e-3f);
  EXPECT_NEAR(node->GetVelocity().y, 9.9504f, 1e-3f);
  // Starts at 1 for the step already made. The limit of 1000 updates of 20 ms ends the loop after
  // 20 s if the target is never reached.
  int updates = 1;
  while (!node->GetMovementTargets().empty() && updates < 1000) {
    // Flags and value are only carried along; steering must not alter them.
    ASSERT_EQ(node->GetMovementTargets().front().flags, 7);
    ASSERT_EQ(node->GetMovementTargets().front().value, 42);
    Step(node, 20);
    ++updates;
    // Steering changes the direction alone, so the speed is checked after every step, including
    // the one that drops the target.
    ASSERT_NEAR(PlanarSpeed(node->GetVelocity()), 100.0f, 1e-3f) << updates;
  }
  ASSERT_TRUE(node->GetMovementTargets().empty()) << "not reached within 20 s";
  // Dropped within 2·100²/500 = 40 px, heading (nearly) straight at it.
  EXPECT_NEAR(node->GetPosition()->y, 1000.0f, 41.0f);
  EXPECT_GT(node->GetVelocity().y, 99.0f);
  const Vector3f after = node->GetVelocity();
  const Vector3f position = *node->GetPosition();
  // With no target left the node flies straight on, covering half its speed in half a second.
  Step(node, 500);
  EXPECT_EQ(node->GetVelocity(), after);
  EXPECT_NEAR(node->GetPosition()->y, position.y + after.y / 2, 1e-3f);
}

TEST_F(PhysicalNodeTargets, NodeAtRestSetsOffTowardsItsTarget) {
  auto node = MakeNode();
  node->AddMovementTarget({Vector3f(300, 400, 0), 50.0f, 0, 0, 0});
  node->Update();
  Step(node, 100);
  // d̂ = (0.6, 0.8), 50 px/s² for 0.1 s: v = (3, 4); no speed to keep from rest.
  EXPECT_NEAR(node->GetVelocity().x, 3.0f, 1e-4f);
  EXPECT_NEAR(node->GetVelocity().y, 4.0f, 1e-4f);
  // The new velocity already moves the node in this same step: 3·0.1 = 0.3.
  EXPECT_NEAR(node->GetPosition()->x, 0.3f, 1e-4f);
  EXPECT_NEAR(node->GetPosition()->y, 0.4f, 1e-4f);
  EXPECT_EQ(node->GetMovementTargets().size(), 1u);
}

TEST_F(PhysicalNodeTargets, BadSteeringDropsTheTargetAndLeavesTheVelocity) {
  const float cases[] = {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
  for (const float steering : cases) {
    auto node = MakeNode();
    node->SetVelocity(Vector3f(100, 0, 0));
    node->AddMovementTarget({Vector3f(0, 1000, 0), steering, 0, 0, 0});
    // A valid second target shows that just the bad one goes. It does not steer in the same update
    // either, as the velocity stays (100, 0, 0) and the node moves 100·0.1 = 10 px.
    node->AddMovementTarget({Vector3f(5, 5, 0), 10.0f, 0, 9, 0});
    node->Update();
    Step(node, 100);
    EXPECT_EQ(node->GetVelocity(), Vector3f(100, 0, 0)) << steering;
    EXPECT_EQ(*node->GetPosition(), Vector3f(10, 0, 0)) << steering;
    ASSERT_EQ(node->GetMovementTargets().size(), 1u) << steering;
    EXPECT_EQ(node->GetMovementTargets().front().value, 9) << steering;
  }
}

TEST_F(PhysicalNodeTargets, TargetsAreTakenInOrder) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(50, 0, 0));
  // 2·50²/5000 = 1 px reach at 50 px/s: each target is passed within a pixel or two.
  node->SetMovementTargets({{Vector3f(100, 0, 0), 5000.0f, 0, 1, 0},
                            {Vector3f(100, 100, 0), 5000.0f, 0, 2, 0},
                            {Vector3f(0, 100, 0), 5000.0f, 0, 3, 0}});
  node->Update();
  struct Reached {
    int32_t value;
    float x;
    float y;
  };
  const Reached expected[] = {{1, 100, 0}, {2, 100, 100}, {3, 0, 100}};
  size_t next = 0;
  for (int i = 0; i < 2000 && next < 3; ++i) {
    // The list holds 3 − next targets here and next is below 3, so there is a front to read.
    const int32_t front = node->GetMovementTargets().front().value;
    ASSERT_EQ(front, expected[next].value);
    Step(node, 10);
    // The size falls from 3 − next to 2 − next in the step that drops the front target. At that
    // moment the node must be near that target, which ties each drop to the right place. A step
    // covers 50·0.01 = 0.5 px, well within the tolerance of 3.
    if (node->GetMovementTargets().size() == 2 - next) {
      EXPECT_NEAR(node->GetPosition()->x, expected[next].x, 3.0f) << front;
      EXPECT_NEAR(node->GetPosition()->y, expected[next].y, 3.0f) << front;
      ++next;
    }
  }
  EXPECT_EQ(next, 3u);
  EXPECT_TRUE(node->GetMovementTargets().empty());
}

TEST_F(PhysicalNodeTargets, SetReplacesAndCopiesCarryTheList) {
  auto node = MakeNode();
  node->AddMovementTarget({Vector3f(1, 2, 0), 3.0f, 4, 5, 0});
  node->AddMovementTarget({Vector3f(6, 7, 0), 8.0f, 0, 0, 0});
  // Both earlier targets go; the new list is not appended to them.
  node->SetMovementTargets({{Vector3f(9, 10, 0), 11.0f, 12, 13, 0}});
  ASSERT_EQ(node->GetMovementTargets().size(), 1u);
  EXPECT_EQ(node->GetMovementTargets().front().point, Vector3f(9, 10, 0));

  // Copying and cloning are separate ways to duplicate a node, and both must bring the targets
  // along.
  const PhysicalNode copy(*node);
  const IntrusivePtr<HierarchyNode> clone = node->Clone(false);
  const auto* cloned = static_cast<const PhysicalNode*>(clone.get());
  for (const PhysicalNode* other : {&copy, cloned}) {
    ASSERT_EQ(other->GetMovementTargets().size(), 1u);
    const MovementTarget& t = other->GetMovementTargets().front();
    EXPECT_EQ(t.point, Vector3f(9, 10, 0));
    EXPECT_EQ(t.steering, 11.0f);
    EXPECT_EQ(t.flags, 12);
    EXPECT_EQ(t.value, 13);
  }
  node->ClearMovementTargets();
  EXPECT_TRUE(node->GetMovementTargets().empty());
  // The clone has a list of its own, so clearing the source does not empty it.
  EXPECT_EQ(cloned->GetMovementTargets().size(), 1u);
}

TEST_F(PhysicalNodeTargets, NoTimeNoSteering) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  node->AddMovementTarget({Vector3f(0, 1000, 0), 500.0f, 0, 0, 0});
  node->Update();
  node->Update();  // same time: dt = 0
  // Without elapsed time nothing may change: no steering, no movement and no target dropped.
  EXPECT_EQ(node->GetVelocity(), Vector3f(100, 0, 0));
  EXPECT_EQ(*node->GetPosition(), Vector3f());
  EXPECT_EQ(node->GetMovementTargets().size(), 1u);
}

}  // namespace
}  // namespace qlx::test
