/*
 * Exercises the prototype repository, a singleton that loads each family of game data on demand
 * and reports progress and problems through the log. A test picks a data tree, triggers a load
 * through a lookup or an explicit call, then checks both the returned objects and the recorded log
 * lines. The tree must be chosen before the first lookup, because a family that has been filled is
 * not read again. Tests without a chosen tree run on the sample data.
 */
#include "game/model/PrototypeRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/Ability.h"
#include "game/model/ClanMedalProto.h"
#include "game/model/PercProto.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/TrapProto.h"
#include "game/model/WeaponProto.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// Gives each test a recording log and access to the shared repository. Several tests expect empty
// maps at their start, so they depend on the singleton holding no data from earlier work.
class PrototypeRepositoryTest : public testing::Test {
 protected:
  // The tree name is joined to the fixture root without a trailing slash. "perks" therefore shows
  // up in messages as tests/game/model/fixtures/perks/ followed by the file.
  void UseFixture(const std::string& tree) {
    repository.SetBaseFolderForTest(std::string(test::kFixtures) + "/" + tree);
  }
  // Keeps the summary lines that a load writes, one per family, so their number tells how many
  // loads took place.
  std::vector<std::string> LoadLines() const { return test::LinesWith(*log, "* "); }

  // Declared before the repository reference because members are initialised in declaration order:
  // the log is attached before Instance() runs.
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  PrototypeRepository& repository = PrototypeRepository::Instance();
};

TEST_F(PrototypeRepositoryTest, LoadAllOnTheSampleData) {
  repository.LoadAll();
  // The expected summary takes its number from the map, which checks that log and map agree. The
  // fixed total of 40 is checked separately below.
  const size_t count = repository.GetStuffMap().size();
  EXPECT_EQ((std::vector<std::string>{"* Perks loaded: 15", "* Perks loaded: 2", "* Abilities loaded: 17",
                                      "* Clan Awards loaded: 6",
                                      "* Stuff prototypes loaded: " + std::to_string(count)}),
            LoadLines());
  EXPECT_TRUE(test::Problems(*log).empty()) << test::Problems(*log).front();
  EXPECT_EQ(40u, count);
  // Every kind but the implant is present, and the trap found its weapon.
  for (int32_t kind : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10})
    EXPECT_FALSE(repository.ListIdsOfKind(kind).empty()) << kind;
  auto trap = StaticPointerCast<TrapProto>(repository.FindStuff(60201));
  ASSERT_TRUE(trap);
  ASSERT_TRUE(trap->weapon);
  EXPECT_EQ(60001, trap->weapon->id);
  EXPECT_EQ("/-object/trap/placed-mine.xml", trap->placedVisual);
  // A trap without a weapon is legal: this one has none, yet the load above logged no problem.
  auto sensor = StaticPointerCast<TrapProto>(repository.FindStuff(60202));
  ASSERT_TRUE(sensor);
  EXPECT_FALSE(sensor->weapon);
  for (int32_t type = 0; type <= 10; ++type)
    EXPECT_FALSE(repository.ListWeaponIdsOfType(type).empty()) << type;

  // The first load's lines must be cleared, or they would hide whether the second LoadAll read
  // anything. No new summary lines means that filled families are skipped.
  log->lines.clear();
  repository.LoadAll();
  EXPECT_TRUE(LoadLines().empty());
}

TEST_F(PrototypeRepositoryTest, EverySamplePerkPictureIsASampleIcon) {
  repository.LoadAll();
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  const PrototypeRepository::PerkMap* perks = repository.GetPerkMap(0);
  ASSERT_NE(nullptr, perks);
  // Counts the perks that name an icon. Without the final count the test would also pass if every
  // icon were empty and the loop checked nothing.
  size_t pictured = 0;
  for (const auto& [id, perk] : *perks) {
    if (perk->icon.empty()) continue;
    ++pictured;
    EXPECT_TRUE(IconManager::Instance().FindIcon(WideToUtf8(perk->icon))) << id;
    // The small picture of unit hints and lists.
    EXPECT_TRUE(IconManager::Instance().FindIcon(WideToUtf8(perk->icon) + "_s")) << id;
  }
  // 1, the marksman chain 20 to 22, the quick-draw chain 12, 41, 501 and 40.
  EXPECT_EQ(8u, pictured);
}

TEST_F(PrototypeRepositoryTest, EverySampleItemHasAPicture) {
  repository.LoadAll();
  // Fixes the number of items first, since the loop below would pass on an empty map.
  ASSERT_EQ(40u, repository.GetStuffMap().size());
  for (const auto& [id, proto] : repository.GetStuffMap()) {
    ASSERT_TRUE(proto->visual) << id;
    EXPECT_GE(proto->visual->GetVisualProperties()->width, 16.0f) << id;
    EXPECT_GE(proto->visual->GetVisualProperties()->height, 4.0f) << id;
  }
}

