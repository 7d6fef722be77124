/*
 * Tests the map at two levels. The first tests pass hand-made areas and a fixed time to
 * BuildMapRows and MayEnterFromMapScreen, checking row text, order and the right to enter. The
 * later ones open MapScreen over the areas held by LocationManager, double-click rows and compare
 * the requests sent. Both share one idea of time: an outpost stores its start as a minute of the
 * day, and the countdown comes from comparing that with the current time.
 */
#include "client/lobby/MapScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/lobby/LobbyClanHandlers.h"
#include "client/lobby/LobbyState.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::map_screen_test {
namespace {

// Times count in units of 100 nanoseconds, ten million to a second.
constexpr int64_t kSecond = 10'000'000;
// Ten o'clock is minute 600 of the day, the start most outposts here are given.
constexpr int64_t kTenAm = 134418024000000000;  // 15/12/2026 10:00:00

// Builds an ordinary area. The title is a key made from the id, which MapTexts translates for the
// ids it lists. One setting is added because an area without settings cannot be entered.
IntrusivePtr<LocationArea> Area(uint16_t id, uint16_t levelMin, uint16_t levelMax, int16_t players = 0) {
  auto area = MakeIntrusive<LocationArea>();
  area->id = id;
  area->requiredLevelMin = levelMin;
  area->requiredLevelMax = levelMax;
  area->players = players;
  area->title = u"$hierarchy.t" + WidenString(std::to_string(id));
  area->settings.push_back(LocationSetting{1, 1});
  return area;
}

// The blockpost settings are what turn an area into an outpost and move it to the other list. The
// levels are fixed at 20 to 40, and startMinute counts from midnight.
IntrusivePtr<LocationArea> Outpost(uint16_t id, int32_t startMinute, uint16_t owner = 0, uint16_t count = 0) {
  auto area = Area(id, 20, 40);
  area->blockpost = MakeIntrusive<BlockpostSettings>();
  area->blockpost->time = startMinute;
  area->ownerClanId = owner;
  area->ownerCount = count;
  return area;
}

// Keys the areas by id, so the order of the list is lost and a repeated id would replace the
// earlier area.
std::map<int16_t, IntrusivePtr<LocationArea>> AreasOf(const std::vector<IntrusivePtr<LocationArea>>& list) {
  std::map<int16_t, IntrusivePtr<LocationArea>> areas;
  for (const auto& area : list) areas[static_cast<int16_t>(area->id)] = area;
  return areas;
}

std::vector<uint16_t> IdsOf(const std::vector<MapRow>& rows) {
  std::vector<uint16_t> ids;
  for (const MapRow& row : rows) ids.push_back(row.areaId);
  return ids;
}

ScopedTokenLocalizer MapTexts() {
  return ScopedTokenLocalizer({{u"t1", u"One"},
                               {u"t2", u"Two"},
                               {u"t3", u"Three"},
                               {u"t10", u"Ten"},
                               {u"t11", u"Eleven"},
                               {u"t12", u"Twelve"}});
}

TEST(MapScreenRows, RowFormatsGolden) {
  // Must stay alive while the rows are built, since the titles are translated then.
  const ScopedTokenLocalizer texts = MapTexts();
  auto tags = MakeIntrusive<ClanTagBlock>();
  auto own = MakeIntrusive<ClanTag>();
  own->id = 45;
  own->name = "Own";
  tags->Add(own);
  // The time is 09:50, ten minutes before the outpost's start, which shows as 00:11. The clan
  // passed in is also the owner, so the row gets the colour prefix.
  const MapRows rows = BuildMapRows(AreasOf({Area(1, 1, 5, 4), Outpost(10, 600, 45, 3)}),
                                    kTenAm - 600 * kSecond, 45, tags.get());
  EXPECT_EQ(rows.areas, (std::vector<MapRow>{{u"One#{^260}1-5#{^500}4", 1}}));
  EXPECT_EQ(rows.outposts, (std::vector<MapRow>{{u"#{!0xFF00FF00}Ten#{^260}20-40#{^360}00:11#{^420}(x3) " +
                                                     own->GetDisplayName() + u"#{^625}",
                                                 10}}));
  // Another clan's outpost held once: no colour, no count; an unknown owner shows no name.
  const MapRows other = BuildMapRows(AreasOf({Outpost(10, 600, 45, 1), Outpost(11, 600, 99, 2)}),
                                     kTenAm - 600 * kSecond, 46, tags.get());
  EXPECT_EQ(IdsOf(other.outposts), (std::vector<uint16_t>{10, 11}));
  EXPECT_EQ(other.outposts[0].text,
            u"Ten#{^260}20-40#{^360}00:11#{^420}" + own->GetDisplayName() + u"#{^625}");
  // The count is still written for an unknown owner, and the space after it remains.
  EXPECT_EQ(other.outposts[1].text, u"Eleven#{^260}20-40#{^360}00:11#{^420}(x2) #{^625}");
}

TEST(MapScreenRows, TimeRoundsUpToTheNextMinute) {
  const ScopedTokenLocalizer texts = MapTexts();
  // The time shown is the number of whole minutes left plus one. So 59 seconds give 00:01, exactly
  // 60 already give 00:02, and 3599 give 59 + 1 minutes, or 01:00. At the start itself the row
  // shows 00:01, not a full day; one second later the next start is 86399 seconds away and shows
  // as 24:00.
  const struct {
    int64_t secondsBefore;
    std::u16string time;
  } cases[] = {{59, u"00:01"}, {60, u"00:02"}, {3599, u"01:00"}, {0, u"00:01"}, {86399, u"24:00"}};
  for (const auto& c : cases) {
    const MapRows rows =
        BuildMapRows(AreasOf({Outpost(10, 600)}), kTenAm - c.secondsBefore * kSecond, 0, nullptr);
    ASSERT_EQ(rows.outposts.size(), 1u);
    // The codes on both sides are part of the search, so the time must fill its whole column.
    EXPECT_NE(rows.outposts[0].text.find(u"#{^360}" + c.time + u"#{^420}"), std::u16string::npos)
        << c.secondsBefore << ": " << WideToUtf8(rows.outposts[0].text);
  }
}

TEST(MapScreenRows, OrderByLevelOrStartWithTiesByAreaId) {
  const MapRows rows =
      BuildMapRows(AreasOf({Area(3, 5, 10), Area(2, 5, 9), Area(1, 7, 8), Area(4, 1, 50), Outpost(12, 601),
                            Outpost(11, 600), Outpost(10, 600), Outpost(13, 589)}),
                   kTenAm - 600 * kSecond, 0, nullptr);
  // The lowest required level comes first: area 4 with level 1, then 2 and 3, which share level 5,
  // then 1 with level 7.
  EXPECT_EQ(IdsOf(rows.areas), (std::vector<uint16_t>{4, 2, 3, 1}));
  // 13 started a minute ago: its next battle is tomorrow.
  EXPECT_EQ(IdsOf(rows.outposts), (std::vector<uint16_t>{10, 11, 12, 13}));
}

TEST(MapScreenRows, EnterNeedsLevelsAndAnHourBeforeTheBattleUnlessModerator) {
  // At 09:00 an outpost starting at minute 600 is exactly an hour away and open, while one at 601
  // is a minute too far ahead.
  const int64_t now = kTenAm - 3600 * kSecond;
  const struct {
    IntrusivePtr<LocationArea> area;
    int16_t level;
    // Any of the bits 0x08, 0x40 and 0x80 lifts the limits. The case with 0x40 passes without a
    // clan and 61 minutes ahead.
    uint16_t flags;
    int16_t clan;
    bool enters;
  } cases[] = {
      {Area(7, 1, 5), 10, 0, 0, false},    {Area(7, 1, 5), 10, 0x08, 0, true},
      {Area(7, 1, 5), 5, 0, 0, true},      {Area(7, 6, 9), 5, 0, 0, false},
      {Area(7, 6, 9), 5, 0x80, 0, true},   {Outpost(8, 600), 25, 0, 45, true},
      {Outpost(8, 601), 25, 0, 45, false}, {Outpost(8, 601), 25, 0x40, 0, true},
      {Outpost(8, 600), 25, 0, 0, false},  {Area(1, 1, 50), 10, 0x80, 0, false},
  };
  for (const auto& c : cases) {
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    // The player stands in area 1, so the last case is refused despite its wide level range and
    // its flag: nobody enters the area they are already in.
    player->area = 1;
    player->level = c.level;
    player->flags = c.flags;
    player->clanId = c.clan;
    EXPECT_EQ(MayEnterFromMapScreen(*c.area, player, now), c.enters)
        << c.area->id << " " << c.level << " " << c.flags;
  }
  auto noSettings = Area(7, 1, 50);
  noSettings->settings.clear();
  EXPECT_FALSE(MayEnterFromMapScreen(*noSettings, MakeIntrusive<Player>(0, "Alpha1"), now));
  // Without a player the answer is no, not a crash.
  EXPECT_FALSE(MayEnterFromMapScreen(*Area(7, 1, 50), nullptr, now));
}

// The map screen over the sample areas (1 and 2; outpost 5 at 10:00 for levels 20 to 40) at 09:50,
// opened by a level-25 player of clan 45 in area 2.
class MapScreenTest : public LobbyPageFixture {
 protected:
  // The base runs first because it provides the player and the sample areas changed here. Owner 45
  // is the player's own clan.
  void SetUp() override {
    LobbyPageFixture::SetUp();
    player->area = 2;
    player->level = 25;
    LocationManager::Instance().Find(5, false)->ownerClanId = 45;
    LocationManager::Instance().Find(5, false)->ownerCount = 3;
  }
  // The screen is released before the areas are replaced. The default path is restored because a
  // test may have loaded its own file, which would otherwise leak into later tests.
  void TearDown() override {
    map.reset();
    LocationManager::ResetForTest(LocationManager::kDefaultPath);
    LobbyPageFixture::TearDown();
  }

