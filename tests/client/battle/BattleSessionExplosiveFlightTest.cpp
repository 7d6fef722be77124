/*
 * Fires explosive shots through BattleSession::AnimateExplosiveShot and inspects the nodes it adds
 * under the map view's root. The call returns the flight time in milliseconds, and the
 * projectile's keyframes, its death time and the start of the root's shake are all laid out from
 * it. A rocket moves on a straight line, a grenade on a parabola, and the flight time grows with
 * the distance in cells. The clock is held still so that these times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/Noise.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/WeaponProto.h"
#include "tests/client/battle/BattleFixture.h"

namespace qlx::test {
namespace {

// A 20 × 20 battle with the game clock held still; cell (x, y) lies at ((x + y − 19) × 30, (y − x) × 15).
class BattleSessionExplosiveFlightTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    DrawBattle(std::vector<std::string>(20, std::string(20, '.')));
    // Paused only after the battle is drawn; from here on, GameNow() in a test equals the time the
    // shot was laid out at.
    PauseGame();
  }
  void TearDown() override {
    ResumeGame();
    BattleFixture::TearDown();
  }

  static const WeaponProto& Proto(uint16_t id) {
    const IntrusivePtr<StuffProto> proto = PrototypeRepository::Instance().FindStuff(id);
    // Kind 1 marks a weapon prototype, which is what makes the static cast below valid.
    EXPECT_TRUE(proto && proto->GetKind() == 1) << id;
    // The reference outlives the local pointer, so it relies on the repository still holding the
    // prototype.
    return static_cast<const WeaponProto&>(*proto);
  }
  // The root child added last with six keyframes: the projectile.
  static IntrusivePtr<SceneNode> Projectile() {
    IntrusivePtr<SceneNode> found;
    for (const auto& child : qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot()) {
      auto node = StaticPointerCast<SceneNode>(child);
      // There is no break, so the last match wins: with several projectiles under the root, this
      // is the newest.
      if (node->GetKeyframes().size() == 6) found = node;
    }
    return found;
  }
  static size_t RootChildren() { return qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot().size(); }
};

using BattleSessionExplosiveFlight = BattleSessionExplosiveFlightTest;

TEST_F(BattleSessionExplosiveFlight, ARocketFliesStraightFor600OverTenCells) {
  const int64_t now = GameNow();
  const size_t before = RootChildren();
  // Ten cells in 600 ms make 60 ms a cell.
  EXPECT_EQ(Session().AnimateExplosiveShot(CellPoint(5, 5), CellPoint(15, 5), Proto(57001)), 600);
  EXPECT_EQ(RootChildren(), before + 2) << "the projectile and the delayed splash";
  const IntrusivePtr<SceneNode> rocket = Projectile();
  ASSERT_TRUE(rocket);
  // S = (-270, 0) + (0, -30), E = (30, -150) + (5, 0).
  EXPECT_EQ(*rocket->GetPosition(), Vector3f(-270.0f, -30.0f, -10.0f));
  EXPECT_EQ(rocket->GetDeathTime(), now + 600);
  EXPECT_EQ(rocket->GetLayer(), 4);
  const auto& keys = rocket->GetKeyframes();
  // Five equal steps: x grows by 305 / 5 = 61 and y falls by 120 / 5 = 24 from key to key.
  const float xs[] = {-270.0f, -209.0f, -148.0f, -87.0f, -26.0f, 35.0f};
  const float ys[] = {-30.0f, -54.0f, -78.0f, -102.0f, -126.0f, -150.0f};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(keys[k]->GetTime(), now + 100 * static_cast<int64_t>(k)) << k;
    EXPECT_NEAR(keys[k]->GetPosition().x, xs[k], 1e-3f) << k;
    EXPECT_NEAR(keys[k]->GetPosition().y, ys[k], 1e-2f) << k;
    EXPECT_EQ(keys[k]->GetPosition().z, -10000.0f) << k;
  }
  EXPECT_EQ(rocket->ChildSnapshot().size(), 1u) << "the smoke trail";
  const IntrusivePtr<Noise>& shake = qlx::BattleMapView::Instance().GetRoot()->GetNoise();
  ASSERT_TRUE(shake);
  // The shake sits on the root, so it moves the whole view. It begins when the rocket lands and
  // lasts 300 ms.
  EXPECT_EQ(shake->start, now + 600);
  EXPECT_EQ(shake->end, now + 900);
  EXPECT_EQ(shake->period, 10);
  EXPECT_EQ(shake->positionAmplitude, Vector3f(6.0f, 6.0f, 0.0f));
}

TEST_F(BattleSessionExplosiveFlight, AGrenadeArcsOverTenCellsFor1200) {
  const int64_t now = GameNow();
  // Minimum distance 2: the middle is lifted by 40 × 10 / 2; S = (-270, -60), M = (-117.5, -305),
  // E = (35, -150), so y = 800 t² − 890 t − 60 for t = k / 5.
  EXPECT_EQ(Session().AnimateExplosiveShot(CellPoint(5, 5), CellPoint(15, 5), Proto(59001)), 1200);
  const IntrusivePtr<SceneNode> grenade = Projectile();
  ASSERT_TRUE(grenade);
  EXPECT_TRUE(grenade->ChildSnapshot().empty()) << "no smoke trail";
  const auto& keys = grenade->GetKeyframes();
  // M's y is the mean of the ends, (-60 - 150) / 2 = -105, less the lift of 200, so -305 at t =
  // 0.5. For k = 1, t = 0.2 gives 32 - 178 - 60 = -206. A smaller y is higher on the screen.
  const float ys[] = {-60.0f, -206.0f, -288.0f, -306.0f, -260.0f, -150.0f};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(keys[k]->GetTime(), now + 200 * static_cast<int64_t>(k)) << k;
    EXPECT_NEAR(keys[k]->GetPosition().y, ys[k], 0.05f) << k;
  }
  EXPECT_EQ(qlx::BattleMapView::Instance().GetRoot()->GetNoise()->start, now + 1200);
}

TEST_F(BattleSessionExplosiveFlight, ShortAndZeroFlightsStayFinite) {
  const struct {
    CellPoint from;
    CellPoint to;
    int32_t flight;
  } cases[] = {{{5, 5}, {6, 4}, 169}, {{5, 5}, {5, 5}, 0}, {{0, 0}, {19, 19}, 3224}};
  for (const auto& c : cases) {
    // The children are noted first so that the new grenade can be told apart. Projectile() is no
    // help here, because it needs exactly six keyframes and this test asks only for at least one.
    const auto before = qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot();
    EXPECT_EQ(Session().AnimateExplosiveShot(c.from, c.to, Proto(59001)), c.flight);
    // The new child on layer 4 is the grenade.
    IntrusivePtr<SceneNode> grenade;
    for (const auto& child : qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot()) {
      auto node = StaticPointerCast<SceneNode>(child);
      if (node->GetLayer() == 4 && std::find(before.begin(), before.end(), child) == before.end())
        grenade = node;
    }
    ASSERT_TRUE(grenade) << c.to.x << "," << c.to.y;
    EXPECT_FALSE(grenade->GetKeyframes().empty());
    for (const auto& key : grenade->GetKeyframes()) {
      // When both ends are the same cell, distance and flight are 0, and a division by either
      // would show up here as a value that is not finite.
      EXPECT_TRUE(std::isfinite(key->GetPosition().x) && std::isfinite(key->GetPosition().y))
          << c.to.x << "," << c.to.y;
    }
    // Each case takes its own grenade off the root, since the held clock does not move on to clear
    // it away.
    grenade->Expire(true);
    qlx::BattleMapView::Instance().GetRoot()->RemoveChild(grenade, true);
  }
}

}  // namespace
}  // namespace qlx::test
