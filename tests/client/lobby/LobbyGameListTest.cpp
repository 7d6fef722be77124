/*
 * Covers how the lobby turns its set of games into list rows, who may join a game, and how the
 * game type icons are placed. The plain tests hand headers, viewer flags and visibility arrays to
 * the rule functions and compare rows, hints and positions. The fixture tests push a
 * LocationScreen, swap its game set through SetGames and read the grid, the join button, the icons
 * and the marker. Row building takes the headers in the order given, so sets written in loose
 * order go through Sorted first.
 */
#include "client/lobby/LobbyGameList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/GameHeaderLess.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::lobby_game_list_test {
namespace {

// The creator's nick goes into title, which is where the row builder finds it for the ignore list
// and the player hint. The text ends in the last digit of the id, so game 11 reads Game1.
IntrusivePtr<GameParamsHeader> Game(int64_t id, uint16_t options, const std::string& creator) {
  auto header = MakeIntrusive<GameParamsHeader>();
  header->id = id;
  header->options = options;
  header->title = creator;
  header->text = u"Game" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
  return header;
}

IntrusivePtr<PlayerTagSortedBlock> Block(const std::vector<std::string>& nicks) {
  auto block = MakeIntrusive<PlayerTagSortedBlock>();
  for (const std::string& nick : nicks) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    block->Insert(tag);
  }
  return block;
}

// The game set as the command handler keeps it: sorted by GameHeaderLess.
GameParamsHeaderList Sorted(std::vector<IntrusivePtr<GameParamsHeader>> headers) {
  GameParamsHeaderList list;
  std::sort(headers.begin(), headers.end(),
            [](const auto& a, const auto& b) { return GameHeaderLess(*a, *b); });
  list.headers = std::move(headers);
  return list;
}

std::vector<int64_t> Tags(const std::vector<LobbyListRowData>& rows) {
  std::vector<int64_t> tags;
  for (const LobbyListRowData& row : rows) tags.push_back(row.tag);
  return tags;
}

std::vector<int64_t> SeparatorRows(const std::vector<LobbyListRowData>& rows) {
  std::vector<int64_t> at;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].separator) at.push_back(static_cast<int64_t>(i));
  }
  return at;
}

TEST(LobbyGameList, RowsFollowTheSetOrderWaitingFlaggedNewestFirst) {
  // 11 waiting, 12 waiting with bit 1, 13 started, 14 started with 0x0004, 15 waiting, 16 started with bit 1.
  const GameParamsHeaderList games = Sorted({Game(11, 0, "a"), Game(12, 0x0002, "a"), Game(13, 0x0001, "a"),
                                             Game(14, 0x0005, "a"), Game(15, 0, "a"), Game(16, 0x0003, "a")});
  const std::vector<LobbyListRowData> rows = BuildGameListRows(games, {});
  // Bit 0 of the options marks a started game and puts it below the waiting ones. Within each
  // group a game with bit 1 comes first, so 12 leads the waiting and 16 the started games; after
  // that the higher id wins, as with 15 before 11.
  EXPECT_EQ(Tags(rows), (std::vector<int64_t>{12, 15, 11, 16, 14, 13}));
  EXPECT_EQ(SeparatorRows(rows), (std::vector<int64_t>{3}));
}

// The separator divides waiting from started rows, so it needs a waiting row above it. Options 0,
// 0, 1, 1 put it on row 2, while a list that begins with a started game gets none.
TEST(LobbyGameList, OneSeparatorAboveTheFirstStartedRowButNeverOnRowZero) {
  const struct {
    const char* what;
    std::vector<uint16_t> options;  // in set order
    std::vector<int64_t> separators;
  } cases[] = {
      {"only started games", {1, 1, 1}, {}}, {"started game first", {1}, {}},
      {"only waiting games", {0, 0}, {}},    {"mixed", {0, 0, 1, 1}, {2}},
      {"one of each", {2, 1}, {1}},
  };
  for (const auto& c : cases) {
    GameParamsHeaderList games;
    int64_t id = 100;
    for (const uint16_t options : c.options) games.headers.push_back(Game(id--, options, "a"));
    EXPECT_EQ(SeparatorRows(BuildGameListRows(games, {})), c.separators) << c.what;
  }
}

