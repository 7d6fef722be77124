/*
 * Reads map settings and compounds from broken files and checks three outcomes: the whole file is
 * dropped, one entry is dropped, or a value is kept or cut to a limit. Loading a setting also
 * resolves the compounds it names, so one call to FindMapSetting produces log lines of several
 * readers, and the counts rely on a log that holds nothing from earlier calls. The compound tests
 * look up single entries directly. Failed compounds come back as empty objects, while a failed
 * setting comes back as null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "game/battle/FillGround.h"
#include "game/battle/FixedCompound.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/GroundKind.h"
#include "game/battle/LevelBackground.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/RandomCompound.h"
#include "tests/game/battle/MapDataFixture.h"

namespace qlx::test {
namespace {

using MapDataRepositoryBadSettings = MapDataFixture;
using MapDataRepositoryBadCompounds = MapDataFixture;

// Prefix of the paths in the log lines; the file name is appended to it.
const std::string kSettings = "tests/game/battle/fixtures/settings-bad/prototype/-mapsetting/";

TEST_F(MapDataRepositoryBadSettings, EachBrokenFileIsSkippedWithItsLine) {
  UseFixture("settings-bad");
  Data().Preload();
  // Only the good setting is stored.
  ASSERT_EQ(1u, Data().GetMapSettings().size());
  EXPECT_EQ(1u, log->CountLines("MapSetting loaded. Name: good.xml, ID: 20"));

  // The wrong root, the truncated file and the missing one.
  EXPECT_EQ(3u, log->CountLines("Invalid map setting found"));
  EXPECT_FALSE(LinesWith("truncated.xml").empty());
  for (const char* name : {"wrong-root.xml", "truncated.xml", "no-id.xml", "../x", "a/b", "", "size-zero.xml",
                           "size-big.xml", "size-negative.xml", "missing.xml"}) {
    // The empty name makes this line a prefix of the others, so a count of one needs CountLines to
    // compare whole lines.
    EXPECT_EQ(1u, log->CountLines("Cannot load MapSettings: " + kSettings + name)) << name;
  }
  // Sides have to be from 1 to 254; 0, 300 and -5 each fail, and the setting is dropped rather
  // than cut to size.
  EXPECT_TRUE(log->HasLine("MapSetting::MapSetting: invalid map size: 0\u00d750"));
  EXPECT_TRUE(log->HasLine("MapSetting::MapSetting: invalid map size: 300\u00d750"));
  EXPECT_TRUE(log->HasLine("MapSetting::MapSetting: invalid map size: -5\u00d750"));
  // A name with a path in it is never looked up.
  EXPECT_TRUE(LinesWith("not found: data").empty());
  // Names with a path must be refused before the resource loader sees them, so its lines may not
  // contain them.
  for (const auto& line : LinesWith("Resource_Load")) {
    EXPECT_EQ(std::string::npos, line.find("../x")) << line;
    EXPECT_EQ(std::string::npos, line.find("a/b")) << line;
  }
  // Dropped settings are not found.
  for (uint16_t id : {3, 4, 10, 11, 12}) {
    EXPECT_FALSE(Data().FindMapSetting(id)) << id;
    EXPECT_TRUE(log->HasLine("MapSetting not found. ID: " + std::to_string(id)));
  }
}

TEST_F(MapDataRepositoryBadSettings, GoodFileWithBadEntries) {
  UseFixture("settings-bad");
  IntrusivePtr<MapSetting> setting = Data().FindMapSetting(20);
  ASSERT_TRUE(setting);
  // Repeated scalars: the last wins; "-1" and "65535" read as -1.
  EXPECT_EQ(30, setting->width);
  // 254 is the largest side still accepted.
  EXPECT_EQ(254, setting->height);
  EXPECT_EQ(CellPoint(-1, -1), setting->startCell);
  EXPECT_EQ(std::vector<CellPoint>{CellPoint(3, 4)}, setting->startCells);

  ASSERT_TRUE(setting->background);
  EXPECT_EQ("", setting->background->groundNodePath);
  // The two empty ground elements are skipped and the remaining one keeps its place in the list.
  EXPECT_EQ(2u, log->CountLines("Empty ground element found"));
  ASSERT_EQ(1u, setting->background->groundElements.size());
  EXPECT_EQ(65535, setting->background->groundElements.front().count);

  EXPECT_TRUE(log->HasLine("MapSetting::MapSetting: unknown fillground kind: lava"));
  // "road" is a known kind but "Road" is not: the names are case-sensitive.
  EXPECT_TRUE(log->HasLine("MapSetting::MapSetting: unknown fillground kind: Road"));
  ASSERT_EQ(1u, setting->fillGrounds.size());
  const FillGround& wall = *setting->fillGrounds.front();
  EXPECT_EQ(kGroundWall, wall.kind);
  // The rectangle is stored as read, with negative values and the largest 16-bit height, so code
  // that fills it cannot take it to lie inside the map.
  EXPECT_EQ(-3, wall.x);
  EXPECT_EQ(-5, wall.w);
  EXPECT_EQ(32767, wall.h);

  EXPECT_EQ(1u, log->CountLines("Invalid FixedCompound"));
  ASSERT_EQ(2u, setting->fixedCompounds.size());
  EXPECT_EQ(-1, setting->fixedCompounds[0]->dispersion);
  EXPECT_TRUE(setting->fixedCompounds[0]->compounds.empty());
  EXPECT_TRUE(setting->fixedCompounds[0]->groundCompounds.front()->groups.empty());
  EXPECT_TRUE(log->HasLine("Invalid map ground compound found"));
  EXPECT_TRUE(log->HasLine("MapDataRepository::FindGroundCompound: invalid name: ../g"));
  // Comparing pointers shows that an invalid name gives one shared empty compound and not a new
  // one at each lookup.
  EXPECT_EQ(Data().FindGroundCompound("../g").get(),
            setting->fixedCompounds[1]->groundCompounds.front().get());

  for (const char* name : {"../x", "a/b", "", ".hidden", "back\\slash"}) {
    // Counted before the lookup further down, so the single line comes from loading the setting.
    EXPECT_EQ(1u, log->CountLines(std::string("MapDataRepository::FindCompound: invalid name: ") + name))
        << name;
    EXPECT_EQ(0u, log->CountLines(std::string("Loaded map compound: ") + name)) << name;
    IntrusivePtr<MapCompound> empty = Data().FindCompound(name);
    // An invalid name gives an empty compound and not null, so a setting that holds one can be
    // used without a null check.
    ASSERT_TRUE(empty) << name;
    EXPECT_TRUE(empty->groups.empty() && empty->tiles.empty()) << name;
  }

  // Entries: "../x"; four invalid names; "broken" and "truncated"; "odd" with maxcount -4. Chance 0 and no
  // name are dropped silently.
  ASSERT_EQ(4u, setting->randomCompounds.size());
  EXPECT_EQ(4u, setting->randomCompounds[1]->compounds.size());
  // Only the upper end is limited: 1000000000 becomes 65535, while the -4 of the next entry is
  // kept, so users have to expect negative counts.
  EXPECT_EQ(65535, setting->randomCompounds[2]->maxcount);
  EXPECT_TRUE(log->HasLine("RandomCompound::RandomCompound: maxcount too large: 1000000000, using 65535"));
  EXPECT_EQ(-4, setting->randomCompounds[3]->maxcount);
  EXPECT_EQ(-1, setting->randomCompounds[3]->importance);
  EXPECT_TRUE(log->HasLine("Invalid map compound found."));
  // Broken files leave their entry in the list with an empty compound, so the number of entries
  // does not tell how many can place something.
  EXPECT_TRUE(setting->randomCompounds[2]->compounds[0]->groups.empty());
  EXPECT_TRUE(setting->randomCompounds[2]->compounds[1]->groups.empty());
}

TEST_F(MapDataRepositoryBadSettings, MissingFileListRetriesAtALaterLookup) {
  UseFixture("does-not-exist");
  EXPECT_FALSE(Data().FindMapSetting(1));
  const std::string list = "tests/game/battle/fixtures/does-not-exist/prototype/-mapsetting/filelist.xml";
  EXPECT_EQ(1u, log->CountLines("Unable to load resource list from file: " + list));
  EXPECT_TRUE(log->HasLine("MapSetting not found. ID: 1"));
  EXPECT_FALSE(Data().FindMapSetting(1));
  // The failure is not remembered: each lookup tries the list again, which makes two lines after
  // two lookups.
  EXPECT_EQ(2u, log->CountLines("Unable to load resource list from file: " + list));
}

TEST_F(MapDataRepositoryBadSettings, WrongRootsInline) {
  // The document is released at the end of this declaration, so the setting must not keep a bare
  // pointer into it.
  MapSetting setting(ParseDocument("<map><id>5</id></map>").get());
  // The id is present, but nothing below a wrong root is read.
  EXPECT_EQ(0, setting.id);
  EXPECT_FALSE(setting.IsValid());
  EXPECT_TRUE(log->HasLine("Invalid map setting found"));
  // Null is what a failed parse gives, so the constructor has to accept it.
  MapSetting none(nullptr);
  EXPECT_FALSE(none.IsValid());
  MapCompound compound(ParseDocument("<mapgroundcompound/>").get());
  EXPECT_TRUE(log->HasLine("Invalid map compound found."));
  GroundCompound ground(ParseDocument("<mapcompound/>").get());
  EXPECT_TRUE(log->HasLine("Invalid map ground compound found"));
  // The defaults are 1, not 0, when nothing could be read.
  EXPECT_EQ(1, ground.thickness);
  EXPECT_EQ(1, ground.length);
}

TEST_F(MapDataRepositoryBadCompounds, OddCompound) {
  UseFixture("settings-bad");
  IntrusivePtr<MapCompound> odd = Data().FindCompound("odd");
  // The unknown name is skipped and the valid one beside it is kept.
  EXPECT_TRUE(log->HasLine("Unknown MapObject: x"));
  ASSERT_EQ(1u, odd->avoidObjects.size());
  EXPECT_EQ("crate", odd->avoidObjects.front()->GetName());
  // The tile without candidates is dropped; the absent names are logged as not found.
  ASSERT_EQ(2u, odd->tiles.size());
  EXPECT_TRUE(log->HasLine("MapCompound::MapCompound: invalid tile step: -1"));
  EXPECT_TRUE(log->HasLine("MapCompound::MapCompound: invalid tile step: -32768"));
  // Steps of -1 and -32768 are replaced by 3, because a step divides the tile into stops and has
  // to be positive.
  EXPECT_EQ(3, odd->tiles[0].sx);
  EXPECT_EQ(3, odd->tiles[0].sy);
  EXPECT_EQ(3, odd->tiles[1].sx);
  // Absent names are left out of the candidates; the tile stays as long as one is found.
  EXPECT_EQ(2u, odd->tiles[1].candidates.size());
  EXPECT_TRUE(log->HasLine("Object prototype not found: nope"));
  EXPECT_TRUE(log->HasLine("Object prototype not found: "));
  EXPECT_EQ(-1, odd->replacementGround);
  // Not a number is unequal even to itself, so EXPECT_EQ cannot check it. Comparisons such as
  // less-than with this distance are false too.
  EXPECT_TRUE(std::isnan(odd->avoidDistance));
  EXPECT_EQ(1, odd->interception);
}

TEST_F(MapDataRepositoryBadCompounds, OddGroundCompound) {
  UseFixture("settings-bad");
  IntrusivePtr<GroundCompound> odd = Data().FindGroundCompound("oddground");
  EXPECT_TRUE(log->HasLine("GroundCompound::GroundCompound: invalid fill_direction: 7"));
  EXPECT_TRUE(log->HasLine("GroundCompound::GroundCompound: invalid fill_direction: -1"));
  // Directions index four flags. 7 and -1 lie outside and are dropped before they are used as an
  // index, which leaves only direction 2.
  EXPECT_EQ((std::array<uint8_t, 4>{0, 0, 1, 0}), odd->directions);
  EXPECT_EQ(GroundCompound::kMaxThickness, odd->thickness);
  EXPECT_TRUE(log->HasLine("GroundCompound::GroundCompound: fill_thickness too large: 1000000000"));
  // Thickness is cut to its maximum, but a negative length is kept as read.
  EXPECT_EQ(-3, odd->length);
  EXPECT_TRUE(odd->groups.empty());
  // An empty visual element still gives a node.
  EXPECT_TRUE(odd->visual);
}

}  // namespace
}  // namespace qlx::test
