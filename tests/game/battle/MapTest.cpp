/*
 * Exercises Map on tiny maps drawn as rows of characters, where MapOf turns letters into items and
 * Obstacles and Text turn matrices back into rows for comparison. Items, their states and the two
 * flags feed an obstacle matrix that the map caches; sight lines, traces and visibility are then
 * judged against those obstacle values. The cache matters for the order of calls, because a
 * changed item state stays unseen until the map is marked dirty. The suite names are aliases of
 * one fixture, whose log is used to show that bad input is answered quietly.
 */
#include "game/battle/Map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/MapItem.h"
#include "game/battle/RouteManager.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/BattleMapFixture.h"

namespace qlx::test {
namespace {

using Rows = std::vector<std::string>;
using Cells = std::vector<CellPoint>;

using MapObstacles = BattleMapFixture;

TEST_F(MapObstacles, ByTypeStateAndFlags) {
  struct Case {
    const char* proto;
    int32_t state;
    bool reserve;
    bool blocker;
    int32_t obstacle;
  };
  // The reserve flag matters for the chest and the barrel in state 0: they count as 3 with it and
  // 0 without. In state 1 without the flag the chest is 3 and the barrel 1. A door ignores the
  // flag and goes from 4 to 0 with its state, while no_gen yields -1 as long as the blocker flag
  // is set.
  const Case cases[] = {
      {"door", 0, true, true, 4},
      {"door", 0, false, true, 4},
      {"door", 1, true, true, 0},
      {"door", 1, false, true, 0},
      {"container-chest", 0, true, true, 3},
      {"container-chest", 0, false, true, 0},
      {"container-chest", 1, false, true, 3},
      {"barrel", 0, true, true, 3},
      {"barrel", 0, false, true, 0},
      {"barrel", 1, false, true, 1},
      {"no_gen", 0, true, true, -1},
      {"no_gen", 0, true, false, 0},
      {"wall-1x1", 0, false, false, 4},
      {"bush", 0, false, false, 1},
  };
  for (const Case& c : cases) {
    // A new map for each row keeps items and flags from leaking into the next case. State and
    // flags are in place before the first query builds the obstacles.
    auto map = MakeIntrusive<Map>(3, 1);
    auto item = MakeIntrusive<MapItem>(CellPoint(1, 0), Proto(c.proto));
    item->SetState(c.state, 0);
    map->AddItem(item, 0);
    map->SetReserveFlag(c.reserve);
    map->SetBlockerFlag(c.blocker);
    EXPECT_EQ(map->GetObstacleAt(CellPoint(1, 0)), c.obstacle)
        << c.proto << " state " << c.state << " reserve " << c.reserve << " blocker " << c.blocker;
    EXPECT_EQ(map->GetObstacleAt(CellPoint(0, 0)), 0);
  }
  EXPECT_TRUE(Problems().empty());
}

// The strongest obstacle of a cell wins, but a -1 blocker always writes while the flag is set.
TEST_F(MapObstacles, StrongestWinsAndBlockerOverrides) {
  auto map = MapOf({"#b"});
  map->AddItem(MakeIntrusive<MapItem>(CellPoint(1, 0), Proto("crate")), 0);  // (1, 0) and (2, 0): 3
  // The map is two cells wide, so the crate's second cell at (2, 0) falls outside and is dropped.
  // At (1, 0) its 3 beats the bush's 1.
  EXPECT_EQ(Obstacles(*map), (Rows{"43"}));
  map->AddItem(MakeIntrusive<MapItem>(CellPoint(0, 0), Proto("no_gen")), 0);
  // Obstacles prints -1 as '-'. The blocker replaces the wall's 4 even though it is the lower
  // number.
  EXPECT_EQ(Obstacles(*map), (Rows{"-3"}));
  // A flag change takes effect without a SetDirty call, unlike a change of item state.
  map->SetBlockerFlag(false);
  EXPECT_EQ(Obstacles(*map), (Rows{"43"}));
}

TEST_F(MapObstacles, OutsideIsFour) {
  auto map = MapOf({"..", ".."});
  // Covers cells just past the edges and both int16 extremes. Outside reads like a wall, so
  // searches and sight lines stop at the border.
  for (const CellPoint cell : {CellPoint(-1, 0), CellPoint(2, 0), CellPoint(0, 2), CellPoint(0, -1),
                               CellPoint(32767, 32767), CellPoint(-32768, -32768)}) {
    EXPECT_EQ(map->GetObstacleAt(cell), 4) << cell.x << "," << cell.y;
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(MapObstacles, Passability) {
  auto map = MapOf({"#.b.C", ".B..n", "..D.."});
  EXPECT_EQ(Obstacles(*map), (Rows{"40103", "0300-", "00400"}));
  EXPECT_EQ(Text(*map->MakePassabilityMatrix(1)), (Rows{"40103", "0300-", "00400"}));
  // Positive values below the argument become 0 and the rest stay. With 3 the bush's 1 is cleared,
  // but the values 3 and 4 and the blocker's -1 remain.
  EXPECT_EQ(Text(*map->MakePassabilityMatrix(3)), (Rows{"40003", "0300-", "00400"}));
  map->SetBlockerFlag(false);
  map->SetReserveFlag(false);
  EXPECT_EQ(Text(*map->MakePassabilityMatrix(1)), (Rows{"40100", "00000", "00400"}));
  // A new matrix each time, the map's own untouched.
  auto first = map->MakePassabilityMatrix(5);
  first->At(0, 0) = 7;
  // The argument 5 is above the wall's 4, so even the wall cell comes out as 0 here, while the map
  // itself still reports 4.
  EXPECT_EQ(map->MakePassabilityMatrix(5)->At(0, 0), 0);
  EXPECT_EQ(map->GetObstacleAt(CellPoint(0, 0)), 4);
}

TEST_F(MapObstacles, StateChangeShowsAfterSetDirty) {
  auto map = MapOf({".D."});
  // This query builds the cached obstacles and clears the dirty flag; without it the stale value
  // below could not be observed.
  ASSERT_EQ(map->GetObstacleAt(CellPoint(1, 0)), 4);
  // The item does not tell its map about the new state. Whoever changes a state has to call
  // SetDirty, or the door keeps blocking with its old 4.
  map->GetItems()[0]->SetState(1, 0);
  EXPECT_FALSE(map->IsDirty());
  EXPECT_EQ(map->GetObstacleAt(CellPoint(1, 0)), 4);
  map->SetDirty();
  EXPECT_EQ(map->GetObstacleAt(CellPoint(1, 0)), 0);
}

TEST_F(MapObstacles, NewMapState) {
  Map map(4, 3);
  EXPECT_TRUE(map.IsDirty());
  EXPECT_TRUE(map.GetReserveFlag());
  EXPECT_TRUE(map.GetBlockerFlag());
  EXPECT_EQ(map.GetCheckValue(), 0u);
  EXPECT_EQ(map.GetGround().GetWidth(), 4);
  EXPECT_EQ(map.GetGround().GetHeight(), 3);
  // The value has its top bit set, so it would not survive being held as a signed number and
  // compared as unsigned without care for the conversion.
  map.SetCheckValue(0xFEDCBA98u);
  EXPECT_EQ(map.GetCheckValue(), 0xFEDCBA98u);
  // A negative width is clamped to 0, which leaves no valid cell, so (0, 0) is answered like any
  // cell outside.
  Map negative(-5, 3);
  EXPECT_EQ(negative.GetWidth(), 0);
  EXPECT_FALSE(negative.IsValidCell(CellPoint(0, 0)));
  EXPECT_EQ(negative.GetObstacleAt(CellPoint(0, 0)), 4);
}

using MapItems = BattleMapFixture;

TEST_F(MapItems, FindItemAndTypes) {
  auto map = MapOf({"#D#", "B.C"});
  // Items are listed row by row from left to right: wall, door, wall, B, C at indices 0 to 4. The
  // checks below rely on that order.
  const auto& items = map->GetItems();
  ASSERT_EQ(items.size(), 5u);
  items[1]->SetId(7);
  // Ids need not be unique. With two items of id 7, FindItem returns the earlier one in the list;
  // likewise id 0, which items start with, finds items[0].
  items[3]->SetId(7);
  items[4]->SetId(-9);
  EXPECT_EQ(map->FindItem(7), items[1]);
  EXPECT_EQ(map->FindItem(-9), items[4]);
  EXPECT_EQ(map->FindItem(8), nullptr);
  EXPECT_EQ(map->FindItem(0), items[0]);
  EXPECT_EQ(map->FindItemsOfType(0), (Map::ItemList{items[0], items[2]}));
  EXPECT_EQ(map->FindItemsOfType(2), (Map::ItemList{items[4]}));
  EXPECT_TRUE(map->FindItemsOfType(6).empty());
}

TEST_F(MapItems, FindItemsAtCoversTheFootprint) {
  auto map = MapOf({"....", "...."});
  auto crate = MakeIntrusive<MapItem>(CellPoint(1, 1), Proto("crate"));
  auto bush = MakeIntrusive<MapItem>(CellPoint(2, 1), Proto("bush"));
  map->AddItem(crate, 0);
  map->AddItem(bush, 0);
  EXPECT_EQ(map->FindItemsAt(CellPoint(1, 1)), (Map::ItemList{crate}));
  // The crate is two cells wide, so it shares (2, 1) with the bush. The result lists them in the
  // order they were added.
  EXPECT_EQ(map->FindItemsAt(CellPoint(2, 1)), (Map::ItemList{crate, bush}));
  EXPECT_TRUE(map->FindItemsAt(CellPoint(3, 1)).empty());
  EXPECT_TRUE(map->FindItemsAt(CellPoint(1, 0)).empty());
  // ContainsCell takes an offset from the item's own cell, not a map cell: (1, 0) is the crate's
  // right half, although map cell (1, 0) is empty.
  EXPECT_TRUE(crate->ContainsCell(CellPoint(1, 0)));
  EXPECT_FALSE(crate->ContainsCell(CellPoint(2, 0)));
  EXPECT_FALSE(crate->ContainsCell(CellPoint(0, -1)));
}

TEST_F(MapItems, GetItemAtWithZoneOffset) {
  auto map = MapOf({"...", ".D.", "#C."});
  auto door = map->GetItems()[0];
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), 1, true), door);  // state 0: no offset
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), 1, false), door);
  door->SetState(1, 0);
  // In state 1 the door's zone lies one cell up, at (1, 0) instead of (1, 1). With the last
  // argument true the lookup matches the zone and no longer the anchor; with false it matches the
  // anchor alone.
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 0), 1, true), door);
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), 1, true), nullptr);
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), 1, false), door);
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 0), 1, false), nullptr);
  // Only doors move; other types are found at their anchor either way.
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 2), 2, true), map->GetItems()[2]);
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 2), 0, true), nullptr);
  EXPECT_EQ(map->GetItemAt(CellPoint(0, 2), 0, true), map->GetItems()[1]);
}

