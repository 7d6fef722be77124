/*
 * Checks the arithmetic and rules behind the global map view without any window or scene. The
 * first tests cover the way between cells, map pixels and the visible part, then the clamping of
 * sizes, centre and marker. The next ones step the following view and the walking marker through
 * time by feeding each result into the next call. The last ones decide from player, area and time
 * of day which areas get the active cursor, a star or a highlight. Time is passed in as a value,
 * so no test depends on the real clock.
 */
#include "client/social/globalmap/GlobalMapView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "game/model/BlockpostSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx::test::global_map_view_test {
namespace {

namespace view = GlobalMapView;

// File times count in units of 100 nanoseconds.
constexpr int64_t kFileTimePerSecond = 10'000'000;
// A day far from 1601, so the dates look like real ones.
constexpr int64_t kSomeDay = 152'000LL * 86'400 * kFileTimePerSecond;

// Relies on kSomeDay being a whole number of days, so that it falls on midnight. The sum needs 64
// bits: 09:00 is 32400 s, or 324,000,000,000 units.
int64_t AtTimeOfDay(int32_t hours, int32_t minutes, int32_t seconds) {
  return kSomeDay + (hours * 3600LL + minutes * 60LL + seconds) * kFileTimePerSecond;
}

// Clan 0 stands for no clan, which rules out stars and outpost highlights. The player always
// stands in area 1.
IntrusivePtr<Player> PlayerOf(int16_t level, int16_t clan = 0, uint16_t flags = 0) {
  auto player = MakeIntrusive<Player>(0, "Viewer");
  player->level = level;
  player->clanId = clan;
  player->flags = flags;
  player->area = 1;
  return player;
}

// An area with one game setting at a cell; an outpost when start minutes are given.
IntrusivePtr<LocationArea> AreaOf(uint16_t id, int16_t x, int16_t y, uint16_t minLevel = 1,
                                  uint16_t maxLevel = 50, int32_t outpostStartMinutes = -100000) {
  auto area = MakeIntrusive<LocationArea>();
  area->id = id;
  area->requiredLevelMin = minLevel;
  area->requiredLevelMax = maxLevel;
  area->settings.push_back(LocationSetting{1, 1});
  area->position = CellPoint(x, y);
  // The default start lies far outside any day, so that -1 can still be passed as a real start
  // minute. Without a start the area has no blockpost and counts as an ordinary one.
  if (outpostStartMinutes != -100000) {
    area->blockpost = MakeIntrusive<BlockpostSettings>();
    area->blockpost->time = outpostStartMinutes;
  }
  return area;
}

view::Geometry GeometryOf(float w, float h) { return view::GeometryOf(w, h); }

TEST(GlobalMapView, CellsAndScreenPointsTurnIntoEachOther) {
  // The points are the cells' middles and fit x = 45 · (cx + cy + 1), y = 22 · (cy - cx). For cell
  // (3, 4) that is 45 · 8 = 360 and 22 · 1 = 22.
  const struct {
    float x, y;
    float sx, sy;
  } cells[] = {{0, 0, 45, 0}, {3, 4, 360, 22}, {15, 11, 1215, -88}};
  for (const auto& c : cells) {
    const Vector2f screen = view::CellToScreen(Vector2f(c.x, c.y));
    EXPECT_EQ(screen, Vector2f(c.sx, c.sy)) << c.x << "," << c.y;
    const auto cell = CellPoint(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
    EXPECT_EQ(
        view::ScreenToCell(CellPoint(static_cast<int16_t>(c.sx), static_cast<int16_t>(c.sy)), Vector2f(0, 0)),
        cell);
    // The map root drawn at (-300, 120): the same cell sits 300 left and 120 lower.
    EXPECT_EQ(
        view::ScreenToCell(CellPoint(static_cast<int16_t>(c.sx - 300), static_cast<int16_t>(c.sy + 120)),
                           Vector2f(-300, 120)),
        cell);
  }
}

// A view 734 wide (half 367): a label 110 wide (half 55) whose area lies 315 left of the middle ("Training
// Grounds" on the first view) moves 3 right; one whose area lies beyond the view stays.
TEST(GlobalMapView, ALabelAtTheViewsEdgeMovesInsideWhileItsAreaIsInView) {
  // The shift brings the label's outer edge back to the view's edge: -315 - 55 = -370 needs 3, and
  // 300 + 80 = 380 needs -13. At 312 + 55 = 367 it just fits. A centre exactly on the edge still
  // counts as in view. A label wider than the view is centred, so 100 shifts by -100.
  const struct {
    float centre, halfWidth, halfView, shift;
  } cases[] = {
      {-315.0f, 55.0f, 367.0f, 3.0f},    {300.0f, 80.0f, 367.0f, -13.0f}, {0.0f, 55.0f, 367.0f, 0.0f},
      {312.0f, 55.0f, 367.0f, 0.0f},     {-400.0f, 55.0f, 367.0f, 0.0f},  {367.0f, 10.0f, 367.0f, -10.0f},
      {100.0f, 400.0f, 367.0f, -100.0f},
  };
  for (const auto& one : cases) {
    EXPECT_FLOAT_EQ(view::LabelShiftInView(one.centre, one.halfWidth, one.halfView), one.shift) << one.centre;
  }
}

// Here u is x / 90 and v is y / 44, and the cell is (u - v, u + v) before rounding. Plain
// truncation would put -0.25 into cell 0; lowered to -1.25 it gives -1. This is not quite rounding
// down, as an exact -1.0 becomes -2.
TEST(GlobalMapView, NegativeValuesAreLoweredByOneBeforeTruncation) {
  const struct {
    int16_t x, y;
    int16_t cx, cy;
  } cases[] = {
      // u = -0.5, v = 0.5: (-1.0, 0.0) → (-2, 0).
      {-45, 22, -2, 0},
      // u = 0, v = -0.5: (0.5, -0.5) → (0, -1).
      {0, -22, 0, -1},
      // u = -0.25, v = 0: (-0.25, -0.25) → (-1, -1).
      {-23, 0, -1, -1},
      // u = 1, v = 0: (1, 1).
      {90, 0, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(view::ScreenToCell(CellPoint(c.x, c.y), Vector2f(0, 0)), CellPoint(c.cx, c.cy))
        << c.x << "," << c.y;
}

TEST(GlobalMapView, AScaledScreenIsReadAtItsDrawingScale) {
  // Drawn at 4/3: cell (3, 4)'s middle (360, 22) lies at (480, 29.33) from the root.
  const Vector2f scale(4.0f / 3.0f, 4.0f / 3.0f);
  // Dividing by 4/3 gives (360, 21.75), so u = 4 and v = 0.494, and (3.51, 4.49) is cut to (3, 4).
  // Read without the scale, the point gives (4.67, 5.99), cell (4, 5).
  EXPECT_EQ(view::ScreenToCell(CellPoint(480, 29), Vector2f(0, 0), scale), CellPoint(3, 4));
  EXPECT_EQ(view::ScreenToCell(CellPoint(470, 39), Vector2f(-10, 10), scale), CellPoint(3, 4));
  // Unscaled, the same point is another cell.
  EXPECT_NE(view::ScreenToCell(CellPoint(480, 29), Vector2f(0, 0)), CellPoint(3, 4));
  // The half view grows with the scale: 300 · 4/3 = 400.
  const view::Geometry geometry = view::GeometryOf(600, 300);
  EXPECT_TRUE(view::IsPointInView(CellPoint(400, 200), Vector2f(0, 0), geometry, scale));
  EXPECT_FALSE(view::IsPointInView(CellPoint(401, 0), Vector2f(0, 0), geometry, scale));
  // A zero or negative scale reads as 1.
  EXPECT_EQ(view::ScreenToCell(CellPoint(360, 22), Vector2f(0, 0), Vector2f(0, -1)), CellPoint(3, 4));
}

// Converting a float outside the integer's range, or NaN, is undefined in C++, so limits must
// apply before the cast. A root far down makes v hugely negative, which drives x up and y down.
// NaN in x reaches both cell coordinates, as u is part of both, and both become 0.
TEST(GlobalMapView, FarPointsAndRootsStayInTheSixteenBitRange) {
  EXPECT_EQ(view::ScreenToCell(CellPoint(0, 0), Vector2f(-1e9f, 0)), CellPoint(32767, 32767));
  EXPECT_EQ(view::ScreenToCell(CellPoint(0, 0), Vector2f(1e9f, 0)), CellPoint(-32768, -32768));
  EXPECT_EQ(view::ScreenToCell(CellPoint(0, 0), Vector2f(0, 1e9f)), CellPoint(32767, -32768));
  EXPECT_EQ(view::ScreenToCell(CellPoint(0, 0), Vector2f(NAN, 0)), CellPoint(0, 0));
}

TEST(GlobalMapView, PointsInViewIncludeTheBounds) {
  // Half of 600 × 300 around (10, -20) gives x from -290 to 310 and y from -170 to 130, both ends
  // included.
  const view::Geometry geometry = GeometryOf(600, 300);
  const Vector2f centre(10, -20);
  const struct {
    int16_t x, y;
    bool in;
  } cases[] = {{10, -20, true},   {-290, -170, true}, {310, 130, true}, {-291, -20, false},
               {311, -20, false}, {10, -171, false},  {10, 131, false}, {310, 131, false}};
  for (const auto& c : cases)
    EXPECT_EQ(view::IsPointInView(CellPoint(c.x, c.y), centre, geometry), c.in) << c.x << "," << c.y;
}

TEST(GlobalMapView, ViewSizesAreClampedToTheSixteenBitRange) {
  // Negative and NaN sizes become 0, and large ones stop at 32767. The borders fit half the larger
  // cell count, cut to a whole number, plus one: 6.82 / 2 gives 3 + 1 = 4, and an empty view still
  // gets 1.
  const struct {
    float w, h;
    int32_t pw, ph;
    float cellsX, cellsY;
    int16_t border;
  } cases[] = {
      {600, 300, 600, 300, 300.0f / 45, 150.0f / 22, 4},
      {0, 0, 0, 0, 0, 0, 1},
      {-5, NAN, 0, 0, 0, 0, 1},
      {100000, 100000, 32767, 32767, 16383.5f / 45, 16383.5f / 22, 373},
  };
  for (const auto& c : cases) {
    // Start at -1 so that a size of 0 shows the outputs were really written.
    int32_t pw = -1;
    int32_t ph = -1;
    const view::Geometry g = view::GeometryOf(c.w, c.h, &pw, &ph);
    EXPECT_EQ(pw, c.pw) << c.w;
    EXPECT_EQ(ph, c.ph) << c.h;
    EXPECT_FLOAT_EQ(g.viewCellsX, c.cellsX) << c.w;
    EXPECT_FLOAT_EQ(g.viewCellsY, c.cellsY) << c.h;
    EXPECT_EQ(view::BorderOf(g), c.border) << c.w;
  }
}

TEST(GlobalMapView, TheViewCentreStaysInsideTheMap) {
  // 600 × 300: 6.67 × 6.82 cells, so hx = 3.83 and hy = 3.91.
  const view::Geometry g = GeometryOf(600, 300);
  // On the 16 × 12 map the centre may go from (3.83, 3.91) to (12.17, 8.09). On the 7 × 5 map the
  // limits cross, 3.83 against 3.17 along x, so no range is left and the map's middle is used.
  const struct {
    float x, y;
    int16_t w, h;
    float ex, ey;
  } cases[] = {
      {8, 6, 16, 12, 8, 6},
      {0, 0, 16, 12, 300.0f / 90 + 0.5f, 150.0f / 44 + 0.5f},
      {16, 12, 16, 12, 16 - (300.0f / 90 + 0.5f), 12 - (150.0f / 44 + 0.5f)},
      // Narrower than the view: width / 2 whatever is asked (integer division).
      {1, 1, 7, 5, 3, 2},
      {100, -100, 7, 5, 3, 2},
      // The empty map.
      {4, 4, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Vector2f centre = view::ClampViewCenter(Vector2f(c.x, c.y), g, c.w, c.h);
    EXPECT_FLOAT_EQ(centre.x, c.ex) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(centre.y, c.ey) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
  }
}

TEST(GlobalMapView, TheMarkerMayStandOnePastTheLastCell) {
  // The upper limit is the map's size itself, so 16 is allowed on a map 16 wide. NaN resets only
  // its own axis: y keeps its 2.
  const struct {
    float x, y;
    int16_t w, h;
    float ex, ey;
  } cases[] = {{16, 12, 16, 12, 16, 12},     {16.5f, 13, 16, 12, 16, 12}, {-1, -0.5f, 16, 12, 0, 0},
               {1e9f, -1e9f, 16, 12, 16, 0}, {3, 4, 0, 0, 0, 0},          {NAN, 2, 16, 12, 0, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(view::ClampMarker(Vector2f(c.x, c.y), c.w, c.h), Vector2f(c.ex, c.ey)) << c.x << "," << c.y;
}

TEST(GlobalMapView, FollowingMovesAtLeastThreeQuartersAndAtMost180CellsASecond) {
  // The speed is 1.5 times the distance, held between 0.75 and 180, so the lower limit applies
  // below 0.5 cells and the upper one above 120. At 10 cells that is 15 · 0.02 = 0.3.
  const struct {
    float distance;
    float dt;
    float step;
  } cases[] = {
      // Close: 0.75 cells a second, but never past the marker.
      {0.2f, 0.02f, 0.015f},
      {0.2f, 1.0f, 0.2f},
      // 1.5 times the distance a second.
      {10, 0.02f, 0.3f},
      // Far: 180 cells a second.
      {400, 0.02f, 3.6f},
      // Within 0.1 nothing moves.
      {0.1f, 0.02f, 0},
      {0.05f, 0.02f, 0},
  };
  for (const auto& c : cases) {
    const Vector2f centre(5, 5);
    // The factors 0.6 and 0.8 form a vector of length 1, so the marker lies at the given distance
    // from the centre.
    const Vector2f marker(5 + c.distance * 0.6f, 5 + c.distance * 0.8f);
    const Vector2f moved = view::FollowStep(centre, marker, c.dt);
    EXPECT_NEAR((moved - centre).Length(), c.step, 1e-4f) << c.distance << " " << c.dt;
    EXPECT_LE((moved - centre).Length(), c.distance + 1e-5f);
  }
}

TEST(GlobalMapView, WalkingTenCellsTakesTwoSeconds) {
  std::deque<CellPoint> route;
  for (int16_t x = 1; x <= 10; ++x) route.emplace_back(x, 0);
  Vector2f at(0, 0);
  int32_t elapsed = 0;
  std::vector<int32_t> directions;
  view::WalkResult step;
  // The time limit ends the loop if the walk never arrives. At 5 cells a second each 20 ms step
  // covers 0.1 cells. WalkStep removes reached cells from the route and keeps no position itself,
  // so the result is passed back in.
  while (!step.arrived && elapsed < 10000) {
    elapsed += 20;
    step = view::WalkStep(route, at, 0.02f);
    at = step.position;
    // The arriving step must not report a move: it already has the standing state and direction 7,
    // which the checks on moving steps would reject.
    if (step.moved) {
      EXPECT_EQ(step.state, view::kStateWalking);
      directions.push_back(step.direction);
    }
  }
  EXPECT_NEAR(elapsed, 2000, 20);
  EXPECT_TRUE(route.empty());
  EXPECT_EQ(step.position, Vector2f(10, 0));
  EXPECT_EQ(step.direction, 7);
  EXPECT_EQ(step.state, view::kStateStanding);
  // East all the way.
  ASSERT_FALSE(directions.empty());
  for (int32_t d : directions) EXPECT_EQ(d, 4);
  // An empty route does nothing.
  const view::WalkResult idle = view::WalkStep(route, at, 0.02f);
  EXPECT_FALSE(idle.moved);
  EXPECT_FALSE(idle.arrived);
  EXPECT_EQ(idle.position, at);
}

TEST(GlobalMapView, EachStepFacesItsOwnDirection) {
  // Right, then down, then up-left.
  std::deque<CellPoint> route = {CellPoint(1, 0), CellPoint(1, 1), CellPoint(0, 0)};
  Vector2f at(0, 0);
  std::vector<int32_t> seen;
  // Repeated directions are stored once. The codes follow the cell axes: 4 for x + 1, 6 for y + 1
  // and 1 for both - 1. The step that empties the route adds the standing 7 and ends the loop.
  for (int32_t i = 0; i < 200 && !route.empty(); ++i) {
    const view::WalkResult step = view::WalkStep(route, at, 0.1f);
    at = step.position;
    if (seen.empty() || seen.back() != step.direction) seen.push_back(step.direction);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 6, 1, 7}));
}

TEST(GlobalMapView, HoverShowsTheActiveCursorOnlyForAnAreaEnterableNow) {
  const IntrusivePtr<Player> player = PlayerOf(25, 45);
  // The second value is the id of the area the viewer is in, which is why area 1 does not get the
  // active cursor.
  const view::ViewerFacts viewer{player, 1};
  const int64_t at0900 = AtTimeOfDay(9, 0, 0);
  const struct {
    const char* name;
    IntrusivePtr<LocationArea> area;
    int32_t cursor;
  } cases[] = {
      {"enterable", AreaOf(2, 6, 2, 20), 1},
      {"own area", AreaOf(1, 3, 4), 0},
      {"locked", AreaOf(3, 5, 5, 30), 0},
      // Start 10:00: 3600 s away is too early, 3599 s is fine.
      {"outpost 3600 s away", AreaOf(5, 7, 7, 20, 40, 600), 0},
      {"outpost 3599 s away", AreaOf(5, 7, 7, 20, 40, 599), 1},
      {"no area", nullptr, 0},
  };
  for (const auto& c : cases) {
    const view::HoverResult hover = view::HoverOf(c.area, viewer, at0900);
    EXPECT_EQ(hover.cursor, c.cursor) << c.name;
    // The area is handed back even when it cannot be entered; only the cursor tells the
    // difference.
    EXPECT_EQ(hover.area, c.area) << c.name;
  }
}

TEST(GlobalMapView, StarsMarkOutpostsStartingWithinTenMinutes) {
  std::map<int16_t, IntrusivePtr<LocationArea>> areas;
  areas[1] = AreaOf(1, 3, 4);
  areas[5] = AreaOf(5, 7, 7, 20, 40, 600);  // 10:00
  areas[6] = AreaOf(6, 8, 8, 30, 40, 600);  // above the player's level
  areas[7] = AreaOf(7, 9, 9, 20, 40, 595);  // 09:55
  const int64_t at0952 = AtTimeOfDay(9, 52, 0);
  // At 09:52 the start at 10:00 is 480 s away and the one at 09:55 is 180 s away. At 09:50 the
  // first is exactly 600 s away, which is still too early. Area 1 has no outpost and never gets a
  // star. Ids come out in the order of the map's keys.
  const struct {
    const char* name;
    IntrusivePtr<Player> player;
    int64_t now;
    std::vector<uint16_t> ids;
  } cases[] = {
      {"clan, 480 s", PlayerOf(25, 45), at0952, {5, 7}},
      {"no clan", PlayerOf(25, 0), at0952, {}},
      {"600 s before 10:00", PlayerOf(25, 45), AtTimeOfDay(9, 50, 0), {7}},
      {"level 30", PlayerOf(30, 45), at0952, {5, 6, 7}},
      {"level 19", PlayerOf(19, 45), at0952, {}},
      {"no player", nullptr, at0952, {}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> ids;
    for (const auto& area : view::StarAreas(areas, c.player, c.now)) ids.push_back(area->id);
    EXPECT_EQ(ids, c.ids) << c.name;
  }
  // Without a clan no pass is ever due; otherwise more than 1500 must have gone by since the last
  // one.
  EXPECT_FALSE(view::IsStarPassDue(0, 100000, 0));
  EXPECT_TRUE(view::IsStarPassDue(45, 1501, 0));
  EXPECT_FALSE(view::IsStarPassDue(45, 1500, 0));
}

TEST(GlobalMapView, HighlightsMarkAreasEnterableNowInTheLevelRange) {
  const int64_t at0900 = AtTimeOfDay(9, 0, 0);
  // An outpost exactly 3600 s away is already lit here, while HoverOf still refuses it. The player
  // flag 0x40 lifts the upper level limit, so level 25 is lit in an area for levels 1 to 20.
  const struct {
    const char* name;
    IntrusivePtr<LocationArea> area;
    IntrusivePtr<Player> player;
    bool lit;
  } cases[] = {
      {"in range", AreaOf(2, 6, 2, 20, 50), PlayerOf(25, 45), true},
      {"above the range", AreaOf(2, 6, 2, 1, 20), PlayerOf(25, 45), false},
      {"moderator above the range", AreaOf(2, 6, 2, 1, 20), PlayerOf(25, 45, 0x40), true},
      {"locked", AreaOf(2, 6, 2, 30, 50), PlayerOf(25, 45), false},
      {"outpost 3600 s away", AreaOf(5, 7, 7, 20, 40, 600), PlayerOf(25, 45), true},
      {"outpost 3601 s away", AreaOf(5, 7, 7, 20, 40, 601), PlayerOf(25, 45), false},
      {"outpost without clan", AreaOf(5, 7, 7, 20, 40, 600), PlayerOf(25, 0), false},
      {"no player", AreaOf(2, 6, 2), nullptr, false},
      {"no area", nullptr, PlayerOf(25, 45), false},
  };
  for (const auto& c : cases) EXPECT_EQ(view::IsHighlighted(c.area.get(), c.player, at0900), c.lit) << c.name;
  // A last time of 0 means no pass has run yet, so one is due at once. After that more than 60000
  // must pass: 60010 - 10 is not enough, 60011 - 10 is.
  EXPECT_TRUE(view::IsHighlightPassDue(5, 0));
  EXPECT_FALSE(view::IsHighlightPassDue(60010, 10));
  EXPECT_TRUE(view::IsHighlightPassDue(60011, 10));
}

TEST(GlobalMapView, AnOutpostStartingAtMinusOneMinuteGivesDefinedResults) {
  const IntrusivePtr<LocationArea> outpost = AreaOf(5, 7, 7, 20, 40, -1);
  const IntrusivePtr<Player> player = PlayerOf(25, 45);
  // The start falls before midnight of the same day, so the first, last and middle moments are
  // tried. Only the range of the results is fixed, not which of them comes out.
  for (const int64_t now : {AtTimeOfDay(0, 0, 0), AtTimeOfDay(23, 59, 59), AtTimeOfDay(12, 0, 0)}) {
    const view::HoverResult hover = view::HoverOf(outpost, view::ViewerFacts{player, 1}, now);
    EXPECT_TRUE(hover.cursor == 0 || hover.cursor == 1);
    std::map<int16_t, IntrusivePtr<LocationArea>> areas{{5, outpost}};
    EXPECT_LE(view::StarAreas(areas, player, now).size(), 1u);
  }
}

}  // namespace
}  // namespace qlx::test::global_map_view_test
