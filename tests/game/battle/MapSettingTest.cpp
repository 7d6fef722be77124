/*
 * Checks how a MapSetting is filled from XML and which values it takes when elements are missing
 * or unusable. Two tests look up sample settings by id through the fixture's Data(), and two build
 * a setting from a small document parsed in place. A failed ASSERT leaves the test, so pointers
 * and sizes are asserted before the lines that rely on them. The last test covers the mapping from
 * bird names to kind numbers that the enabled birds depend on.
 */
#include "game/battle/MapSetting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "game/battle/BirdKind.h"
#include "game/battle/FillGround.h"
#include "game/battle/FixedCompound.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/LevelBackground.h"
#include "game/battle/MapCompound.h"
#include "game/battle/RandomCompound.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapSettingTest = MapDataFixture;

TEST_F(MapSettingTest, SmallSampleFields) {
  IntrusivePtr<MapSetting> setting = Data().FindMapSetting(1);
  ASSERT_TRUE(setting);
  EXPECT_EQ(1, setting->id);
  EXPECT_EQ(20, setting->width);
  EXPECT_EQ(20, setting->height);
  EXPECT_EQ("test", setting->stuffPreset);
  // Independent of startCells: this one stays at (-1, -1) although the list below holds two cells.
  EXPECT_EQ(CellPoint(-1, -1), setting->startCell);
  EXPECT_EQ((std::vector<CellPoint>{CellPoint(2, 3), CellPoint(17, 16)}), setting->startCells);

  ASSERT_EQ(1u, setting->fillGrounds.size());
  const FillGround& road = *setting->fillGrounds.front();
  EXPECT_EQ(kGroundRoad, road.kind);
  EXPECT_EQ(0, road.x);
  EXPECT_EQ(9, road.y);
  EXPECT_EQ(20, road.w);
  EXPECT_EQ(2, road.h);

  ASSERT_TRUE(setting->background);
  EXPECT_EQ("/-object/levelgen/ground-concrete.xml", setting->background->groundNodePath);
  ASSERT_EQ(1u, setting->background->groundElements.size());
  EXPECT_EQ("/-object/levelgen/deco-stone.xml", setting->background->groundElements.front().nodePath);
  EXPECT_EQ(3, setting->background->groundElements.front().count);

  ASSERT_EQ(1u, setting->fixedCompounds.size());
  const FixedCompound& fixed = *setting->fixedCompounds.front();
  EXPECT_EQ(1.0f, fixed.chance);
  EXPECT_EQ(2, fixed.dispersion);
  EXPECT_EQ(CellPoint(-1, -1), fixed.cell);
  ASSERT_EQ(1u, fixed.groundCompounds.size());
  // Compares addresses, so the setting has to share the object that the lookup by name returns; an
  // equal copy would fail.
  EXPECT_EQ(Data().FindGroundCompound("crossing").get(), fixed.groundCompounds.front().get());
  ASSERT_EQ(1u, fixed.compounds.size());
  EXPECT_EQ(Data().FindCompound("camp").get(), fixed.compounds.front().get());

  ASSERT_EQ(3u, setting->randomCompounds.size());
  for (int32_t i = 0; i < 3; ++i) {
    const RandomCompound& entry = *setting->randomCompounds[size_t(i)];
    // Importance has to match the position in the list, which also pins the order of the three
    // entries.
    EXPECT_EQ(i, entry.importance);
    EXPECT_EQ(3, entry.maxcount);
    EXPECT_EQ(0.75f, entry.chance);
    ASSERT_EQ(2u, entry.compounds.size());
    EXPECT_EQ(Data().FindCompound("house").get(), entry.compounds[0].get());
    EXPECT_EQ(Data().FindCompound("crates").get(), entry.compounds[1].get());
  }

  EXPECT_EQ((std::set<int32_t>{0, 1}), setting->enabledBirds);

  ASSERT_TRUE(setting->scriptElement);
  // The kept element is detached: it has no parent to climb to, so code that uses it cannot reach
  // the rest of the document.
  EXPECT_EQ(nullptr, setting->scriptElement->GetParent());
  ASSERT_TRUE(setting->scriptElement->FindChild("name"));
  EXPECT_EQ("test", setting->scriptElement->FindChild("name")->GetText());
  ASSERT_TRUE(setting->scriptElement->FindChild("bind"));
  EXPECT_EQ("9", setting->scriptElement->FindChild("bind")->FindChild("y")->GetText());
  ASSERT_TRUE(setting->soundSurroundElement);
  IntrusivePtr<XMLElement> item = setting->soundSurroundElement->FindChild("item");
  ASSERT_TRUE(item);
  EXPECT_EQ("/sound/ambient/wind.ogg", item->FindChild("sound")->GetText());
  EXPECT_EQ("20000", item->FindChild("period")->GetText());
}