TEST_F(MapItems, FindItemsInRadiusIncludesTheRadius) {
  auto map = MapOf({".....", ".....", ".....", ".....", "...##"});
  const auto& items = map->GetItems();  // (3, 4) at distance 5, (4, 4) at 5.66
  // The boundary is exact because 3 * 3 + 4 * 4 = 25, so a radius of 5 still includes the item and
  // 4.99 does not.
  EXPECT_EQ(Map::FindItemsInRadius(items, CellPoint(0, 0), 5.0f), (Map::ItemList{items[0]}));
  EXPECT_TRUE(Map::FindItemsInRadius(items, CellPoint(0, 0), 4.99f).empty());
  EXPECT_EQ(Map::FindItemsInRadius(items, CellPoint(3, 4), 0.0f), (Map::ItemList{items[0]}));
  EXPECT_EQ(Map::FindItemsInRadius(items, CellPoint(0, 0), 30000.0f), items);
  // Comparisons with NaN are false, so the test has to be phrased such that a false result means
  // the item is left out.
  EXPECT_TRUE(Map::FindItemsInRadius(items, CellPoint(0, 0), std::nanf("")).empty());
  EXPECT_TRUE(Map::FindItemsInRadius(items, CellPoint(0, 0), -1.0f).empty());
  // Far centres do not wrap round.
  EXPECT_TRUE(Map::FindItemsInRadius(items, CellPoint(-32768, 4), 100.0f).empty());
}