// Id 0 means "no item" here: the lookup returns null before any loading, unlike an unknown nonzero
// id, which loads the family and warns.
TEST_F(PrototypeRepositoryTest, FindStuffZeroNeitherLoadsNorLogs) {
  EXPECT_FALSE(repository.FindStuff(0));
  EXPECT_TRUE(repository.GetStuffMap().empty());
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(PrototypeRepositoryTest, UnknownIdWarnsOnEveryCall) {
  EXPECT_FALSE(repository.FindStuff(4242));
  EXPECT_FALSE(repository.FindStuff(4242));
  EXPECT_EQ(2u, log->CountLines("Stuff not found. id: 4242"));
  // Two failed lookups share one load, and only the stuff family is read; perks, abilities and
  // awards would add summary lines of their own.
  EXPECT_EQ(1u, LoadLines().size());
}

// Two files define id 50001. The later definition replaces the earlier one in the map, so the
// summary reports 1 and the kind is 10.
TEST_F(PrototypeRepositoryTest, LaterFileWins) {
  UseFixture("both");
  auto proto = repository.FindStuff(50001);
  ASSERT_TRUE(proto);
  EXPECT_EQ(10, proto->GetKind());
  EXPECT_EQ(1u, log->CountLines("* Stuff prototypes loaded: 1"));
}

// These queries look only at what is already in memory. Type 4 weapons and the upgrade for 50031
// exist in the sample data, but stay unfound until something else loads it.
TEST_F(PrototypeRepositoryTest, StateQueriesDoNotLoad) {
  EXPECT_TRUE(repository.ListWeaponIdsOfType(4).empty());
  EXPECT_FALSE(repository.FindUpgradeByInstalledId(50031));
  EXPECT_TRUE(repository.GetStuffMap().empty());
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(PrototypeRepositoryTest, ListsAfterLoad) {
  // This call performs the load itself. The weapon type and upgrade queries further down do not
  // load, so they rely on it having run first.
  const std::vector<uint16_t> ammo = repository.ListIdsOfKind(4);
  EXPECT_EQ((std::vector<uint16_t>{49000, 49001}), ammo);
  const std::vector<uint16_t> special = repository.ListIdsOfKind(10);
  EXPECT_EQ((std::vector<uint16_t>{101, 102, 103, 201, 202}), special);
  const std::vector<uint16_t> upgrades = repository.ListIdsOfKind(7);
  EXPECT_TRUE(std::is_sorted(upgrades.begin(), upgrades.end()));
  EXPECT_EQ((std::vector<uint16_t>{56001, 56501}),
            std::vector<uint16_t>(
                {repository.ListWeaponIdsOfType(8).at(0), repository.ListWeaponIdsOfType(9).at(0)}));
  // The key is the id an item has once the upgrade is installed, not the upgrade's own id: 50031
  // leads to prototype 50030. Neither 0 nor the ammo id 49000 matches an upgrade.
  auto upgrade = repository.FindUpgradeByInstalledId(50031);
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(50030, upgrade->id);
  EXPECT_FALSE(repository.FindUpgradeByInstalledId(0));
  EXPECT_FALSE(repository.FindUpgradeByInstalledId(49000));
}

TEST_F(PrototypeRepositoryTest, LoadPerkFamilyReadsOnceWithoutLookingUpAnId) {
  UseFixture("perks");
  // A valid family that is not loaded yet gives an empty map, while an unknown family gives a null
  // pointer, so callers must check the pointer before using it.
  EXPECT_TRUE(repository.GetPerkMap(0)->empty());
  repository.LoadPerkFamily(0);
  EXPECT_EQ(8u, repository.GetPerkMap(0)->size());
  // FindPerk would log this line for a missing id, so its absence shows that loading does not go
  // through a lookup of id 0.
  EXPECT_EQ(0u, log->CountLines("Unit Perk not found: 0"));
  // Family numbers outside 0 and 1 are ignored without a crash.
  repository.LoadPerkFamily(2);
  repository.LoadPerkFamily(-1);
  EXPECT_EQ(nullptr, repository.GetPerkMap(2));
}

TEST_F(PrototypeRepositoryTest, PerkFixtureRules) {
  UseFixture("perks");
  // The first lookup loads the whole family; the ones after it read from memory, which is why each
  // file complaint below is expected exactly once.
  EXPECT_TRUE(repository.FindPerk(0, 0));   // a single root may have id 0
  EXPECT_TRUE(repository.FindPerk(-3, 0));  // a group entry may be negative
  EXPECT_TRUE(repository.FindPerk(4, 0));
  EXPECT_TRUE(repository.FindPerk(8, 0));    // from the subfolder
  EXPECT_FALSE(repository.FindPerk(5, 0));   // another root
  EXPECT_FALSE(repository.FindPerk(6, 0));   // ".XML" is not listed
  EXPECT_FALSE(repository.FindPerk(-2, 0));  // a negative single root
  EXPECT_TRUE(repository.FindPerk(60, 0));   // the looping pair
  EXPECT_TRUE(repository.FindPerk(61, 0));
  EXPECT_TRUE(repository.FindPerk(70, 0));  // the unreachable chain
  EXPECT_TRUE(repository.FindPerk(71, 0));
  // Exactly the ids found above: 0, -3, 4, 8, 60, 61, 70 and 71. Rejected entries leave nothing in
  // the map.
  EXPECT_EQ(8u, repository.GetPerkMap(0)->size());
  EXPECT_EQ(1u, log->CountLines("Empty Perk file: tests/game/model/fixtures/perks/perc\\empty.xml"));
  EXPECT_EQ(
      1u, log->CountLines("Invalid Perk prototype in file: tests/game/model/fixtures/perks/perc\\group.xml"));
  EXPECT_EQ(1u, log->CountLines(
                    "Invalid Perk prototype in file: tests/game/model/fixtures/perks/perc\\negative.xml"));
  EXPECT_EQ(1u, log->CountLines("Unit Perk not found: 5"));
  EXPECT_FALSE(repository.FindPerk(1, 2));
  EXPECT_EQ(nullptr, repository.GetPerkMap(2));
}

// The tree has no folder for family 1, the clan perks. The load ends with a count of zero and the
// lookup then reports the id as missing.
TEST_F(PrototypeRepositoryTest, MissingPerkFolderListsNothing) {
  UseFixture("perks");
  EXPECT_FALSE(repository.FindPerk(1, 1));
  EXPECT_EQ(1u, test::LinesWith(*log, "enum_files: ").size());
  EXPECT_EQ(1u, log->CountLines("* Perks loaded: 0"));
  EXPECT_EQ(1u, log->CountLines("Clan Perk not found: 1"));
}

TEST_F(PrototypeRepositoryTest, AbilityAndMedalFixtureRules) {
  UseFixture("families");
  auto ability = repository.FindAbility(5);
  ASSERT_TRUE(ability);
  EXPECT_TRUE(repository.FindAbility(7));
  // 32768 is one more than int16_t can hold. The message below prints it unchanged, so the id is
  // not wrapped to -32768 on the way.
  EXPECT_FALSE(repository.FindAbility(32768));
  EXPECT_EQ(1u, log->CountLines("Invalid Ability found!"));
  EXPECT_EQ(1u, log->CountLines("* Abilities loaded: 3"));
  EXPECT_EQ(1u, log->CountLines("Ability not found: 32768"));

  EXPECT_FALSE(repository.FindClanMedal(0));
  EXPECT_TRUE(repository.FindClanMedal(3));
  EXPECT_EQ(1u, log->CountLines("Invalid Clan Award prototype found!"));
  EXPECT_EQ(1u, log->CountLines("* Clan Awards loaded: 1"));
}

// Both records carry id 5, so only comparing addresses can tell them apart. The lookup of 7 in
// between shows that the answer does not depend on what was asked last.
TEST_F(PrototypeRepositoryTest, DuplicateAbilityFindsTheEarlierOne) {
  UseFixture("families");
  auto first = repository.FindAbility(5);
  repository.FindAbility(7);
  EXPECT_EQ(first.get(), repository.FindAbility(5).get());
  EXPECT_EQ(1u, log->CountLines("* Abilities loaded: 3"));
}

// The trap refers to weapon 60001, which this tree lacks. Its prototype is kept with a null
// weapon, and the single summary line shows that the search for the weapon does not start another
// full load.
TEST_F(PrototypeRepositoryTest, TrapOnlyFolderEnds) {
  UseFixture("trap-only");
  auto trap = StaticPointerCast<TrapProto>(repository.FindStuff(60201));
  ASSERT_TRUE(trap);
  EXPECT_FALSE(trap->weapon);
  EXPECT_EQ(1u, log->CountLines("Cannot find Trap weapon. ID: 60001"));
  EXPECT_EQ(1u, log->CountLines("* Stuff prototypes loaded: 1"));
  EXPECT_EQ(19u, test::LinesWith(*log, "get_xml failed:").size());
}

// An empty family counts as not loaded, so each lookup tries the files again and repeats its
// messages. This is the opposite of a filled family, where an unknown id only repeats the warning.
TEST_F(PrototypeRepositoryTest, EmptyFamilyRepeatsItsLoad) {
  UseFixture("none");
  repository.FindStuff(1);
  repository.FindStuff(1);
  repository.FindAbility(1);
  repository.FindAbility(1);
  repository.FindClanMedal(1);
  repository.FindClanMedal(1);
  repository.FindPerk(1, 0);
  repository.FindPerk(1, 0);
  EXPECT_EQ(2u, log->CountLines("* Stuff prototypes loaded: 0"));
  EXPECT_EQ(2u, log->CountLines("Invalid ability file: tests/game/model/fixtures/none/-ability.xml"));
  EXPECT_EQ(2u, log->CountLines("Invalid clan medal file: tests/game/model/fixtures/none/-clanaward.xml"));
  EXPECT_EQ(2u, log->CountLines("* Perks loaded: 0"));
}

}  // namespace
}  // namespace qlx