  // Returns void because a fatal gtest assertion can only be used in a function that does.
  void Open() {
    map = MakeIntrusive<MapScreen>();
    GUIManager::Instance().PushScreen(map, 0, true);
    script->Idle();
    ASSERT_TRUE(map->GetAreaGrid() && map->GetOutpostGrid());
  }
  // Selects the row of the area and double-clicks it.
  void DoubleClick(const IntrusivePtr<GUIGrid>& grid, uint16_t area) {
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) {
      if (grid->GetItem(i)->GetValue() == area) grid->Select(i);
    }
    MapScreen::OnMapListDoubleClick(grid, grid->GetSelectedIndex());
  }
  // Searches by name, so the screen counts as open even under another one.
  bool MapOpen() const { return static_cast<bool>(GUIManager::Instance().FindScreen(MapScreen::kName)); }

  IntrusivePtr<MapScreen> map;
};

TEST_F(MapScreenTest, TheLobbyButtonOpensBothLists) {
  OnMapInfoButton(nullptr, 0, 0);
  script->Idle();
  map = FindMapScreen();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->GetAreaGrid()->GetName(), "arealist");
  EXPECT_EQ(map->GetOutpostGrid()->GetName(), "outpostlist");
  // Area 9 offers no valid setting and is not loaded.
  ASSERT_EQ(map->GetAreaGrid()->GetItemCount(), 3);
  EXPECT_EQ(map->GetAreaGrid()->GetItem(0)->GetValue(), 1);
  ASSERT_EQ(map->GetOutpostGrid()->GetItemCount(), 1);
  const std::u16string outpost = map->GetOutpostGrid()->GetItem(0)->GetText();
  // A result of 0 from rfind at position 0 means that the text starts with this prefix; the clan
  // name after it is left open.
  EXPECT_EQ(outpost.rfind(u"#{!0xFF00FF00}Northern Outpost#{^260}20-40#{^360}00:11#{^420}(x3)", 0), 0u)
      << WideToUtf8(outpost);
  EXPECT_EQ(LobbyState::Instance().mapServerTime, static_cast<int64_t>(kNow));
}

