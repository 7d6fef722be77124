#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

class PhysicalNodeTest : public NodeFixture {};

TEST_F(PhysicalNodeTest, FirstUpdateOnlySetsThePhysicsTime) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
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
    if (!c.acceleration.IsZero()) node->AddAcceleration(c.acceleration);
    node->Update();
    SetNow(Now() + 500);
    node->Update();
    EXPECT_EQ(node->GetLastPhysicsTime(), Now()) << c.name;
    EXPECT_EQ(*node->GetPosition(), c.afterStill) << c.name;
    EXPECT_EQ(node->GetWorldPosition()->x, c.afterStill.x) << c.name;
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
  node->SetRoaming(0, std::numbers::pi_v<float> / 2);
  node->Update();
  SetNow(Now() + 1000);
  node->Update();
  EXPECT_NEAR(node->GetVelocity().x, 0.0f, 1e-3f);
  EXPECT_NEAR(node->GetVelocity().y, 100.0f, 1e-3f);
  EXPECT_NEAR(node->GetPosition()->y, 100.0f, 1e-3f);
}

TEST_F(PhysicalNodeTest, WobbleTurnsOnlyTheLocalCopy) {
  auto node = MakeNode();
  node->SetVelocity(Vector3f(100, 0, 0));
  node->SetRoaming(1, 0.5f);
  node->Update();       // now = 100000
  SetNow(Now() + 250);  // a quarter second: sin(2π·0.25) = 1
  node->Update();
  EXPECT_EQ(node->GetVelocity(), Vector3f(100, 0, 0));
  EXPECT_NEAR(node->GetPosition()->x, 25.0f * std::cos(0.5f), 1e-3f);
  EXPECT_NEAR(node->GetPosition()->y, 25.0f * std::sin(0.5f), 1e-3f);
}

TEST_F(PhysicalNodeTest, SetAccelerationReplacesTheFirst) {
  auto node = MakeNode();
  EXPECT_EQ(node->GetFirstAcceleration(), Vector3f());
  node->SetAcceleration(Vector3f(1, 2, 3));
  node->AddAcceleration(Vector3f(4, 5, 6));
  node->SetAcceleration(Vector3f(7, 8, 9));
  ASSERT_EQ(node->GetAccelerations().size(), 2u);
  EXPECT_EQ(node->GetFirstAcceleration(), Vector3f(7, 8, 9));
}

}  // namespace
}  // namespace qlx::test
