/*
 * Checks that AddItemsToMap puts a list of items on an empty map and appends a record for those
 * that can change. Four items go in, and the map must hold the same list and be dirty. The records
 * are then compared field by field with a table.
 */
#include "game/battle/AddItemsToMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using AddItemsToMapTest = MapDataFixture;

TEST_F(AddItemsToMapTest, EveryItemJoinsTheMapAndMovableOnesGetARecord) {
  auto map = MakeIntrusive<Map>(10, 10);
  map->GetGround().Fill(0);
  std::vector<IntrusivePtr<MapItem>> items;
  // The x of each item is the list size before the push, so the four stand at (0,3) to (3,3).
  for (const char* name : {"wall-1x1", "door", "container-chest", "barrel"})
    items.push_back(MakeIntrusive<MapItem>(CellPoint(static_cast<int16_t>(items.size()), 3),
                                           Data().FindObjectProto(name)));
  items[1]->SetState(1, 0);
  // A record already in the list must stay first, so the new ones are read from index 1.
  std::vector<IntrusivePtr<MapDynamicObject>> out = {
      MakeIntrusive<MapDynamicObject>(4, 0, CellPoint(9, 9), 77)};

  AddItemsToMap(*map, items, out);

  EXPECT_EQ(items, map->GetItems());
  EXPECT_TRUE(map->IsDirty());
  struct Expected {
    int32_t kind;
    int16_t x;
    int8_t state;
  };
  // Door, chest and barrel in item order; the wall gets no record.
  const std::vector<Expected> expected = {{1, 1, 1}, {2, 2, 0}, {5, 3, 0}};
  ASSERT_EQ(1u + expected.size(), out.size());
  EXPECT_EQ(77, out[0]->id);
  for (size_t i = 0; i < expected.size(); ++i) {
    const MapDynamicObject& record = *out[i + 1];
    EXPECT_EQ(expected[i].kind, record.kind) << i;
    EXPECT_EQ(CellPoint(expected[i].x, 3), record.cell) << i;
    EXPECT_EQ(expected[i].state, record.state) << i;
    EXPECT_EQ(0, record.id) << i;
    EXPECT_EQ(0.0f, record.viewRadius) << i;
    EXPECT_EQ(0, record.team) << i;
    EXPECT_EQ(1, record.viewPower) << i;
    EXPECT_EQ(1, record.detectLevel) << i;
    EXPECT_EQ(0, record.value) << i;
    EXPECT_EQ(0, record.direction) << i;
  }
}

}  // namespace
}  // namespace qlx::test
