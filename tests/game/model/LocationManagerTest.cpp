/*
 * Checks the registry that loads location areas from an XML file and answers queries about them.
 * The first test relies on the load triggered by first access; the others reset the manager to a
 * given path, which loads that file at once. They then compare the registered areas and the logged
 * problems. Since loading writes to the log and can call the model hooks, both have to be
 * installed beforehand. The query test changes areas it got from the manager and sees the totals
 * follow, because they are the registered objects themselves.
 */
#include "game/model/LocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelHooks.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Records the "globalmap" elements handed over.
class GlobalMapHooks : public NullModelHooks {
 public:
  void LoadGlobalMap(const IntrusivePtr<XMLElement>& element) override { maps.push_back(element); }
  std::vector<IntrusivePtr<XMLElement>> maps;
};

std::string LocationsFixture(const std::string& name) {
  return std::string(kFixtures) + "/locations/" + name;
}

// Area ids are stored unsigned, so the cast turns 65534 into −2 and lets the expected lists use
// the signed form that the registry is ordered by.
std::vector<int16_t> AreaIdsOf(const std::vector<IntrusivePtr<LocationArea>>& areas) {
  std::vector<int16_t> ids;
  for (const auto& area : areas) ids.push_back(static_cast<int16_t>(area->id));
  return ids;
}

// Keeps the registry's own iteration order, so a comparison also checks how the ids are sorted.
std::vector<int16_t> RegisteredAreaIds() {
  std::vector<int16_t> ids;
  for (const auto& [id, area] : LocationManager::Instance().GetAreas()) ids.push_back(id);
  return ids;
}

class LocationManagerTest : public testing::Test {
 protected:
  // The manager reports while it loads, so the log must be attached before a test body first
  // touches it.
  void SetUp() override { log = AttachRecordingLog(); }

  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(LocationManagerTest, LoadsTheSampleOnFirstUse) {
  // The hooks go in before the Instance() call, since that call loads the file and hands over its
  // global map element.
  auto hooks = std::make_shared<GlobalMapHooks>();
  ModelHooksRegistry::Set(hooks);
  LocationManager& manager = LocationManager::Instance();

  EXPECT_EQ(manager.GetPath(), "data/preset/locations.xml");
  EXPECT_TRUE(log->HasLine("LocationManager: locations loaded: 4"));
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
  EXPECT_EQ(RegisteredAreaIds(), (std::vector<int16_t>{1, 2, 3, 5}));
  ASSERT_EQ(hooks->maps.size(), 1u);
  ASSERT_TRUE(hooks->maps[0]->FindChild("terrain"));

  const IntrusivePtr<LocationArea> first = manager.Find(1, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->requiredLevelMin, 1);
  EXPECT_EQ(first->title, u"$hierarchy.Screen.Map.area1");
  ASSERT_EQ(first->settings.size(), 3u);
  const int32_t settings[3][2] = {{1, 1}, {2, 2}, {3, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first->settings[i].gameType, settings[i][0]) << i;
    EXPECT_EQ(first->settings[i].settingId, settings[i][1]) << i;
  }
  EXPECT_EQ(first->position, (Vector2<int16_t>{3, 4}));
  EXPECT_TRUE(first->node);
  EXPECT_FALSE(first->blockpost);

  const IntrusivePtr<LocationArea> second = manager.Find(2, false);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->requiredLevelMin, 20);
  EXPECT_FLOAT_EQ(second->expFactor, 1.5f);
  EXPECT_EQ(second->rankBonus, 2000);

  const IntrusivePtr<LocationArea> outpost = manager.Find(5, false);
  ASSERT_TRUE(outpost);
  ASSERT_TRUE(outpost->blockpost);
  EXPECT_EQ(outpost->blockpost->mainAreaId, 2);
  EXPECT_EQ(outpost->blockpost->time, 600);
  EXPECT_EQ(outpost->blockpost->levelMin, 20);
  EXPECT_EQ(outpost->blockpost->levelMax, 40);
  EXPECT_EQ(outpost->blockpost->bonusId, 1);
  // Area 5 names area 2 as its main area, so following it returns the very object found under id
  // 2.
  EXPECT_EQ(manager.Find(5, true), second);
  EXPECT_FALSE(manager.Find(9, false));
}

// This test registers no hooks of its own; the global map element must then raise no problem and
// the four areas must still load.
TEST_F(LocationManagerTest, WithoutAGlobalMapTheElementIsSkipped) {
  LocationManager::ResetForTest("data/preset/locations.xml");
  EXPECT_EQ(LocationManager::Instance().GetAreas().size(), 4u);
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
}

// The rows give the limits that remain after loading. Clamping is silent, so the log must hold no
// problem.
TEST_F(LocationManagerTest, ClampsTheTeamLimits) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("clamps.xml"));
  const struct {
    int16_t id;
    int8_t players;
    int8_t teams;
  } cases[] = {{1, 2, 1}, {2, 10, 5}, {3, 7, 1}, {4, 7, 1}, {5, 10, 5}};
  for (const auto& c : cases) {
    const IntrusivePtr<LocationArea> area = manager.Find(c.id, false);
    ASSERT_TRUE(area) << c.id;
    EXPECT_EQ(area->maxPlayersInGame, c.players) << c.id;
    EXPECT_EQ(area->maxTeamsInGame, c.teams) << c.id;
  }
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
}