TEST_F(MapScreenTest, DoubleClickMovesOnlyWhereThePlayerMay) {
  Open();
  // Remembers the point in the request log, so that later checks see just what was sent after it.
  const size_t mark = Mark();
  // The current area, and an outpost for a player without a clan: nothing.
  DoubleClick(map->GetAreaGrid(), 2);
  player->clanId = 0;
  DoubleClick(map->GetOutpostGrid(), 5);
  // The clan is restored before the level drops below 20, so each refusal has a single cause.
  player->clanId = 45;
  player->level = 10;
  DoubleClick(map->GetOutpostGrid(), 5);
  script->Idle();
  EXPECT_TRUE(MapOpen());
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), map);
  player->level = 25;
  DoubleClick(map->GetAreaGrid(), 1);
  // One request in total proves that the three earlier double-clicks sent nothing. The body is the
  // area id, low byte first.
  EXPECT_EQ(RequestsSince(mark), (std::vector<std::string>{"201: 01 00"}));
  // The screen may need several turns to close; the limit keeps a failure from looping forever.
  for (int32_t i = 0; i < 20 && MapOpen(); ++i) script->Idle();
  EXPECT_FALSE(MapOpen());
}

TEST_F(MapScreenTest, AnOutpostMoreThanAnHourAheadIsRefused) {
  // One second past the hour. Exactly 3600 seconds is still allowed, as the rule test above shows.
  clock->SetFileTime(static_cast<uint64_t>(kTenAm - 3601 * kSecond), 0);
  Open();
  const size_t mark = Mark();
  DoubleClick(map->GetOutpostGrid(), 5);
  EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{});
  player->flags = 0x08;
  // A fresh mark separates this request from the refused attempt.
  const size_t moderator = Mark();
  DoubleClick(map->GetOutpostGrid(), 5);
  EXPECT_EQ(RequestsSince(moderator), (std::vector<std::string>{"201: 05 00"}));
}

