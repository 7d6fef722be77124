/*
 * Tests the birds over the battle map, singly and through their manager, with scripted random
 * draws and a clock moved on by Step. The order of the draws is part of what is tested: a spawn
 * takes seven (start y, start x, first call, goal y, goal x, speed, wander) and a flight alone
 * takes two. The root node carries the flight, with its velocity and one target, while Update
 * works on the sprites under it. A cell (x, y) has the view point (30(x + y) − 570, 15(y − x)),
 * from which the expected positions follow.
 */
#include "client/battle/Bird.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BirdManager.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/client/battle/DecorationFixture.h"

namespace qlx::test::bird_test {
namespace {

// The number of a kind also picks its sprite frames, four in a row from 4 × kind: a raven plays 4
// to 7 and an owl starts at 20.
constexpr int32_t kParrot = 0;
constexpr int32_t kRaven = 1;
constexpr int32_t kGull = 2;
constexpr int32_t kEagle = 3;
constexpr int32_t kFirefly = 4;
constexpr int32_t kOwl = 5;

// Birds over a 20 × 20 map view; cell (10, 10) is the view point (30, 0).
class Bird : public DecorationFixture {
 protected:
  void SetUp() override {
    DecorationFixture::SetUp();
    View().Init(20, 20, nullptr);
  }
  // A bird of the kind on the cell whose first call lies far ahead.
  IntrusivePtr<qlx::Bird> Make(int32_t kind, CellPoint cell, int32_t serial = 0) {
    // The constructor takes one draw, the delay of the first call in ms. With 32767 no call falls
    // due while these tests run, so the draws they count belong to flapping or flying.
    Script({32767});
    return MakeIntrusive<qlx::Bird>(kind, cell, serial);
  }
  // Needs a bird that already has a target, from FlyTo or Spawn: front() on an empty list is
  // undefined.
  static const MovementTarget& Target(const qlx::Bird& bird) {
    return bird.GetRootNode()->GetMovementTargets().front();
  }
};

using BirdManager = Bird;

TEST_F(Bird, ConstructionPlacesBirdAndShadowOnTheKindsFrames) {
  const int64_t now = GameNow();
  Script({12345});
  const auto bird = MakeIntrusive<qlx::Bird>(kRaven, CellPoint(10, 10), 0);
  EXPECT_EQ(bird->GetNextCall(), now + 12345);
  EXPECT_EQ(bird->GetStartPosition(), Vector3f(30, 0, 0));
  const IntrusivePtr<SceneNode>& root = bird->GetRootNode();
  EXPECT_EQ(*root->GetPosition(), Vector3f(30, 0, 0));
  EXPECT_EQ(root->GetVelocity(), Vector3f(70, 0, 0));
  EXPECT_EQ(root->GetParentNode(), View().GetRoot().get());
  ASSERT_TRUE(bird->GetBirdNode());
  ASSERT_TRUE(bird->GetShadowNode());
  EXPECT_EQ(*bird->GetBirdNode()->GetPosition(), Vector3f(0, -170, -100));
  EXPECT_EQ(bird->GetBirdNode()->GetLayer(), 6);
  EXPECT_EQ(bird->GetShadowNode()->GetLayer(), 3);
  EXPECT_EQ(*bird->GetShadowNode()->GetPosition(), Vector3f(0, 0, 0));
  EXPECT_EQ(bird->GetShadowNode()->GetVisualProperties()->color[0], 0x20404040u);
  for (const IntrusivePtr<SceneNode>& sprite : {bird->GetBirdNode(), bird->GetShadowNode()}) {
    EXPECT_EQ(sprite->GetAnimation()->framebegin, 4);
    EXPECT_EQ(sprite->GetAnimation()->frameend, 7);
    EXPECT_EQ(sprite->GetParentNode(), root.get());
  }
  EXPECT_EQ(bird->GetCell(), CellPoint(10, 10));
  // The generator's range tops out at 32767, below the 60000 of the rule.
  Script({32767 + 32768});
  const auto late = MakeIntrusive<qlx::Bird>(kOwl, CellPoint(0, 0), 1);
  // The draw is cut to 15 bits before the rule's 60000 applies: 65535 becomes 32767, whereas 65535
  // mod 60000 would have given 5535.
  EXPECT_EQ(late->GetNextCall(), now + 32767);
  EXPECT_EQ(late->GetBirdNode()->GetAnimation()->framebegin, 20);
  EXPECT_EQ(*late->GetBirdNode()->GetPosition(), Vector3f(0, -150, -100));
}

// FlyTo turns both draws into a factor of 0.9 + 0.0002 × (draw mod 1000), one for the speed and
// one for the wander interval. A scare multiplies the speed by 1.5 and divides the interval by 3:
// 70 × 0.9 × 1.5 = 94.5 px/s and 15000 × 0.9 / 3 = 4500 ms. A draw of 32768 is cut to 15 bits
// first, which leaves 0 and not 768.
TEST_F(Bird, FlyToSetsSpeedOneTargetAndTheNextWander) {
  struct Case {
    const char* name;
    bool scared;
    uint32_t speedDraw;
    uint32_t wanderDraw;
    float speed;
    // Five times the speed in a calm flight and ten times in a scared one: 63 × 5 = 315, 94.5 × 10
    // = 945.
    float steering;
    int64_t wander;
  };
  // Raven: 70 px/s, wanders every 15000 ms; (10, 15) is the view point (180, 75).
  const Case cases[] = {
      {"slowest", false, 0, 0, 63.0f, 315.0f, 13500},
      {"fastest", false, 999, 999, 76.986f, 384.93f, 16497},
      {"scared slowest", true, 0, 0, 94.5f, 945.0f, 4500},
      {"scared fastest", true, 999, 999, 115.479f, 1154.79f, 5499},
      {"draws above 1000", false, 1000 + 500, 32768 + 0, 70.0f, 350.0f, 13500},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<qlx::Bird> bird = Make(kRaven, CellPoint(10, 10));
    const int64_t now = GameNow();
    const int64_t flapBefore = bird->GetFlapTime();
    // An older target that FlyTo has to replace; were the new one only appended, the size below
    // would be 2.
    bird->GetRootNode()->AddMovementTarget({Vector3f(1, 1, 0), 1.0f, 0, 0, 0});
    Script({c.speedDraw, c.wanderDraw});
    bird->FlyTo(CellPoint(10, 15), c.scared);
    const Vector3f v = bird->GetRootNode()->GetVelocity();
    EXPECT_NEAR(v.x, c.speed, 1e-3f) << c.name;
    EXPECT_EQ(v.y, 0.0f) << c.name;
    ASSERT_EQ(bird->GetRootNode()->GetMovementTargets().size(), 1u) << c.name;
    EXPECT_EQ(Target(*bird).point, Vector3f(180, 75, 0)) << c.name;
    EXPECT_NEAR(Target(*bird).steering, c.steering, 1e-2f) << c.name;
    EXPECT_EQ(bird->GetNextWander(), now + c.wander) << c.name;
    EXPECT_EQ(bird->GetFlapTime(), c.scared ? now : flapBefore) << c.name;
    Step(10);
  }
}

// The first update works although the bird is only 1 ms old, since the wait counts from the last
// update that did something. 49 ms after it nothing moves, and at exactly 50 ms the bob goes on.
TEST_F(Bird, UpdateWorksAtMostEvery50Ms) {
  const IntrusivePtr<qlx::Bird> bird = Make(kRaven, CellPoint(10, 10));
  Script({0, 0});
  bird->FlyTo(CellPoint(10, 10), true);  // flapTime = now
  Step(1);
  bird->Update();
  EXPECT_TRUE(bird->IsFlapping());
  const Vector3f bob = *bird->GetBirdNode()->GetPosition();
  Step(49);
  bird->Update();
  EXPECT_EQ(*bird->GetBirdNode()->GetPosition(), bob);
  Step(1);
  bird->Update();
  EXPECT_NE(*bird->GetBirdNode()->GetPosition(), bob);
}

TEST_F(Bird, FlapsAtLeastTwoSecondsThenGlidesOnAThirdOfTheChances) {
  const IntrusivePtr<qlx::Bird> bird = Make(kGull, CellPoint(10, 10));  // glides 2000 ms
  Script({0, 0});
  bird->FlyTo(CellPoint(10, 10), true);
  const int64_t scaredAt = GameNow();
  EXPECT_FALSE(bird->IsFlapping());
  Step(50);
  bird->Update();
  ASSERT_TRUE(bird->IsFlapping());
  drawn = 0;
  while (GameNow() + 50 <= scaredAt + 2000) {
    Step(50);
    bird->Update();
  }
  EXPECT_EQ(drawn, 0) << "no stop draw within two seconds";
  EXPECT_TRUE(bird->IsFlapping());
  // A draw divisible by 3 stops the flapping. 32771 is cut to 15 bits, which leaves 3 and stops
  // it; uncut it would leave a remainder of 2 and the bird would flap on.
  Script({1, 2, 32768 + 3});
  for (int i = 0; i < 3; ++i) {
    Step(50);
    bird->Update();
    EXPECT_EQ(bird->IsFlapping(), i < 2) << i;
  }
  const int64_t stoppedAt = GameNow();
  EXPECT_EQ(bird->GetFlapTime(), stoppedAt + 2000);
  for (const IntrusivePtr<SceneNode>& sprite : {bird->GetBirdNode(), bird->GetShadowNode()}) {
    EXPECT_FALSE(sprite->GetAnimation()->isplaying);
    EXPECT_EQ(sprite->GetAnimation()->currentframe, 8);
  }
  drawn = 0;
  // The last pass updates at exactly the flap time and still finds a glide; the next update, 50 ms
  // on, flaps again without a draw.
  while (GameNow() < stoppedAt + 2000) {
    Step(50);
    bird->Update();
    EXPECT_FALSE(bird->IsFlapping());
  }
  Step(50);
  bird->Update();
  EXPECT_TRUE(bird->IsFlapping());
  EXPECT_EQ(drawn, 0);
}

// A new bird already flies along +x, so no target is needed. The angle is not brought back into
// one turn: π + 3π/2 = 5π/2 is about 7.854, and a comparison with π/2 would fail.
TEST_F(Bird, HeadingTurnsBothSprites) {
  const IntrusivePtr<qlx::Bird> bird = Make(kParrot, CellPoint(10, 10));
  Step(50);
  bird->Update();
  // Flying along +x: π from the −x axis, plus 3π/2.
  EXPECT_NEAR(*bird->GetBirdNode()->GetRotation(), 7.853982f, 1e-4f);
  EXPECT_NEAR(*bird->GetShadowNode()->GetRotation(), 7.853982f, 1e-4f);
}

TEST_F(Bird, TwoBirdsBobOutOfStep) {
  const IntrusivePtr<qlx::Bird> first = Make(kParrot, CellPoint(10, 10), 0);
  const IntrusivePtr<qlx::Bird> second = Make(kParrot, CellPoint(10, 10), 1);
  Step(50);
  first->Update();
  second->Update();
  const float a = first->GetBirdNode()->GetPosition()->y;
  const float b = second->GetBirdNode()->GetPosition()->y;
  EXPECT_NE(a, b);
  for (const float y : {a, b}) {
    EXPECT_GE(y, -165.0f);
    EXPECT_LE(y, -135.0f);
  }
  EXPECT_EQ(first->GetBirdNode()->GetPosition()->z, -100.0f);
}

// A due call takes two draws. The first plays the sound if it is divisible by 3, and the second
// sets the next delay, 300000 + 1000 × (draw mod 60) ms, whether or not a sound was played: 67
// gives 307000.
TEST_F(Bird, CallsOnAThirdOfItsChancesAndWaitsFiveToSixMinutes) {
  struct Case {
    uint32_t callDraw;
    uint32_t delayDraw;
    bool plays;
    int64_t delay;
  };
  const Case cases[] = {
      {0, 0, true, 300000}, {3, 59, true, 359000}, {1, 0, false, 300000}, {2, 60 + 7, false, 307000}};
  for (const Case& c : cases) {
    Script({0});
    const auto bird = MakeIntrusive<qlx::Bird>(kRaven, CellPoint(10, 10), 0);
    sounds.played.clear();
    Step(50);
    Script({c.callDraw, c.delayDraw});
    bird->Update();  // flapping starts without a draw
    EXPECT_EQ(!sounds.played.empty(), c.plays) << c.callDraw;
    if (c.plays) {
      EXPECT_EQ(sounds.played, std::vector<std::string>{"/sound/bird_raven.xml"});
    }
    EXPECT_EQ(bird->GetNextCall(), GameNow() + c.delay) << c.callDraw;
  }
}

TEST_F(BirdManager, SpawnDrawsStartCellCallAndFirstFlight) {
  qlx::BirdManager manager;
  // Start (3, 5), y first; call; destination (9, 7); speed and wander factors.
  Script({5, 3, 100, 7, 9, 0, 0});
  manager.Spawn(kEagle, 1);
  ASSERT_EQ(manager.GetBirds().size(), 1u);
  const qlx::Bird& bird = *manager.GetBirds()[0];
  EXPECT_EQ(bird.GetKind(), kEagle);
  EXPECT_EQ(bird.GetStartPosition(), Vector3f(-330, 30, 0));
  EXPECT_EQ(bird.GetNextCall(), GameNow() + 100);
  EXPECT_EQ(Target(bird).point, Vector3f(-90, -30, 0));
  EXPECT_NEAR(bird.GetRootNode()->GetVelocity().x, 45.0f, 1e-4f);
  EXPECT_EQ(bird.GetNextWander(), GameNow() + 18000);
  EXPECT_TRUE(draws.empty());
  manager.Spawn(kEagle, 0);
  manager.Spawn(kEagle, -1);
  EXPECT_EQ(manager.GetBirds().size(), 1u);
}

// A bird that is too far away or of another kind takes no draws, not even the chance, so the
// counter tells it from one held back by chance. A shift is its draw less 1: 2 gives +1 in y and 0
// gives −1 in x, so (10, 17) becomes (9, 18).
TEST_F(BirdManager, AttractionReachesSevenCellsAndOnlyRavensAndEagles) {
  struct Case {
    const char* name;
    int32_t kind;
    CellPoint cell;
    bool flies;
    Vector3f target;  // the view point of the cell shifted by (-1, +1)
  };
  const Case cases[] = {
      {"raven at 7.0", kRaven, CellPoint(10, 17), true, Vector3f(240, 135, 0)},  // (9, 18)
      {"raven at 7.07", kRaven, CellPoint(17, 11), false, Vector3f()},
      {"eagle at 7.0", kEagle, CellPoint(3, 10), true, Vector3f(-180, 135, 0)},  // (2, 11)
      {"gull", kGull, CellPoint(10, 12), false, Vector3f()},
      {"parrot", kParrot, CellPoint(10, 12), false, Vector3f()},
      {"owl", kOwl, CellPoint(10, 12), false, Vector3f()},
      {"firefly", kFirefly, CellPoint(10, 12), false, Vector3f()},
  };
  for (const Case& c : cases) {
    qlx::BirdManager manager;
    Script({10, 10, 32767, 10, 10, 0, 0});
    manager.Spawn(c.kind, 1);
    const qlx::Bird& bird = *manager.GetBirds()[0];
    ASSERT_EQ(bird.GetCell(), CellPoint(10, 10)) << c.name;
    drawn = 0;
    Script({1, 2, 0, 0, 0});  // chance, y shift +1, x shift -1, speed, wander
    manager.AttractTo(c.cell);
    EXPECT_EQ(drawn, c.flies ? 5 : 0) << c.name;
    draws.clear();
    if (c.flies) {
      EXPECT_EQ(Target(bird).point, c.target) << c.name;
    }
  }
}

TEST_F(BirdManager, AttractionSkipsOnAThirdOfTheChances) {
  qlx::BirdManager manager;
  Script({10, 10, 32767, 10, 10, 0, 0});
  manager.Spawn(kRaven, 1);
  const MovementTarget before = Target(*manager.GetBirds()[0]);
  drawn = 0;
  // Here a draw divisible by 3 keeps the bird on its course, and the flight's other four draws are
  // not taken.
  Script({3});
  manager.AttractTo(CellPoint(10, 12));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Target(*manager.GetBirds()[0]).point, before.point);
}

TEST_F(BirdManager, ScareLevelsByKind) {
  struct Case {
    int32_t kind;
    bool byShot;       // level 3
    bool byExplosion;  // level 5
  };
  const Case cases[] = {{kParrot, true, true}, {kRaven, true, true},    {kGull, true, true},
                        {kEagle, false, true}, {kFirefly, false, true}, {kOwl, true, true}};
  for (const Case& c : cases) {
    for (const int32_t level : {3, 5}) {
      qlx::BirdManager manager;
      Script({10, 10, 32767, 10, 10, 0, 0});
      manager.Spawn(c.kind, 1);
      // Moves the clock off the spawn, so that a flap time equal to now tells that the scare set
      // it.
      Step(10);
      manager.Scare(CellPoint(8, 10), level);
      const bool expected = level == 3 ? c.byShot : c.byExplosion;
      EXPECT_EQ(manager.GetBirds()[0]->GetFlapTime() == GameNow(), expected) << c.kind << " level " << level;
      draws.clear();
    }
  }
}

// A scare takes four draws, a random cell first (y, then x) and then speed and wander, even when
// the cell goes unused. From two cells away or more the bird flees to its own cell plus five times
// its offset from the noise, not clipped to the map: (10, 10) + 5 × (0, 7) = (10, 45). From one
// cell or less it flies to the random cell.
TEST_F(BirdManager, ScareFleesAlongTheLineOrAnywhereWhenClose) {
  struct Case {
    const char* name;
    CellPoint from;
    bool scared;
    Vector3f target;
  };
  // The random cell drawn first is (6, 4): view point (-270, -30).
  const Case cases[] = {
      {"two cells west", CellPoint(8, 10), true, Vector3f(330, -150, 0)},  // flees to (20, 10)
      {"one cell", CellPoint(9, 10), true, Vector3f(-270, -30, 0)},
      {"same cell", CellPoint(10, 10), true, Vector3f(-270, -30, 0)},
      {"7.0 cells", CellPoint(10, 3), true, Vector3f(1080, 525, 0)},  // flees to (10, 45)
      {"7.07 cells", CellPoint(3, 11), false, Vector3f()},
  };
  for (const Case& c : cases) {
    qlx::BirdManager manager;
    Script({10, 10, 32767, 10, 10, 0, 0});
    manager.Spawn(kGull, 1);
    Step(10);
    drawn = 0;
    Script({4, 6, 0, 0});
    manager.Scare(c.from, 3);
    EXPECT_EQ(drawn, c.scared ? 4 : 0) << c.name;
    draws.clear();
    if (!c.scared) continue;
    const qlx::Bird& bird = *manager.GetBirds()[0];
    EXPECT_EQ(Target(bird).point, c.target) << c.name;
    EXPECT_NEAR(Target(bird).steering, 90.0f * 0.9f * 1.5f * 10.0f, 1e-2f) << c.name;
    EXPECT_EQ(bird.GetNextWander(), GameNow() + 4500) << c.name;
  }
}

TEST_F(BirdManager, UpdateWandersWhenDueAndReleaseExpiresTheNodes) {
  auto manager = MakeIntrusive<qlx::BirdManager>();
  Script({10, 10, 32767, 10, 10, 0, 0});
  manager->Spawn(kFirefly, 1);  // wanders after 1800 ms at the slowest
  IntrusivePtr<qlx::Bird> bird = manager->GetBirds()[0];
  const int64_t wander = bird->GetNextWander();
  EXPECT_EQ(wander, GameNow() + 1800);
  // At exactly the due moment the bird does not wander yet; it takes one ms more.
  Step(1800);
  manager->Update();
  EXPECT_EQ(bird->GetNextWander(), wander);
  Step(1);
  Script({2, 3, 0, 999});
  manager->Update();
  EXPECT_EQ(Target(*bird).point, Vector3f(-420, -15, 0));  // (3, 2)
  // 2000 × 1.0998 = 2199.6 ms, cut to 2199.
  EXPECT_EQ(bird->GetNextWander(), GameNow() + 2199);
  const IntrusivePtr<SceneNode> root = bird->GetRootNode();
  const IntrusivePtr<SceneNode> sprite = bird->GetBirdNode();
  EXPECT_TRUE(root->IsAlive());
  bird.reset();
  manager.reset();
  EXPECT_FALSE(root->IsAlive());
  EXPECT_FALSE(sprite->IsAlive());
}

}  // namespace
}  // namespace qlx::test::bird_test