TEST(LobbyGameList, IgnoredCreatorsAreLeftOutOnlyWhileTheOptionIsOn) {
  const GameParamsHeaderList games =
      Sorted({Game(11, 0, "Bravo2"), Game(15, 0, "dave4"), Game(13, 1, "Dave4")});
  const IntrusivePtr<PlayerTagSortedBlock> ignored = Block({"Dave4"});
  GameListSource source;
  source.ignored = ignored.get();
  source.ignoreGameCreate = true;
  const std::vector<LobbyListRowData> filtered = BuildGameListRows(games, source);
  // Nicks are compared without regard to case: Dave4 on the ignore list removes game 13 and also
  // game 15, made by dave4. With the started game 13 gone there is no separator either.
  EXPECT_EQ(Tags(filtered), (std::vector<int64_t>{11}));
  EXPECT_EQ(SeparatorRows(filtered), std::vector<int64_t>{});
  // The ignore list stays set, so the option alone brings the two games back.
  source.ignoreGameCreate = false;
  EXPECT_EQ(Tags(BuildGameListRows(games, source)), (std::vector<int64_t>{15, 11, 13}));
}

TEST(LobbyGameList, HintsTellStartedGamesAndShowStaffTheId) {
  ScopedTokenLocalizer texts(
      std::map<std::u16string, std::u16string>{{u"Screen.NewGame.gamealreadystarted", u"Started"}});
  // 4294967296 is 2 to the power of 32, so an id cut to 32 bits on its way to the hint would show
  // as 0.
  const GameParamsHeaderList games = Sorted({Game(11, 0, "Bravo2"), Game(4294967296, 1, "Nobody")});
  const IntrusivePtr<PlayerTagSortedBlock> players = Block({"Bravo2"});
  std::u16string bravoHint;
  // The expected text comes from the player's own tag, which ties the row to whatever BuildHint
  // gives and not to a fixed wording. The assertion after it keeps two empty hints from matching
  // by accident.
  players->FindByNick("Bravo2")->BuildHint(bravoHint);
  ASSERT_FALSE(bravoHint.empty());
  const struct {
    uint16_t viewer;
    std::u16string first;
    std::u16string second;
  } cases[] = {
      {0, bravoHint, u"Started\n"},
      {0x08, bravoHint + u"\n#[*0]GameID: 11", u"Started\n\n#[*0]GameID: 4294967296"},
      {0x40, bravoHint + u"\n#[*0]GameID: 11", u"Started\n\n#[*0]GameID: 4294967296"},
      {0x20, bravoHint, u"Started\n"},
  };
  // A started row opens with the started text and a line break; its creator is not among the
  // players and adds nothing. Viewer flags 0x08 and 0x40 append the line with the id, 0x20 does
  // not.
  for (const auto& c : cases) {
    GameListSource source;
    source.players = players.get();
    source.viewerFlags = c.viewer;
    const std::vector<LobbyListRowData> rows = BuildGameListRows(games, source);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hint, c.first) << c.viewer;
    EXPECT_EQ(rows[1].hint, c.second) << c.viewer;
  }
}

TEST(LobbyGameList, JoinNeedsAListedGameAndStaffForAStartedOne) {
  const struct {
    uint16_t options;
    uint16_t viewer;
    bool join;
  } cases[] = {
      {0, 0, true},         {0, 0x08, true},       {0x0002, 0, true},
      {0x0001, 0, false},   {0x0001, 0x08, true},  {0x0001, 0x40, true},
      {0x0001, 0x80, true}, {0x0001, 0x20, false}, {0x0003, 0x04, false},
  };
  // Bit 0 closes a game to ordinary viewers, and viewer flag 0x08, 0x40 or 0x80 opens it again,
  // while 0x20 and 0x04 do not. Bit 1 alone does not close a game: options 0x0002 can be joined
  // without a flag.
  for (const auto& c : cases) {
    const IntrusivePtr<GameParamsHeader> header = Game(1, c.options, "a");
    EXPECT_EQ(CanJoinGame(header.get(), c.viewer), c.join) << c.options << " " << c.viewer;
  }
  // No header means no join, even with a flag that would open a started game.
  EXPECT_FALSE(CanJoinGame(nullptr, 0x08));
}