TEST_F(MapItems, RemoveItemRemovesEveryEntry) {
  auto map = MapOf({"#.#"});
  auto wall = map->GetItems()[0];
  // AddItem does not check for duplicates, so the same wall now has two entries. RemoveItem must
  // drop both, leaving the wall at (2, 0).
  map->AddItem(wall, 0);
  ASSERT_EQ(map->GetItems().size(), 3u);
  // The result is ignored: the query clears the dirty flag, so that the check after RemoveItem
  // shows that the removal set it.
  map->GetObstacleAt(CellPoint(0, 0));
  map->RemoveItem(wall);
  EXPECT_TRUE(map->IsDirty());
  EXPECT_EQ(map->GetItems().size(), 1u);
  EXPECT_EQ(Obstacles(*map), (Rows{"004"}));
  map->RemoveItem(wall);  // no longer there
  EXPECT_EQ(map->GetItems().size(), 1u);
}

using MapIsVisible = BattleMapFixture;

// A 7 by 5 map with a wall at (3, 1) and a bush at (4, 2), shared by the sight tests so that their
// coordinates can be compared.
IntrusivePtr<Map> LineMap() {
  return BattleMapFixture::MapOf({".......", "...#...", "....b..", ".......", "......."});
}

TEST_F(MapIsVisible, WallsBlockTheLine) {
  auto map = LineMap();
  struct Case {
    CellPoint from, to;
    int32_t limit;
    bool visible;
  };
  // A cell blocks when its obstacle is above the limit. The target is exempt but the start is not:
  // from (3, 1) the view to (6, 1) is blocked by the wall underfoot, yet (3, 1) sees itself
  // because there the start is also the target.
  const Case cases[] = {
      {{0, 1}, {6, 1}, 1, false},                              // through the wall
      {{0, 1}, {3, 1}, 1, true},                               // the solid target itself
      {{0, 1}, {6, 1}, 4, true},                               // an obstacle equal to the limit passes
      {{0, 1}, {6, 1}, 3, false}, {{0, 2}, {6, 2}, 1, true},   // the bush is at the limit
      {{0, 2}, {6, 2}, 0, false}, {{3, 1}, {6, 1}, 1, false},  // standing in the wall
      {{3, 1}, {3, 1}, 1, true},  {{0, 0}, {6, 4}, 1, true},
  };
  for (const Case& c : cases) {
    // A range of 100 exceeds any distance on this map, so the obstacles alone decide.
    EXPECT_EQ(map->IsVisible(c.from, c.to, 100.0f, c.limit, nullptr, false), c.visible)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y << " limit " << c.limit;
  }
}

