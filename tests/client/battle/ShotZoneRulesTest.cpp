/*
 * Checks the geometry of the aiming zones in the steps a drawing needs: which shapes to show, how
 * large they are on the isometric picture, where the corners of the cone lie and how opaque each
 * corner is. The corner and alpha tests share one order of four corners, in which index 2 is the
 * apex at the shooter's end. Broken input such as a NaN or a zero aim has to give usable numbers.
 */
#include "client/battle/ShotZoneRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace qlx::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Out of range brings the outer ring, joined by the inner one where the minimum is 2. An explosive
// weapon has its splash at any distance, and asking for the range adds no ring to it. A cone needs
// a shot in range, no range request and a spread above 0.1. That bound has to be compared as a
// float: 0.1f is slightly more than the double 0.1, so a double comparison would show the cone.
TEST(ShotZoneRules, PlanPicksRingsSplashAndConeByRangeAndWeapon) {
  struct Case {
    const char* name;
    float distance;
    float minDistance;
    float maxDistance;
    bool explosive;
    float angle;
    bool showRange;
    bool outer;
    bool inner;
    bool splash;
    bool cone;
  };
  const Case cases[] = {
      {"rifle in range, no spread: nothing", 3, 1, 6, false, 0, false, false, false, false, false},
      {"rifle in range, range asked: outer ring", 3, 1, 6, false, 0, true, true, false, false, false},
      {"rifle beyond range, minimum 1: outer ring only", 8, 1, 6, false, 0, false, true, false, false, false},
      {"rifle beyond range, minimum 2: both rings", 8, 2, 6, false, 0, false, true, true, false, false},
      {"too near, minimum 2: both rings", 1, 2, 6, false, 0, false, true, true, false, false},
      {"spread 0.5 in range: cone", 3, 1, 6, false, 0.5f, false, false, false, false, true},
      {"spread exactly 0.1: nothing", 3, 1, 6, false, 0.1f, false, false, false, false, false},
      {"spread not a number: nothing", 3, 1, 6, false, kNaN, false, false, false, false, false},
      {"spread with range asked: rings, no cone", 3, 1, 6, false, 0.5f, true, true, false, false, false},
      {"spread beyond range: rings, no cone", 7, 1, 6, false, 0.5f, false, true, false, false, false},
      {"grenade in range: splash only", 5, 2, 8, true, 0, false, false, false, true, false},
      {"grenade in range, range asked: splash only", 5, 2, 8, true, 0, true, false, false, true, false},
      {"grenade beyond range: rings and splash", 9, 2, 8, true, 0, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShotZonePlan plan =
        PlanShotZones(c.distance, c.minDistance, c.maxDistance, c.explosive, c.angle, c.showRange);
    EXPECT_EQ(plan.outerRing, c.outer);
    EXPECT_EQ(plan.innerRing, c.inner);
    EXPECT_EQ(plan.splashCircle, c.splash);
    EXPECT_EQ(plan.cone, c.cone);
  }
}

// Heights are half the widths. A ring is 60 × √2 ≈ 84.85 wide per cell, so 2.5 cells give 212.13;
// a cone gets half that per cell, 6 × 42.43 ≈ 254.56.
TEST(ShotZoneRules, ScalesMapCellsOntoTheIsometricPicture) {
  struct Case {
    const char* name;
    Vector2f scale;
    float x;
    float y;
  };
  const Case cases[] = {
      {"ring of one cell", ShotZoneRingScale(1.0f), 84.8528f, 42.4264f},
      {"ring of 2.5 cells", ShotZoneRingScale(2.5f), 212.1320f, 106.0660f},
      {"cone of range 6", ShotZoneConeScale(6.0f), 254.5584f, 127.2792f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.scale.x, c.x, 0.001f);
    EXPECT_NEAR(c.scale.y, c.y, 0.001f);
  }
}

// The aim is brought to length 1 and turned by −45 degrees, so (1, 1) becomes (1, 0), which is
// corner 0. Corners 1 and 3 lie half the spread to either side: 0.4 means 0.2 each way. A zero aim
// has no direction and must not be divided by its length; a NaN spread counts as 0.
TEST(ShotZoneRules, ConeCornersTurnTheAimAndSpreadAroundIt) {
  struct Case {
    const char* name;
    Vector2f aim;
    float angle;
    std::array<Vector2f, 4> corners;
  };
  const Case cases[] = {
      {"aim (1, 1), quarter turn",
       {1, 1},
       1.5707964f,
       {{{1, 0}, {0.70711f, 0.70711f}, {0, 0}, {0.70711f, -0.70711f}}}},
      {"aim (2, 0), spread 0.4",
       {2, 0},
       0.4f,
       {{{0.70711f, -0.70711f}, {0.83349f, -0.55253f}, {0, 0}, {0.55253f, -0.83349f}}}},
      {"zero aim: all at the apex", {0, 0}, 0.5f, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
      {"spread not a number: no spread", {1, 1}, kNaN, {{{1, 0}, {1, 0}, {0, 0}, {1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<Vector2f, 4> corners = BuildShotConeCorners(c.aim, c.angle);
    for (size_t i = 0; i < corners.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(corners[i].x, c.corners[i].x, 0.0001f);
      EXPECT_NEAR(corners[i].y, c.corners[i].y, 0.0001f);
    }
  }
}

// The end with the lower damage is dimmed by the ratio of the two. Damage falling from 10 to 5
// halves the three far corners, 0.8 to 0.4; growing from 5 to 10 halves the apex, 0.6 to 0.3. A
// ratio of −5 / 10 is cut off at 0. Two zeros would divide to NaN, so they leave the alphas as
// they were.
TEST(ShotZoneRules, ConeAlphasFollowTheDamageFallOff) {
  const std::array<float, 4> base{0.8f, 0.8f, 0.6f, 0.8f};
  struct Case {
    const char* name;
    float nearDamage;
    float farDamage;
    std::array<float, 4> alphas;
  };
  const Case cases[] = {
      {"falls off: far half", 10, 5, {0.4f, 0.4f, 0.6f, 0.4f}},
      {"grows: near half", 5, 10, {0.8f, 0.8f, 0.3f, 0.8f}},
      {"equal damage: unchanged", 7, 7, {0.8f, 0.8f, 0.6f, 0.8f}},
      {"all damage 0: unchanged", 0, 0, {0.8f, 0.8f, 0.6f, 0.8f}},
      {"damage not a number: unchanged", kNaN, 5, {0.8f, 0.8f, 0.6f, 0.8f}},
      {"negative near damage: apex clear", -5, 10, {0.8f, 0.8f, 0.0f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<float, 4> alphas = ScaleShotConeAlphas(base, c.nearDamage, c.farDamage);
    for (size_t i = 0; i < alphas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(alphas[i], c.alphas[i]);
      EXPECT_TRUE(std::isfinite(alphas[i]));
    }
  }
}

}  // namespace
}  // namespace qlx::test