TEST_F(MapScreenTest, RebuildsAfterAMinuteKeepingSelectionAndScroll) {
  // Twelve ordinary areas: more than the seven rows shown.
  const std::filesystem::path file = std::filesystem::path(std::getenv("TMPDIR")) / "maplocations.xml";
  {
    // The inner scope closes the stream, so the whole file is written before LocationManager reads
    // it.
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<locations>\n";
    for (int32_t id = 1; id <= 12; ++id) {
      // The minimum level equals the id, so the rows come out in id order and row 10 is area 11.
      out << "<area><id>" << id << "</id><requiredlevel_min>" << id
          << "</requiredlevel_min><title>$hierarchy.Screen.Map.area1</title>"
             "<setting><gametype>1</gametype><settingid>1</settingid></setting></area>\n";
    }
    out << "</locations>\n";
  }
  LocationManager::ResetForTest(file.string());
  Open();
  const IntrusivePtr<GUIGrid>& grid = map->GetAreaGrid();
  ASSERT_EQ(grid->GetItemCount(), 12);
  grid->Select(10);
  grid->ScrollTo(10);
  const int32_t scroll = grid->GetScrollOffset();
  // An offset of 0 would make the later check meaningless, since a rebuilt grid could start there
  // anyway.
  ASSERT_GT(scroll, 0);
  // Changes the data alone; the row keeps its old text until the list is rebuilt.
  LocationManager::Instance().Find(11, false)->players = 7;
  AdvanceTime(59000);
  script->Idle();
  // The row ends with the player count right after a column code, so the last two characters are
  // the brace and the digit. At 59 seconds the old count must still show.
  EXPECT_EQ(grid->GetItem(10)->GetText().substr(grid->GetItem(10)->GetText().size() - 2), u"}0");
  // The total is now 61 seconds, past the minute after which the list is rebuilt.
  AdvanceTime(2000);
  script->Idle();
  EXPECT_EQ(grid->GetItem(10)->GetText().substr(grid->GetItem(10)->GetText().size() - 2), u"}7");
  EXPECT_EQ(grid->GetSelectedIndex(), 10);
  EXPECT_EQ(grid->GetScrollOffset(), scroll);
  std::filesystem::remove(file);
}

TEST_F(MapScreenTest, MissingLayoutOrGridsDoNothing) {
  auto empty = MakeIntrusive<MapScreen>("/-gui/missing-mapscreen.xml");
  EXPECT_FALSE(empty->IsLoaded());
  EXPECT_FALSE(empty->GetAreaGrid());
  // The screen was never pushed, so both calls are made by hand; neither may rely on a grid.
  empty->BuildList();
  empty->Update();
  // A layout without "grid1" and "grid2": loaded, no grids.
  auto gridless = MakeIntrusive<MapScreen>("/-gui/tourtimescreen.xml");
  GUIManager::Instance().PushScreen(gridless, 0, true);
  script->Idle();
  EXPECT_TRUE(gridless->IsLoaded());
  EXPECT_FALSE(gridless->GetAreaGrid());
  EXPECT_FALSE(gridless->GetOutpostGrid());
  gridless->BuildList();
  // Just over a minute, so the timed rebuild also comes due on a screen without grids.
  AdvanceTime(60001);
  script->Idle();
  // A null grid must be ignored, which leaves the same screen on top.
  MapScreen::OnMapListDoubleClick(nullptr, 0);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), gridless);
}

}  // namespace
}  // namespace qlx::test::map_screen_test
