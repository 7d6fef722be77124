/*
 * Generates maps from known settings, seeds and options and compares their text dumps with stored
 * ones. The fixture finds a setting by name and reads the matching golden text; the dump is then
 * compared whole, or without its header where only the map matters. Further tests check that seed,
 * options and entry order influence the result, and that the generator's final state is kept in
 * the map. Any change to the number or order of random draws can therefore show up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapSetting.h"
#include "game/battle/RandomCompound.h"
#include "game/battle/SeededRandom.h"
#include "tests/game/battle/MapDataFixture.h"
#include "tools/mapgen_dump/GoldenMapCases.h"
#include "tools/mapgen_dump/MapDump.h"

namespace qlx::test {
namespace {

// The checked-in dumps of the sample and scaled settings, regenerated from the sample data.
class GoldenMapDumpTest : public MapDataFixture {
 protected:
  static IntrusivePtr<MapSetting> Setting(const std::string& name) {
    return FindGoldenSetting(name, kScaledSettingFolder);
  }
  static std::string Golden(const GoldenMapCase& golden) {
    return ReadTextFile(std::string(kGoldenMapFolder) + "/" + GoldenFileName(golden));
  }
  // The dump without its first line (the one that names the options).
  static std::string Body(const std::string& dump) { return dump.substr(dump.find('\n') + 1); }
};

TEST_F(GoldenMapDumpTest, EveryGoldenFileIsRegeneratedByteForByte) {
  const std::vector<GoldenMapCase> cases = GoldenMapCases();
  // The fixed count keeps a lost case from passing unnoticed; it has to be changed together with
  // the case list.
  EXPECT_EQ(43u, cases.size());
  for (const GoldenMapCase& golden : cases) {
    const IntrusivePtr<MapSetting> setting = Setting(golden.setting);
    ASSERT_TRUE(setting) << golden.setting;
    const std::string expected = Golden(golden);
    ASSERT_FALSE(expected.empty()) << GoldenFileName(golden);
    const std::string first = DumpGeneratedMap(*setting, golden.seed, golden.options);
    EXPECT_EQ("", FirstDifference(expected, first)) << GoldenFileName(golden);
    // The second dump uses the same setting object, so it also fails if generating a map leaves
    // something behind in the setting that alters the next one.
    EXPECT_EQ(first, DumpGeneratedMap(*setting, golden.seed, golden.options)) << GoldenFileName(golden);
  }
}

TEST_F(GoldenMapDumpTest, GoldenInputsLoadWithoutAWarning) {
  for (const GoldenSampleSetting& sample : GoldenSampleSettings())
    EXPECT_TRUE(Setting(sample.name)) << sample.name;
  for (const std::string& name : ScaledSettingNames()) EXPECT_TRUE(Setting(name)) << name;
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(GoldenMapDumpTest, SeedsGiveDifferentMaps) {
  for (const GoldenSampleSetting& sample : GoldenSampleSettings()) {
    const IntrusivePtr<MapSetting> setting = Setting(sample.name);
    ASSERT_TRUE(setting);
    EXPECT_NE(Body(DumpGeneratedMap(*setting, 1, 0x00C0)), Body(DumpGeneratedMap(*setting, 2, 0x00C0)))
        << sample.name;
  }
}

TEST_F(GoldenMapDumpTest, OptionsMatterOnlyWhereImportantEntriesExist) {
  const IntrusivePtr<MapSetting> wall = Setting("test-wall");
  const IntrusivePtr<MapSetting> small = Setting("test-small");
  ASSERT_TRUE(wall && small);
  // The header names the options and would differ by itself, so only the bodies are compared. For
  // this setting both option values must give the same map; for the next one they must not.
  EXPECT_EQ(Body(DumpGeneratedMap(*wall, 1, 0x0000)), Body(DumpGeneratedMap(*wall, 1, 0x00C0)));
  EXPECT_NE(Body(DumpGeneratedMap(*small, 1, 0x0000)), Body(DumpGeneratedMap(*small, 1, 0x00C0)));
}

TEST_F(GoldenMapDumpTest, SwappingTwoRandomEntriesChangesTheMap) {
  const IntrusivePtr<MapSetting> swapped = ReadSettingFile("data/prototype/-mapsetting/test-small.xml");
  ASSERT_TRUE(swapped);
  // Guards the two indexes used by the swap.
  ASSERT_GE(swapped->randomCompounds.size(), 2u);
  std::swap(swapped->randomCompounds[0], swapped->randomCompounds[1]);
  const std::string original = DumpGeneratedMap(*Setting("test-small"), 1, 0x00C0);
  const std::string changed = DumpGeneratedMap(*swapped, 1, 0x00C0);
  // Only the text from the first "check " on is compared, so a difference earlier in the dump
  // cannot satisfy the test. Both dumps must contain that word, because substr throws when find
  // returns npos.
  EXPECT_NE(original.substr(original.find("check ")), changed.substr(changed.find("check ")));
}

TEST_F(GoldenMapDumpTest, EveryMapEndsWithItsFinalStateAndFlags) {
  for (const GoldenMapCase& golden : GoldenMapCases()) {
    const IntrusivePtr<MapSetting> setting = Setting(golden.setting);
    ASSERT_TRUE(setting) << golden.setting;
    SeededRandom random;
    random.Seed(golden.seed);
    std::vector<IntrusivePtr<MapDynamicObject>> objects;
    const IntrusivePtr<Map> map = setting->Generate(random, objects, golden.options);
    // The check value must equal the generator's state after Generate has returned, so no draw may
    // follow the point where it is taken.
    EXPECT_EQ(random.GetState(), map->GetCheckValue()) << GoldenFileName(golden);
    EXPECT_FALSE(map->GetBlockerFlag()) << GoldenFileName(golden);
    EXPECT_TRUE(map->IsDirty()) << GoldenFileName(golden);
  }
}

TEST(MapDump, FirstDifferenceNamesTheLine) {
  EXPECT_EQ("", FirstDifference("a\nb\n", "a\nb\n"));
  // Lines count from 1, and the expected text is the first argument. A text that ends early is
  // reported with a marker in place of the absent line.
  EXPECT_EQ("line 2: expected \"b\", got \"c\"", FirstDifference("a\nb\n", "a\nc\n"));
  EXPECT_EQ("line 2: expected \"b\", got \"<end of text>\"", FirstDifference("a\nb\n", "a\n"));
}

}  // namespace
}  // namespace qlx::test