TEST_F(MapSettingTest, WallSampleAndDefaults) {
  IntrusivePtr<MapSetting> setting = Data().FindMapSetting(2);
  ASSERT_TRUE(setting);
  EXPECT_EQ(40, setting->width);
  EXPECT_EQ(40, setting->height);
  EXPECT_EQ("", setting->stuffPreset);
  EXPECT_TRUE(setting->startCells.empty());
  // Optional parts can be null, so callers must test them before dereferencing.
  EXPECT_FALSE(setting->background);
  EXPECT_FALSE(setting->scriptElement);
  EXPECT_FALSE(setting->soundSurroundElement);
  EXPECT_TRUE(setting->enabledBirds.empty());
  ASSERT_EQ(1u, setting->randomCompounds.size());
  EXPECT_EQ(1, setting->randomCompounds.front()->maxcount);
  EXPECT_EQ(1.0f, setting->randomCompounds.front()->chance);
  EXPECT_EQ(0, setting->randomCompounds.front()->importance);
}

TEST_F(MapSettingTest, KeptElementsOutliveTheirDocument) {
  // Declared outside the inner block so that the setting is still alive after the document handle
  // is released at the closing brace.
  IntrusivePtr<MapSetting> setting;
  {
    IntrusivePtr<XMLElement> document =
        ParseDocument("<mapsetting><id>5</id><script a=\"1\"><name>s</name>text</script></mapsetting>");
    setting = MakeIntrusive<MapSetting>(document.get());
    // Alters the source after construction. The setting must still report "1", which shows that it
    // holds its own copy of the script element.
    document->GetChildren().front().element->FindChild("script")->SetAttribute("a", "changed");
  }
  ASSERT_TRUE(setting->scriptElement);
  EXPECT_EQ("1", setting->scriptElement->GetAttribute("a"));
  // An element's text leaves out the text of its children: the nested "s" is not part of it.
  EXPECT_EQ("text", setting->scriptElement->GetText());
  EXPECT_EQ("s", setting->scriptElement->FindChild("name")->GetText());
  EXPECT_TRUE(setting->IsValid());
  // The default size.
  EXPECT_EQ(50, setting->width);
  EXPECT_EQ(50, setting->height);
}

TEST_F(MapSettingTest, StartCellsAndBirds) {
  // Of the four start positions just (4, 0) survives. The others have a negative x, no y, and a y
  // of 40000, which is beyond the int16 maximum of 32767.
  IntrusivePtr<XMLElement> document = ParseDocument(
      "<mapsetting><id>3</id>"
      "<startposition><x>4</x><y>0</y></startposition>"
      "<startposition><x>-1</x><y>5</y></startposition>"
      "<startposition><x>5</x></startposition>"
      "<startposition><x>1</x><y>40000</y></startposition>"
      "<startpositionx>7</startpositionx><startpositiony>-1</startpositiony>"
      "<enablebird>owl</enablebird><enablebird>dragon</enablebird><enablebird>gull</enablebird>"
      "<enablebird>owl</enablebird><enablebird>Owl</enablebird></mapsetting>");
  MapSetting setting(document.get());
  EXPECT_EQ(std::vector<CellPoint>{CellPoint(4, 0)}, setting.startCells);
  // The single start cell is not filtered like the list: its y of -1 is kept.
  EXPECT_EQ(CellPoint(7, -1), setting.startCell);
  // Gull is 2 and owl is 5. The unknown "dragon" and the capitalised "Owl" are skipped without a
  // log line, and the second "owl" collapses in the set.
  EXPECT_EQ((std::set<int32_t>{2, 5}), setting.enabledBirds);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(MapSettingTest, BirdKindNames) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"parrot", 0}, {"raven", 1}, {"gull", 2}, {"eagle", 3}, {"firefly", 4},
      {"owl", 5},    {"Owl", -1},  {"", -1},    {"owls", -1},
  };
  // Names match whole and case-sensitively; anything else, the empty string included, gives -1.
  for (const auto& [name, kind] : cases) EXPECT_EQ(kind, BirdKindFromName(name)) << name;
  EXPECT_EQ(6u, BirdKindNames.size());
}

}  // namespace
}  // namespace qlx::test
