/*
 * Loads the sample battle data through the fixture's repository and reads back both the objects
 * and the log. The log lines serve as evidence: their order shows the load order, their number
 * shows how often something was loaded, and an emptied log that stays empty shows that nothing was
 * loaded again. Lookups of unknown names are covered too, since settings and prototypes answer
 * these differently from compounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/GroundCompound.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/RandomCompound.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapDataRepositoryTest = MapDataFixture;

// An absent text gives texts.size(), which is above the index of any line present, so a missing
// line fails an EXPECT_LT on its left side.
size_t IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  return size_t(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

TEST_F(MapDataRepositoryTest, PreloadReadsTheSampleSetWithoutWarnings) {
  Data().Preload();
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  const std::vector<std::string> texts = log->Texts();
  const size_t protos = IndexOf(texts, "Map object prototypes loaded: 16");
  const size_t small = IndexOf(texts, "MapSetting loaded. Name: test-small.xml, ID: 1");
  const size_t wall = IndexOf(texts, "MapSetting loaded. Name: test-wall.xml, ID: 2");
  const size_t tutorial = IndexOf(texts, "MapSetting loaded. Name: test-tutorial.xml, ID: 3");
  const size_t birds = IndexOf(texts, "MapSetting loaded. Name: test-birds.xml, ID: 5");
  // Birds stands last in the chain of strict orders below. Once its index is known to be in range,
  // the smaller indexes before it must be real lines as well.
  ASSERT_LT(birds, texts.size());
  EXPECT_LT(protos, small);
  EXPECT_LT(small, wall);
  EXPECT_LT(wall, tutorial);
  const size_t battle = IndexOf(texts, "MapSetting loaded. Name: test-battle.xml, ID: 4");
  EXPECT_LT(tutorial, battle);
  EXPECT_LT(battle, birds);
  for (const char* name : {"house", "crates", "camp", "wall", "gate", "chest"})
    EXPECT_EQ(1u, log->CountLines(std::string("Loaded map compound: ") + name)) << name;
  EXPECT_EQ(1u, log->CountLines("Loaded map groundcompound: crossing"));
  EXPECT_EQ(5u, Data().GetMapSettings().size());
  EXPECT_EQ(6u, Data().GetCompounds().size());
  EXPECT_EQ(1u, Data().GetGroundCompounds().size());

  // With the log emptied, neither a second Preload nor a lookup of a loaded setting may write a
  // line.
  log->lines.clear();
  Data().Preload();
  EXPECT_TRUE(Data().FindMapSetting(2));
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(MapDataRepositoryTest, Lookups) {
  EXPECT_FALSE(Data().FindMapSetting(99));
  EXPECT_TRUE(log->HasLine("MapSetting not found. ID: 99"));
  EXPECT_FALSE(Data().FindObjectProto("nope"));
  EXPECT_TRUE(log->HasLine("Object prototype not found: nope"));

  log->lines.clear();
  IntrusivePtr<MapCompound> missing = Data().FindCompound("missing");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->groups.empty());
  EXPECT_TRUE(missing->tiles.empty());
  EXPECT_EQ(0, missing->maxSegmentCount);
  EXPECT_EQ(missing.get(), Data().FindCompound("missing").get());
  EXPECT_EQ(1u, log->CountLines("Loaded map compound: missing"));

  IntrusivePtr<GroundCompound> ground = Data().FindGroundCompound("missing");
  ASSERT_TRUE(ground);
  EXPECT_TRUE(ground->groups.empty());
  EXPECT_EQ(-1, ground->replacementKind);
  EXPECT_EQ(ground.get(), Data().FindGroundCompound("missing").get());
  EXPECT_EQ(1u, log->CountLines("Loaded map groundcompound: missing"));
  // Settings look their compounds up in the same maps.
  EXPECT_EQ(Data().FindCompound("house").get(),
            Data().FindMapSetting(1)->randomCompounds.front()->compounds.front().get());
}

}  // namespace
}  // namespace qlx::test