TEST_F(MapIsVisible, StopCell) {
  auto map = LineMap();
  CellPoint stop(-7, -7);
  // The last argument picks which cell is reported: true gives the last free cell before the
  // obstacle, false the blocking cell itself.
  EXPECT_FALSE(map->IsVisible(CellPoint(0, 1), CellPoint(6, 1), 100.0f, 1, &stop, true));
  EXPECT_EQ(stop, CellPoint(2, 1));
  EXPECT_FALSE(map->IsVisible(CellPoint(0, 1), CellPoint(6, 1), 100.0f, 1, &stop, false));
  EXPECT_EQ(stop, CellPoint(3, 1));
  // With a stop asked for, even the solid target ends the line.
  EXPECT_FALSE(map->IsVisible(CellPoint(0, 1), CellPoint(3, 1), 100.0f, 1, &stop, true));
  EXPECT_EQ(stop, CellPoint(2, 1));
  // Blocked at the first cell: the last free cell is still the start.
  EXPECT_FALSE(map->IsVisible(CellPoint(3, 1), CellPoint(6, 1), 100.0f, 1, &stop, true));
  EXPECT_EQ(stop, CellPoint(3, 1));
  // A clear line leaves the stop cell alone.
  stop = CellPoint(-7, -7);
  EXPECT_TRUE(map->IsVisible(CellPoint(0, 0), CellPoint(6, 0), 100.0f, 1, &stop, true));
  EXPECT_EQ(stop, CellPoint(-7, -7));
}

TEST_F(MapIsVisible, RangeBoundary) {
  auto map = LineMap();
  // The distance is exactly 5 and the range is inclusive. A range of 0 still covers the viewer's
  // own cell, while a negative or NaN range covers nothing, and infinity means no limit.
  EXPECT_TRUE(map->IsVisible(CellPoint(0, 0), CellPoint(4, 3), 5.0f, 1, nullptr, false));
  EXPECT_FALSE(map->IsVisible(CellPoint(0, 0), CellPoint(4, 3), 4.999f, 1, nullptr, false));
  EXPECT_TRUE(map->IsVisible(CellPoint(2, 2), CellPoint(2, 2), 0.0f, 1, nullptr, false));
  EXPECT_FALSE(map->IsVisible(CellPoint(2, 2), CellPoint(2, 2), -1.0f, 1, nullptr, false));
  EXPECT_FALSE(map->IsVisible(CellPoint(0, 0), CellPoint(4, 3), std::nanf(""), 1, nullptr, false));
  EXPECT_TRUE(map->IsVisible(CellPoint(0, 0), CellPoint(4, 3), std::numeric_limits<float>::infinity(), 1,
                             nullptr, false));
}