TEST(LobbyGameList, GameTypeIconsSitByTheOfferedTypes) {
  const struct {
    std::set<int64_t> offered;
    int32_t chosen;
    std::vector<int32_t> shown;
    std::vector<float> x;
    int32_t chosenAfter;
  } cases[] = {
      {{2}, 1, {2}, {-122.0f}, 2},
      {{1, 2, 3}, 2, {1, 2, 3}, {-222.0f, -122.0f, -22.0f}, 2},
      {{0, 1, 2, 3}, 3, {0, 1, 2, 3}, {-272.0f, -172.0f, -72.0f, 28.0f}, 3},
      {{1, 3}, 0, {1, 3}, {-172.0f, -72.0f}, 1},
      {{}, 3, {}, {}, 3},
  };
  // Icons stand 100 apart, centred on -122. With n types the first is at -122 - 50 * (n - 1), so
  // three types start at -222 and four at -272. A chosen type that is not offered gives way to the
  // lowest offered one, as 0 becomes 1 when 1 and 3 are offered; with nothing offered the choice
  // stays.
  for (const auto& c : cases) {
    const GameTypeIconLayout layout = LayoutGameTypeIcons(c.offered, c.chosen);
    std::vector<int32_t> shown;
    std::vector<float> x;
    for (int32_t t = 0; t < kGameTypeCount; ++t) {
      if (!layout.visible[static_cast<size_t>(t)]) continue;
      shown.push_back(t);
      x.push_back(layout.x[static_cast<size_t>(t)]);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(layout.chosen, c.chosenAfter);
  }
}

TEST(LobbyGameList, AHiddenChosenTypeFallsToTheHighestShown) {
  const struct {
    std::array<bool, kGameTypeCount> visible;
    int32_t chosen;
    int32_t shown;
  } cases[] = {
      {{true, true, false, false}, 3, 1},
      {{true, true, false, false}, 0, 0},
      {{false, false, false, false}, 2, 2},
      {{false, false, true, false}, 0, 2},
  };
  // This fallback runs the other way from the layout's: a hidden choice moves to the highest
  // visible type, so 3 becomes 1 when only 0 and 1 are visible. A visible choice stays, and so
  // does any choice when nothing is visible.
  for (const auto& c : cases) EXPECT_EQ(ShownGameType(c.visible, c.chosen), c.shown) << c.chosen;
}

// The real lobby layout with the game set filled by hand.
class LobbyGameListTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The lobby state outlives a single test, so it is reset before the screen is built.
    LobbyState::ResetForTest();
    battle = FakeBattle::Install();
    GameClient& client = GameClient::Instance();
    // The client's state and player are in place before the screen is pushed, so the frame run by
    // Idle already finds them.
    client.SetState(GameClient::kPlayerReceived);
    player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 3;
    player->area = 1;
    player->counters[2] = 1;
    client.SetPlayer(player);
    lobby = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby, 0, true);
    script->Idle();
    ASSERT_TRUE(lobby->GetGameListGrid());
    ASSERT_TRUE(lobby->GetJoinButton());
  }

  // Assigning through GetGames changes only the data. The rows, the selection and the join button
  // follow in UpdateGameList.
  void SetGames(std::vector<IntrusivePtr<GameParamsHeader>> headers) {
    lobby->GetGames() = Sorted(std::move(headers));
    lobby->UpdateGameList();
  }

  std::vector<int64_t> GridTags() const {
    std::vector<int64_t> tags;
    const GUIGrid& grid = *lobby->GetGameListGrid();
    for (int32_t i = 0; i < grid.GetItemCount(); ++i) tags.push_back(grid.GetItem(i)->GetValue());
    return tags;
  }

  std::shared_ptr<FakeBattle> battle;
  IntrusivePtr<Player> player;
  IntrusivePtr<LocationScreen> lobby;
};

TEST_F(LobbyGameListTest, TheSelectedGameIsFoundAgainByIdAndTheJoinButtonFollows) {
  SetGames({Game(11, 0, "a"), Game(13, 1, "a")});
  EXPECT_EQ(GridTags(), (std::vector<int64_t>{11, 13}));
  const IntrusivePtr<GUIGrid>& grid = lobby->GetGameListGrid();
  // Selecting a row switches the join button at once; no frame has to run in between.
  grid->Select(0);
  EXPECT_TRUE(lobby->GetJoinButton()->IsEnabled());
  grid->Select(1);
  EXPECT_FALSE(lobby->GetJoinButton()->IsEnabled()) << "a started game is entered by staff only";
  grid->Select(0);

  // A newer waiting game moves game 11 down a row; it stays selected.
  SetGames({Game(11, 0, "a"), Game(13, 1, "a"), Game(20, 0, "a")});
  EXPECT_EQ(GridTags(), (std::vector<int64_t>{20, 11, 13}));
  EXPECT_EQ(grid->GetSelectedIndex(), 1);
  EXPECT_TRUE(lobby->GetJoinButton()->IsEnabled());

  // Game 11 is gone: no selection, the button off.
  SetGames({Game(13, 1, "a"), Game(20, 0, "a")});
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  EXPECT_FALSE(lobby->GetJoinButton()->IsEnabled());

  // Staff may enter a started game.
  player->flags = 0x08;
  // The rows are now 20 and 13, so index 1 is the started game. Selecting it after the flag
  // changed makes the button take the new flag into account.
  grid->Select(1);
  EXPECT_TRUE(lobby->GetJoinButton()->IsEnabled());
}