TEST_F(LocationManagerTest, ALaterAreaOfTheSameIdWinsAndAnAreaWithoutSettingsIsDropped) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("repeated.xml"));
  // The count is that of the areas left in the registry, not of the elements read: ids 3 and 4
  // occur twice but count once.
  EXPECT_TRUE(log->HasLine("LocationManager: locations loaded: 3"));
  // Signed 16-bit order: 65535 is −1.
  EXPECT_EQ(RegisteredAreaIds(), (std::vector<int16_t>{-1, 3, 4}));
  ASSERT_TRUE(manager.Find(4, false));
  // The rank bonus and the setting id tell which of the two areas 4 survived.
  EXPECT_EQ(manager.Find(4, false)->rankBonus, 222);
  EXPECT_EQ(manager.Find(4, false)->settings[0].settingId, 2);
  // The second area 3 has no valid setting and leaves the first in place.
  ASSERT_TRUE(manager.Find(3, false));
  EXPECT_EQ(manager.Find(3, false)->settings.size(), 1u);
}

TEST_F(LocationManagerTest, EmptyElementsWarnAndFallBackToDefaults) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("empty-elements.xml"));
  // The list is compared exactly, so it also fixes the order of the warnings and rules out further
  // ones.
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"Invalid or empty LocationArea found",
                                                      "Invalid or empty BlockpostSettings found",
                                                      "Invalid or empty LocationSetting found"}));
  // The empty area falls back to id 0 and has no settings, so it is dropped and does not appear
  // here.
  EXPECT_EQ(RegisteredAreaIds(), (std::vector<int16_t>{6, 7}));
  const IntrusivePtr<LocationArea> outpost = manager.Find(6, false);
  ASSERT_TRUE(outpost && outpost->blockpost);
  EXPECT_EQ(outpost->blockpost->mainAreaId, 0);
  EXPECT_EQ(outpost->blockpost->time, 0);
  EXPECT_EQ(outpost->blockpost->levelMin, 20);
  EXPECT_EQ(outpost->blockpost->levelMax, 40);
  EXPECT_EQ(outpost->blockpost->bonusId, 0);
  EXPECT_EQ(outpost->blockpost->scoreWin, 5000);
  EXPECT_EQ(outpost->blockpost->scoreLose, 1000);
  EXPECT_EQ(outpost->blockpost->scoreSkip, 1000);
  const IntrusivePtr<LocationArea> area = manager.Find(7, false);
  ASSERT_TRUE(area);
  ASSERT_EQ(area->settings.size(), 1u);
  EXPECT_EQ(area->settings[0].gameType, 2);
  EXPECT_EQ(area->settings[0].settingId, 4);
  EXPECT_TRUE(log->HasLine("LocationManager: locations loaded: 2"));
}

TEST_F(LocationManagerTest, HostileNumbersKeepTheirLowBitsAndAreClamped) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("hostile.xml"));
  EXPECT_EQ(Problems(*log), std::vector<std::string>{});
  // 70000 keeps its low 16 bits: 4464.
  const IntrusivePtr<LocationArea> area = manager.Find(4464, false);
  ASSERT_TRUE(area);
  // "200" is −56 in 8 bits, then clamped to 2 players and 1 team.
  EXPECT_EQ(area->maxPlayersInGame, 2);
  EXPECT_EQ(area->maxTeamsInGame, 1);
  EXPECT_EQ(area->requiredLevelMin, 0);
  EXPECT_EQ(area->position, (Vector2<int16_t>{5, -3}));
  ASSERT_TRUE(area->blockpost);
  // Neither value is cut down: the time is held in more than 16 bits, and the level stays 65535
  // because its field is unsigned.
  EXPECT_EQ(area->blockpost->time, 99999999);
  EXPECT_EQ(area->blockpost->levelMin, 65535);
  ASSERT_EQ(area->settings.size(), 1u);
  EXPECT_EQ(area->settings[0].gameType, 7);
  EXPECT_EQ(area->settings[0].settingId, 1);
}