TEST_F(MapIsVisible, InvalidCellsGiveFalse) {
  auto map = LineMap();
  CellPoint stop(-7, -7);
  for (const CellPoint bad :
       {CellPoint(-1, 0), CellPoint(7, 0), CellPoint(0, 5), CellPoint(32767, 32767), CellPoint(-32768, 0)}) {
    // The range and the limit of 9 are large enough to rule out distance and obstacles, so false
    // can come from the invalid cell alone.
    EXPECT_FALSE(map->IsVisible(bad, CellPoint(1, 0), 100000.0f, 9, &stop, true));
    EXPECT_FALSE(map->IsVisible(CellPoint(1, 0), bad, 100000.0f, 9, nullptr, false));
  }
  EXPECT_EQ(stop, CellPoint(-7, -7));
  EXPECT_TRUE(Problems().empty());
}

using MapTraceLine = BattleMapFixture;

TEST_F(MapTraceLine, CellsAboveTheLimitButNotTheTarget) {
  auto map = MapOf({"..#.b#."});
  // Walls stand at x 2 and 5 and a bush of 1 at x 4. With limit 1 the bush is not above the limit
  // and is left out; with limit 0 it is listed too.
  EXPECT_EQ(map->TraceLine(CellPoint(0, 0), CellPoint(6, 0), 1), (Cells{{2, 0}, {5, 0}}));
  // The target at (5, 0) is a wall but is not reported.
  EXPECT_EQ(map->TraceLine(CellPoint(0, 0), CellPoint(5, 0), 1), (Cells{{2, 0}}));
  EXPECT_EQ(map->TraceLine(CellPoint(0, 0), CellPoint(5, 0), 0), (Cells{{2, 0}, {4, 0}}));
  // Cells come in order of travel from the start, so the reversed line lists 5 before 2.
  EXPECT_EQ(map->TraceLine(CellPoint(6, 0), CellPoint(0, 0), 3), (Cells{{5, 0}, {2, 0}}));
  EXPECT_TRUE(map->TraceLine(CellPoint(0, 0), CellPoint(6, 0), 4).empty());
  EXPECT_TRUE(map->TraceLine(CellPoint(2, 0), CellPoint(2, 0), 1).empty());
  EXPECT_TRUE(map->TraceLine(CellPoint(-1, 0), CellPoint(6, 0), 1).empty());
  // An end outside the map gives an empty list, not the part of the line that lies inside.
  EXPECT_TRUE(map->TraceLine(CellPoint(0, 0), CellPoint(7, 0), 1).empty());
  EXPECT_TRUE(map->TraceLine(CellPoint(0, 0), CellPoint(32767, 0), 1).empty());
}

using MapCellMarks = BattleMapFixture;

TEST_F(MapCellMarks, KeyedMarksMove) {
  Map map(5, 5);
  // A negative radius serves as a key: a later mark with the same value moves the existing entry
  // instead of adding one.
  map.AddCellMark(CellPoint(1, 1), -5.0f, 0);
  map.AddCellMark(CellPoint(2, 3), -5.0f, 3);
  ASSERT_EQ(map.GetCellMarks().size(), 1u);
  EXPECT_EQ(map.GetCellMarks()[0].cell, CellPoint(2, 3));
  EXPECT_EQ(map.GetCellMarks()[0].level, 0);  // the key keeps its first level
  map.AddCellMark(CellPoint(4, 4), -6.0f, 0);
  // The entry is parked at (-1, -1) rather than erased, so the count and the index of the other
  // key stay as they were.
  map.AddCellMark(CellPoint(-1, -1), -5.0f, 0);  // out of use
  ASSERT_EQ(map.GetCellMarks().size(), 2u);
  EXPECT_EQ(map.GetCellMarks()[0].cell, CellPoint(-1, -1));
  EXPECT_EQ(map.GetCellMarks()[1].cell, CellPoint(4, 4));
  map.AddCellMark(CellPoint(0, 0), -5.0f, 0);  // back in use
  EXPECT_EQ(map.GetCellMarks()[0].cell, CellPoint(0, 0));
  map.ClearCellMarks();
  EXPECT_TRUE(map.GetCellMarks().empty());
}