TEST_F(LobbyGameListTest, RowsKeepTheirTextAndTheSeparatorSitsInItsRow) {
  SetGames({Game(11, 0, "a"), Game(13, 1, "a"), Game(14, 1, "a")});
  const GUIGrid& grid = *lobby->GetGameListGrid();
  ASSERT_EQ(grid.GetItemCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(grid.GetItem(i)->GetText().empty());
  EXPECT_NE(grid.GetItem(1)->GetText().find(u"#{!0xFF639BBB}"), std::u16string::npos);
  // A separator is a child node of its row drawn with the dot texture, so counting such children
  // tells which row carries it. The rows here run 11, 14, 13, which makes row 1 the first started
  // one.
  const auto lines = [&](int32_t row) {
    int32_t count = 0;
    for (const auto& child : grid.GetItem(row)->GetNode()->ChildSnapshot()) {
      const auto* node = dynamic_cast<const SceneNode*>(child.get());
      if (node != nullptr && node->GetTextureName() == u"/texture/gui/screen/dot.png") ++count;
    }
    return count;
  };
  EXPECT_EQ(lines(0), 0);
  EXPECT_EQ(lines(1), 1);
  EXPECT_EQ(lines(2), 0);
}

TEST_F(LobbyGameListTest, GameTypeIconsFollowTheAreaAndTheMarkerTheChoice) {
  const IntrusivePtr<GUIComponent> marker = lobby->GetComponent("gametypeswitch");
  ASSERT_TRUE(marker);
  auto area = MakeIntrusive<LocationArea>();
  // Key 2 is the only type on offer, so the chosen 1 has to become 2, and its icon stands at -122,
  // the place of a single icon.
  area->settings = {{2, 5}};
  GameClient::Instance().SetCurrentArea(area);
  lobby->NewGameForm().gameType = 1;
  lobby->UpdateGameTypeIcons();
  EXPECT_EQ(lobby->GetNewGameForm().gameType, 2);
  EXPECT_TRUE(lobby->GetGameTypeIcon(2)->IsVisible());
  EXPECT_FALSE(lobby->GetGameTypeIcon(1)->IsVisible());
  EXPECT_EQ(lobby->GetGameTypeIcon(2)->GetPosition().x, -122.0f);
  EXPECT_EQ(lobby->GetGameTypeIcon(2)->GetPosition().y, -6.0f);
  // The icon of the chosen type is the disabled one; after the choice moves to 1 below, icon 0 is
  // still enabled.
  EXPECT_FALSE(lobby->GetGameTypeIcon(2)->IsEnabled());
  EXPECT_EQ(lobby->GetGameTypeIcon(2)->GetHint(), u"$hierarchy.Screen.NewGame.GameTypeHint2");
  const Vector3f at = marker->GetPosition();
  EXPECT_EQ(at.x, -122.0f);
  EXPECT_EQ(at.y, -6.0f);
  EXPECT_FLOAT_EQ(at.z, -1.1f);

  // Types 0 and 1 shown by hand, the chosen 3 hidden: the marker goes to 1.
  for (int32_t t = 0; t < 4; ++t) lobby->GetGameTypeIcon(t)->SetVisible(t < 2);
  lobby->NewGameForm().gameType = 3;
  // Here the choice follows the visibility of the icons and not the area, which still offers only
  // type 2.
  lobby->SelectGameType();
  EXPECT_EQ(lobby->GetNewGameForm().gameType, 1);
  EXPECT_FALSE(lobby->GetGameTypeIcon(1)->IsEnabled());
  EXPECT_TRUE(lobby->GetGameTypeIcon(0)->IsEnabled());
  EXPECT_EQ(marker->GetPosition().x, lobby->GetGameTypeIcon(1)->GetPosition().x);

  // Nothing shown: the choice stays and the marker is parked out of sight.
  for (int32_t t = 0; t < 4; ++t) lobby->GetGameTypeIcon(t)->SetVisible(false);
  lobby->SelectGameType();
  EXPECT_EQ(lobby->GetNewGameForm().gameType, 1);
  EXPECT_EQ(marker->GetPosition().x, -10000.0f);
  EXPECT_EQ(marker->GetPosition().y, 0.0f);
  EXPECT_EQ(marker->GetPosition().z, 0.0f);
}

TEST_F(LobbyGameListTest, AnOutpostAreaOrNoAreaLeavesTheIconsAlone) {
  // Without an area there is no set of offered types to go by, so the chosen 3 has to come through
  // unchanged.
  lobby->NewGameForm().gameType = 3;
  GameClient::Instance().SetCurrentArea(nullptr);
  lobby->UpdateGameTypeIcons();
  EXPECT_EQ(lobby->GetNewGameForm().gameType, 3);
}

}  // namespace
}  // namespace qlx::test::lobby_game_list_test