// After either failure the queries answer null, zero or empty, and no summary line is logged. A
// missing file is reported by three layers in turn: the resource loader, the XML reader and the
// manager.
TEST_F(LocationManagerTest, ACorruptOrMissingFileLeavesAnEmptyRegistry) {
  const struct {
    const char* file;
    std::vector<std::string> problems;
  } cases[] = {
      {"wrong-root.xml", {"Locations data is corrupt: tests/game/model/fixtures/locations/wrong-root.xml"}},
      {"missing.xml",
       {"QlxEngine::Resource_Load: not found: tests\\game\\model\\fixtures\\locations\\missing.xml",
        "get_xml failed:tests/game/model/fixtures/locations/missing.xml",
        "Locations data is corrupt: tests/game/model/fixtures/locations/missing.xml"}},
  };
  for (const auto& c : cases) {
    // The rows share one log, so lines left from the previous row would break the exact comparison
    // below.
    log->lines.clear();
    LocationManager& manager = LocationManager::ResetForTest(LocationsFixture(c.file));
    EXPECT_EQ(Problems(*log), c.problems) << c.file;
    EXPECT_TRUE(manager.GetAreas().empty()) << c.file;
    EXPECT_FALSE(manager.Find(1, false)) << c.file;
    EXPECT_FALSE(manager.Find(1, true)) << c.file;
    EXPECT_FALSE(manager.FindByPosition(0, 0)) << c.file;
    EXPECT_EQ(manager.CountOwnedBy(0), 0) << c.file;
    EXPECT_TRUE(manager.CollectForLevel(50).empty()) << c.file;
    EXPECT_EQ(manager.SumPlayers(), 0) << c.file;
    EXPECT_FALSE(log->HasLineWith("locations loaded")) << c.file;
  }
}

// Following area 8 leads to its main area 7. Area 9 does not lead to a registered main area and
// gives null rather than itself, though a plain lookup finds it. Areas 10, 1 and −2 come back
// unchanged, and 12 is not registered.
TEST_F(LocationManagerTest, FindFollowsAnOutpostToItsMainArea) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("queries.xml"));
  const struct {
    int16_t id;
    bool followMain;
    int16_t expected;  // 0: null
  } cases[] = {{8, false, 8},  {8, true, 7}, {9, true, 0},   {9, false, 9},
               {10, true, 10}, {1, true, 1}, {-2, true, -2}, {12, false, 0}};
  for (const auto& c : cases) {
    const IntrusivePtr<LocationArea> area = manager.Find(c.id, c.followMain);
    // Null is mapped to 0, which no row uses as the id of an area.
    EXPECT_EQ(area ? static_cast<int16_t>(area->id) : 0, c.expected) << c.id << " " << c.followMain;
  }
}

TEST_F(LocationManagerTest, AnswersItsQueries) {
  LocationManager& manager = LocationManager::ResetForTest(LocationsFixture("queries.xml"));
  // Id order is signed: area −2 comes first at the shared cell.
  ASSERT_TRUE(manager.FindByPosition(3, 4));
  EXPECT_EQ(static_cast<int16_t>(manager.FindByPosition(3, 4)->id), -2);
  EXPECT_EQ(manager.FindByPosition(0, 9)->id, 7);
  // The swapped coordinates of the shared cell find nothing, which catches x and y being mixed up.
  EXPECT_FALSE(manager.FindByPosition(4, 3));

  // The minimum level is compared as a signed number: level −1 admits area −2 but level −2 does
  // not, so that area's minimum acts as −1. Level 30 adds 7, 8 and 9 but still leaves out 10.
  EXPECT_EQ(AreaIdsOf(manager.CollectForLevel(1)), (std::vector<int16_t>{-2, 1}));
  EXPECT_EQ(AreaIdsOf(manager.CollectForLevel(30)), (std::vector<int16_t>{-2, 1, 7, 8, 9}));
  EXPECT_EQ(AreaIdsOf(manager.CollectForLevel(-2)), (std::vector<int16_t>{}));
  EXPECT_EQ(AreaIdsOf(manager.CollectForLevel(-1)), (std::vector<int16_t>{-2}));

  manager.Find(1, false)->players = 30000;
  manager.Find(7, false)->players = 30000;
  manager.Find(8, false)->players = -5;
  manager.Find(1, false)->ownerClanId = 40;
  manager.Find(7, false)->ownerClanId = 40;
  manager.Find(7, false)->ownerCount = 3;
  manager.Find(9, false)->ownerClanId = 65535;
  // 30000 + 30000 − 5 = 59995, more than a signed 16-bit sum could hold; the negative count is
  // added as it stands.
  EXPECT_EQ(manager.SumPlayers(), 59995);
  EXPECT_EQ(manager.CountOwnedBy(40), 2);
  // The owner 65535 on area 9 matches −1. Six areas less two owned by 40 and this one leave three
  // for owner 0.
  EXPECT_EQ(manager.CountOwnedBy(-1), 1);
  EXPECT_EQ(manager.CountOwnedBy(0), 3);

  // With false, player counts return to 0 while owners and owner counts stay. With true, below,
  // the owners are cleared as well, so the six areas count as unowned.
  manager.ResetDynamicState(false);
  EXPECT_EQ(manager.SumPlayers(), 0);
  EXPECT_EQ(manager.CountOwnedBy(40), 2);
  EXPECT_EQ(manager.Find(7, false)->ownerCount, 3);

  manager.Find(1, false)->players = 4;
  manager.ResetDynamicState(true);
  EXPECT_EQ(manager.SumPlayers(), 0);
  EXPECT_EQ(manager.CountOwnedBy(40), 0);
  EXPECT_EQ(manager.CountOwnedBy(0), 6);
  EXPECT_EQ(manager.Find(7, false)->ownerCount, 0);
}

}  // namespace
}  // namespace qlx::test