TEST_F(MapCellMarks, InvalidCellAddsNothing) {
  Map map(5, 5);
  for (const CellPoint bad : {CellPoint(-1, 0), CellPoint(5, 0), CellPoint(0, 5), CellPoint(32767, 32767)}) {
    map.AddCellMark(bad, 3.0f, 1);
    // Parking works for a key that already has an entry; a new key with an invalid cell creates
    // none.
    map.AddCellMark(bad, -2.0f, 1);  // a key not yet in use
  }
  EXPECT_TRUE(map.GetCellMarks().empty());
  map.AddCellMark(CellPoint(4, 4), 3.0f, 1);
  map.AddCellMark(CellPoint(4, 4), 3.0f, 1);  // positive radii are no keys
  EXPECT_EQ(map.GetCellMarks().size(), 2u);
}

using MapVisibility = BattleMapFixture;

const std::initializer_list<std::string> kNineByNine = {
    ".........",  //
    ".........",  //
    ".........",  //
    "....#....",  //
    ".........",  //
    ".........",  //
    ".........",  //
    "........#",  //
    ".........",  //
};

// One mark of radius 2 (level 5) at (1, 1); a viewer at (4, 4) with radius 3 behind the wall (4, 3); a
// viewer whose eye (8, 8) is off the centre (7, 7) of its radius-1 circle, with (8, 7) in the way to (7, 6).
TEST_F(MapVisibility, MarkAndTwoViewers) {
  auto map = MapOf(kNineByNine);
  map->AddCellMark(CellPoint(1, 1), 2.0f, 5);
  map->AddCellMark(CellPoint(6, 6), -1.0f, 9);  // a key sees nothing
  const std::vector<ViewZone> viewers = {{{4, 4}, {4, 4}, 3}, {{8, 8}, {7, 7}, 1}};
  // The wall's shadow is lopsided: (3, 2) is hidden while its mirror cell (5, 2) is seen. Their
  // lines cross row 3 at x 3.5 and 4.5, and halves rounding up give 4, the wall, and 5, a free
  // cell. Changing how lines are stepped would change these rows. The mark's 5 stands where a
  // viewer's 1 overlaps it, as at (2, 2), and the eye (8, 8) stays 0 because it lies outside its
  // own circle.
  EXPECT_EQ(Text(*map->MakeVisibilityMatrix(viewers)), (Rows{
                                                           "555000000",
                                                           "555500000",
                                                           "555001100",
                                                           "051111100",
                                                           "011111110",
                                                           "001111100",
                                                           "001111100",
                                                           "000010111",
                                                           "000000010",
                                                       }));
}

TEST_F(MapVisibility, MarkVisibleCellsReportsNewCells) {
  auto map = MapOf(kNineByNine);
  Matrix<int> seen(9, 9);
  seen.Fill(0);
  // The return value tells whether a cell was newly marked, so repeating the same zone gives
  // false. The caller owns the matrix and has to clear it first, since marks accumulate in it.
  EXPECT_TRUE(map->MarkVisibleCells(ViewZone{{8, 8}, {7, 7}, 1}, seen));
  EXPECT_FALSE(map->MarkVisibleCells(ViewZone{{8, 8}, {7, 7}, 1}, seen));
  EXPECT_FALSE(map->MarkVisibleCells(ViewZone{{8, 8}, {7, 7}, -3}, seen));
  EXPECT_EQ(seen.At(7, 6), 0);
  EXPECT_EQ(seen.At(6, 7), 1);
}

// The shadow of the wall (4, 3) seen from (4, 4) widens upwards: two hidden cells in row 2, three
// in row 1 and four in row 0.
const std::vector<std::string> kSeenFromTheMiddle = {
    "110000111", "111000111", "111001111", "111111111", "111111111",
    "111111111", "111111111", "111111111", "111111111",
};

TEST_F(MapVisibility, HugeRadiusIsClippedToTheMap) {
  auto map = MapOf(kNineByNine);
  EXPECT_EQ(Text(*map->MakeVisibilityMatrix({ViewZone{{4, 4}, {4, 4}, 30000}})), kSeenFromTheMiddle);
  // A radius of 1e30 fits no integer type, so it has to be limited to the map before any
  // conversion. Level 1 makes the mark write the same digit as a viewer, which lets both share one
  // expected result.
  for (const float radius : {30000.0f, 1e30f}) {
    map->ClearCellMarks();
    map->AddCellMark(CellPoint(4, 4), radius, 1);
    EXPECT_EQ(Text(*map->MakeVisibilityMatrix({})), kSeenFromTheMiddle) << radius;
  }
  EXPECT_TRUE(Problems().empty());
}

TEST_F(MapVisibility, RadiusThatIsNoNumberAddsNothing) {
  auto map = MapOf(kNineByNine);
  map->AddCellMark(CellPoint(4, 4), std::nanf(""), 3);
  // An infinite radius marks nothing, whereas 1e30 covers the whole map. This differs from
  // IsVisible, where an infinite range is accepted.
  map->AddCellMark(CellPoint(1, 1), std::numeric_limits<float>::infinity(), 3);
  const Rows none(9, "000000000");
  EXPECT_EQ(Text(*map->MakeVisibilityMatrix({})), none);
}

using MapBadInput = BattleMapFixture;

// Cells outside the map get their defined answers from every query, without a log line.
TEST_F(MapBadInput, CellsOutsideTheMap) {
  auto map = MapOf({"#D", "C."});
  const RouteManager routes(map->MakePassabilityMatrix(1), CellPoint(1, 1));
  CellPoint stop(-7, -7);
  for (const CellPoint bad : {CellPoint(-1, 0), CellPoint(2, 0), CellPoint(0, 2), CellPoint(-1, -1),
                              CellPoint(32767, 32767), CellPoint(-32768, 5)}) {
    EXPECT_EQ(map->GetObstacleAt(bad), 4);
    EXPECT_FALSE(map->IsVisible(bad, CellPoint(1, 1), 1e9f, 9, &stop, false));
    EXPECT_FALSE(map->IsVisible(CellPoint(1, 1), bad, 1e9f, 9, nullptr, false));
    EXPECT_TRUE(map->TraceLine(bad, CellPoint(1, 1), 0).empty());
    EXPECT_TRUE(map->TraceLine(CellPoint(1, 1), bad, 0).empty());
    for (const int32_t type : {0, 1, 2}) {
      EXPECT_EQ(map->GetItemAt(bad, type, true), nullptr);
      EXPECT_EQ(map->GetItemAt(bad, type, false), nullptr);
    }
    EXPECT_TRUE(map->FindItemsAt(bad).empty());
    map->AddCellMark(bad, 4.0f, 2);
    EXPECT_TRUE(routes.BuildRoute(bad, true).empty());
    EXPECT_TRUE(routes.IsUnreachable(bad));
  }
  EXPECT_TRUE(map->GetCellMarks().empty());
  EXPECT_EQ(stop, CellPoint(-7, -7));
  EXPECT_TRUE(Problems().empty());
}

TEST_F(MapBadInput, ItemWithoutPrototype) {
  auto map = MapOf({"...", "..."});
  auto item = MakeIntrusive<MapItem>(CellPoint(1, 1), nullptr);
  // Compares the whole log, so construction with a null prototype must report state 0 exactly once
  // and still yield a usable item.
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Invalid MapItemState: 0"}));
  EXPECT_EQ(item->GetWidth(), 0);
  EXPECT_EQ(item->GetHeight(), 0);
  EXPECT_EQ(item->GetType(), -1);
  EXPECT_EQ(item->GetFootprint(), nullptr);
  EXPECT_EQ(item->GetStateByte(), 255);
  EXPECT_FALSE(item->BuildHint().has_value());
  EXPECT_EQ(item->IsChest(), 0);
  EXPECT_FALSE(item->IsBag());
  map->AddItem(item, 0);
  EXPECT_TRUE(log->HasLine("Invalid MapItemState: 255"));
  EXPECT_EQ(Obstacles(*map), (Rows{"000", "000"}));
  EXPECT_TRUE(map->FindItemsAt(CellPoint(1, 1)).empty());
  // The item reports type -1, but that means no type and is not searchable: a lookup for -1 finds
  // nothing.
  EXPECT_TRUE(map->FindItemsOfType(-1).empty());
  EXPECT_EQ(map->GetItemAt(CellPoint(1, 1), -1, true), nullptr);
  // A null item is ignored; the one entry counted next is the item without a prototype.
  map->AddItem(nullptr, 0);
  EXPECT_EQ(map->GetItems().size(), 1u);
}

TEST_F(MapBadInput, InvalidStatesChangeNothing) {
  auto map = MapOf({"D.", "B."});
  auto door = map->GetItems()[0];
  auto barrel = map->GetItems()[1];
  door->SetState(1, 0);
  // The state is kept as a byte, so the range check has to come before narrowing: -1 would turn
  // into 255 and 1000 into 232. The log must show the number as it was passed in.
  const struct {
    IntrusivePtr<MapItem> item;
    int32_t state;
  } cases[] = {{door, 2}, {door, -1}, {door, 255}, {barrel, 2}, {barrel, 1000}};
  for (const auto& c : cases) {
    const uint8_t before = c.item->GetStateByte();
    const Matrix<int>* footprint = c.item->GetFootprint();
    c.item->SetState(c.state, 0);
    EXPECT_TRUE(log->HasLine("Invalid MapItemState: " + std::to_string(c.state)));
    EXPECT_EQ(c.item->GetStateByte(), before);
    // Compares pointers: after a rejected state the item must still refer to the very same
    // footprint matrix.
    EXPECT_EQ(c.item->GetFootprint(), footprint);
  }
}

// Seeded random queries with cells anywhere in the int16 range and radii from outside: every answer
// stays within the map, and no matrix is ever read outside its bounds (which would log).
TEST_F(MapBadInput, RandomQueriesStayInBounds) {
  auto map = MapOf({"#..D.", ".B.n.", "..C.#", "b....", "...#."});
  SeededRandom random;
  // The fixed seed replays the same number sequence. Adding or dropping a Next() call shifts all
  // the queries after it.
  random.Seed(31337u);
  const auto anyCell = [&random] {
    // Half of the cells near the map, half anywhere.
    if (random.Next() % 2 == 0) {
      // Gives coordinates from -2 to 6, which straddle both edges of the 5 by 5 map.
      return CellPoint(static_cast<int16_t>(int32_t(random.Next() % 9) - 2),
                       static_cast<int16_t>(int32_t(random.Next() % 9) - 2));
    }
    return CellPoint(static_cast<int16_t>(random.Next()), static_cast<int16_t>(random.Next()));
  };
  const float radii[] = {0.0f,     1.5f,  7.0f,          -3.0f,
                         30000.0f, 1e38f, std::nanf(""), std::numeric_limits<float>::infinity()};
  // Built once from a matrix of its own, so the state changes made in the loop do not reach these
  // routes.
  const RouteManager routes(map->MakePassabilityMatrix(1), CellPoint(1, 2));
  CellPoint stop;
  for (int32_t i = 0; i < 3000; ++i) {
    const CellPoint a = anyCell();
    const CellPoint b = anyCell();
    const float radius = radii[random.Next() % std::size(radii)];
    const int32_t limit = int32_t(random.Next() % 7) - 2;
    // The answer is ignored here and in several calls below; what counts is that no unexpected
    // line is logged.
    map->IsVisible(a, b, radius, limit, random.Next() % 2 == 0 ? &stop : nullptr, random.Next() % 2 == 0);
    for (const CellPoint cell : map->TraceLine(a, b, limit)) EXPECT_TRUE(map->IsValidCell(cell));
    map->GetObstacleAt(a);
    map->FindItemsAt(a);
    map->GetItemAt(a, int32_t(random.Next() % 7) - 1, true);
    Map::FindItemsInRadius(map->GetItems(), a, radius);
    map->AddCellMark(a, random.Next() % 2 == 0 ? radius : -radius, static_cast<int16_t>(random.Next() % 4));
    // States from -1 to 3 are tried, so some are rejected and logged. SetDirty must follow, or
    // later queries would keep using the old obstacles.
    map->GetItems()[random.Next() % map->GetItems().size()]->SetState(int32_t(random.Next() % 5) - 1, 0);
    map->SetDirty();
    for (const CellPoint cell : routes.BuildRoute(a, random.Next() % 2 == 0))
      EXPECT_TRUE(map->IsValidCell(cell));
    routes.IsUnreachable(a);
    if (i % 100 == 0) {
      const std::vector<ViewZone> viewers = {{a, b, static_cast<int16_t>(random.Next())}};
      EXPECT_EQ(map->MakeVisibilityMatrix(viewers)->GetWidth(), 5);
      // Marks with a positive radius pile up, so they are cleared every 100 rounds, after the
      // matrix has been built with them.
      map->ClearCellMarks();
    }
  }
  for (const std::string& problem : Problems())
    EXPECT_EQ(problem.rfind("Invalid MapItemState: ", 0), 0u) << problem;
}

}  // namespace
}  // namespace qlx::test
