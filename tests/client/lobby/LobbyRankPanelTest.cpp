/*
 * Puts ranked clans and players into the GameClient singleton, opens a real LocationScreen over
 * them and checks what its rating tables show. BuildRankTables turns the client's rankings into
 * grid items, while SelectRankKind and a side-tab click choose which grid, header and update time
 * are visible. Grids are addressed as (kind, table), with kind 0 for clans and kind 1 for players.
 * The client, the lobby state and the GUI manager are shared singletons, so the fixture fills them
 * before the tests run and clears the client afterwards.
 */
#include "client/lobby/LobbyRankPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/LobbyRankHandlers.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"

namespace qlx::test {
namespace {

// The lobby on the ratings tab with twelve ranked clans ("Own" second) and a player top of 30.
class LobbyRankTablesPanel : public PopupFixture {
 protected:
  // The order matters: the client gets its player, clans and rankings first, then the screen is
  // pushed, and the ratings tab is chosen last. The tables stay empty until a test calls
  // BuildRankTables itself.
  void SetUp() override {
    PopupFixture::SetUp();
    LobbyState::ResetForTest();
    battle_ = FakeBattle::Install();
    GameClient& client = GameClient::Instance();
    client.SetState(GameClient::kPlayerReceived);
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->level = 10;
    player->area = 1;
    player->clanId = 45;
    player->counters[2] = 2;
    client.SetPlayer(player);

    auto tags = MakeIntrusive<ClanTagBlock>();
    auto top = MakeIntrusive<ClanTop>();
    const char* names[] = {"Top", "Own", "Abc", "xab", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12"};
    for (int32_t n = 0; n < 12; ++n) {
      auto tag = MakeIntrusive<ClanTag>();
      // The second clan gets id 45, the player's own clanId; the others get 100 + n, so the first
      // is 100 and the third 102.
      tag->id = static_cast<uint16_t>(n == 1 ? 45 : 100 + n);
      tag->name = names[n];
      tag->flags = 1;
      tags->Add(tag);
      auto item = MakeIntrusive<ClanRankItem>();
      item->clanId = tag->id;
      // The same falling values go into each ranking (1000 for the first clan, 989 for the
      // twelfth), so a clan's place equals its index in names.
      for (int32_t k = 0; k < kClanTopTables; ++k) {
        item->values[static_cast<size_t>(k)] = 1000 - n;
        item->shortValues[static_cast<size_t>(k)] = static_cast<uint16_t>(n + 1);
      }
      top->items[tag->id] = item;
    }
    // A positive rowValue marks a place as a top row, and the streak shown is one less: the first
    // clan has a streak of 0, the second of 1. Just table 0 gets such records, which leaves the
    // week tables without top rows.
    top->rows[0][0].rowValue = 1;
    top->rows[0][1].rowValue = 2;
    client.SetClanTags(tags);
    client.SetClanTop(top);
    // Runs after both the tags and the top are in the client, so the rankings are derived from the
    // complete set of twelve clans.
    client.RebuildClanRankings();

    auto players = MakeIntrusive<PlayerTagBlock>();
    for (int32_t n = 0; n < 30; ++n) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = "p" + std::to_string(n);
      players->tags.items.push_back(tag);
    }
    // Fills player ranking 0 and no other; tests below rely on grid (1, 1) being empty.
    client.SetPlayerRanking(0, players);

    lobby_ = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby_, 0, true);
    LobbyState::Instance().SetCurrentTab(kLobbyTabRatings);
  }

  // The client outlives the test, so the player state and the clan tags are emptied here, before
  // the base fixture takes down the GUI.
  void TearDown() override {
    GameClient& client = GameClient::Instance();
    client.ResetPlayerState();
    client.SetClanTags(MakeIntrusive<ClanTagBlock>());
    PopupFixture::TearDown();
  }

  IntrusivePtr<LocationScreen> lobby_;
  std::shared_ptr<FakeBattle> battle_;
};

// On another tab BuildRankTables returns with the grids untouched, so the first expectation sees
// no items; the same call on the ratings tab fills the clan and player grids together.
TEST_F(LobbyRankTablesPanel, BuildsEveryGridOnlyOnTheRatingsTab) {
  LobbyState::Instance().SetCurrentTab(1);
  lobby_->BuildRankTables();
  EXPECT_EQ(lobby_->GetRankGrid(0, 0)->GetItemCount(), 0);
  LobbyState::Instance().SetCurrentTab(kLobbyTabRatings);
  lobby_->BuildRankTables();
  const IntrusivePtr<GUIGrid>& fame = lobby_->GetRankGrid(0, 0);
  ASSERT_EQ(fame->GetItemCount(), 12);
  EXPECT_NE(fame->GetItem(1)->GetText().find(u"Own"), std::u16string::npos);
  // An item's value is the clan id, not the place: the leading clan has id 100.
  EXPECT_EQ(fame->GetItem(0)->GetValue(), 100);
  // A week table opens with a header row, which can't be selected and is 20 pixels high.
  EXPECT_FALSE(lobby_->GetRankGrid(0, 1)->GetItem(0)->IsEnabled());
  EXPECT_EQ(lobby_->GetRankGrid(0, 1)->GetItem(0)->GetHeight(), 20);
  EXPECT_EQ(lobby_->GetRankGrid(1, 0)->GetItemCount(), 30);
  EXPECT_EQ(lobby_->GetRankGrid(1, 1)->GetItemCount(), 0);
}

// The dotted separator lines of a table's rows, as (row, the line's height above the top of its row's text).
std::vector<std::pair<int32_t, float>> SeparatorLines(const GUIGrid& grid) {
  std::vector<std::pair<int32_t, float>> lines;
  for (int32_t row = 0; row < grid.GetItemCount(); ++row) {
    const IntrusivePtr<GUIGridItem> item = grid.GetItem(row);
    // A row may have no scene node yet; it has no separator to report then.
    if (!item || !item->GetNode()) continue;
    // The image sits two levels down: the row's node holds text nodes, and the separator is a
    // child of one of those.
    for (const auto& text : item->GetNode()->ChildSnapshot()) {
      for (const auto& child : static_cast<SceneNode*>(text.get())->ChildSnapshot()) {
        const auto* node = static_cast<SceneNode*>(child.get());
        // The separator is recognised by its texture. Its y is relative to the text node and grows
        // downwards, so a line at y = -5 is reported as 5 above the text.
        if (node->GetTextureName() == u"/texture/gui/screen/dot.png")
          lines.emplace_back(row, -node->GetPosition()->y);
      }
    }
  }
  return lines;
}

TEST_F(LobbyRankTablesPanel, ASeparatorLiesAboveItsRowsTextNotThroughIt) {
  lobby_->BuildRankTables();
  // The fame table's separators every five clans and the week table's before its "This week" header: each
  // lies above the text of its row (the row's text starts at 0 and runs down).
  for (const int32_t table : {0, 1}) {
    const std::vector<std::pair<int32_t, float>> lines = SeparatorLines(*lobby_->GetRankGrid(0, table));
    // Without this check the loop below would pass on a table that has no separators.
    EXPECT_FALSE(lines.empty()) << table;
    for (const auto& [row, above] : lines) EXPECT_GT(above, 0.0f) << "table " << table << " row " << row;
  }
  // A fame row's value rises 7 above its text to the row's edge, and the value of the row above hangs 4 past
  // it: the line lies between them, 5 above the text; a header's 2.
  const std::vector<std::pair<int32_t, float>> fame = {{5, 5.0f}, {10, 5.0f}};
  EXPECT_EQ(SeparatorLines(*lobby_->GetRankGrid(0, 0)), fame);
  // Row 0 is the previous week's header and rows 1 to 12 are its clans, so this week's header is
  // row 13. With no top rows in this table, no separator falls among the clans.
  EXPECT_EQ(SeparatorLines(*lobby_->GetRankGrid(0, 1)), (std::vector<std::pair<int32_t, float>>{{13, 2.0f}}));
}

TEST_F(LobbyRankTablesPanel, TheDarkGroundReachesTheWindowsLeftEdgeUnderTheSideTabs) {
  // The side tabs stand on the window's left edge, the tables right of them: one ground holds both.
  const IntrusivePtr<GUIComponent> ground = lobby_->GetComponent("rankground");
  const IntrusivePtr<GUIComponent> page = lobby_->GetComponent("ratingpage");
  ASSERT_TRUE(ground && page && ground->GetNode());
  const VisualProperties& looks = *ground->GetNode()->GetVisualProperties();
  // Positions are centres, so the ground's left edge is the page's x plus its own x minus half its
  // width. The window's origin is its middle, which puts the left edge at minus half the reference
  // width.
  const float left = page->GetPosition().x + ground->GetPosition().x - looks.width / 2.0f;
  EXPECT_FLOAT_EQ(left, -ReferenceSize::Width() / 2.0f);
  const IntrusivePtr<GUIGrid>& fame = lobby_->GetRankGrid(0, 0);
  // Both sides are in the page's coordinates: the ground ends 32 beyond the right edge of the fame
  // grid.
  EXPECT_FLOAT_EQ(ground->GetPosition().x + looks.width / 2.0f,
                  fame->GetPosition().x + fame->GetWidth() / 2.0f + 32.0f);
}

// A rebuild refills the existing grid in place, and the selected index and the scroll offset must
// survive it as long as the row count is unchanged.
TEST_F(LobbyRankTablesPanel, RebuildKeepsScrollAndSelection) {
  lobby_->BuildRankTables();
  const IntrusivePtr<GUIGrid>& players = lobby_->GetRankGrid(1, 0);
  players->Select(25);
  players->ScrollTo(25);
  const int32_t scroll = players->GetScrollOffset();
  // The list has to be scrolled for real, or the comparison after the rebuild would hold trivially
  // at offset 0.
  ASSERT_GT(scroll, 0);
  // Other rows, as many: the same place in the table.
  GameClient::Instance().GetPlayerRanking(0)->tags.items[12] = nullptr;
  lobby_->BuildRankTables();
  // A null entry becomes a row of dots instead of being dropped, so the count stays 30 and index
  // 25 still means the same place.
  EXPECT_EQ(players->GetItemCount(), 30);
  EXPECT_EQ(players->GetItem(12)->GetText(), u"    ...");
  EXPECT_EQ(players->GetSelectedIndex(), 25);
  EXPECT_EQ(players->GetScrollOffset(), scroll);
}

TEST_F(LobbyRankTablesPanel, SelectRankKindPlacesSideTabs) {
  // The chosen table is remembered per kind, so it can be set for the players before that kind is
  // shown.
  lobby_->RankSubTable(1) = 2;
  lobby_->SelectRankKind(1);
  EXPECT_EQ(lobby_->GetCurrentRankKind(), 1);
  // The players have five side tabs, stacked 48 apart from y = 0 (the fourth at 144). The tab of
  // the shown table is disabled, here the one at index 2.
  for (int32_t i = 0; i < 5; ++i) {
    const IntrusivePtr<GUIComponent>& tab = lobby_->GetRankSubTab(i);
    EXPECT_TRUE(tab->IsVisible()) << i;
    EXPECT_FLOAT_EQ(tab->GetPosition().y, 48.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(tab->IsEnabled(), i != 2) << i;
  }
  EXPECT_FALSE(lobby_->GetRankSubTab(5)->IsVisible());
  EXPECT_TRUE(lobby_->GetRankGrid(1, 2)->IsVisible());
  EXPECT_FALSE(lobby_->GetRankGrid(1, 0)->IsVisible());
  EXPECT_FALSE(lobby_->GetRankGrid(0, 0)->IsVisible());
  EXPECT_EQ(lobby_->GetComponent("rankheader")->GetCaption(), u"$hierarchy.Screen.Main.rank_playersbyexp");
  // The clans' own choice was never changed from table 0, so going back shows grid (0, 0), and the
  // sixth side tab returns.
  lobby_->SelectRankKind(0);
  EXPECT_TRUE(lobby_->GetRankSubTab(5)->IsVisible());
  EXPECT_TRUE(lobby_->GetRankGrid(0, 0)->IsVisible());
  EXPECT_EQ(lobby_->GetComponent("rankheader")->GetCaption(), u"$hierarchy.Screen.Main.rank_clansbyrank");
}

TEST_F(LobbyRankTablesPanel, AnEmptyTableSaysSoInItsNoneLine) {
  const IntrusivePtr<GUIComponent> none = lobby_->GetComponent("ranknone");
  ASSERT_TRUE(none);
  // The grids are filled first, because the line's visibility depends on whether the chosen table
  // has rows.
  lobby_->BuildRankTables();
  lobby_->RankSubTable(1) = 0;
  lobby_->SelectRankKind(1);
  EXPECT_FALSE(none->IsVisible()) << "thirty players";
  lobby_->RankSubTable(1) = 1;
  lobby_->SelectRankKind(1);
  EXPECT_TRUE(none->IsVisible()) << "no player of the second top";
  lobby_->SelectRankKind(0);
  EXPECT_FALSE(none->IsVisible()) << "twelve clans";
}

TEST_F(LobbyRankTablesPanel, TheUpdateTimeIsBlankUntilTheKindsTopArrived) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<GUIComponent> updated = lobby_->GetComponent("rankupdatetime");
  ASSERT_TRUE(updated);
  // The caption is refreshed by SelectRankKind, so each change of a time below is followed by such
  // a call.
  lobby_->SelectRankKind(0);
  EXPECT_EQ(updated->GetCaption(), u"");
  client.SetPlayerTopTime(static_cast<int64_t>(MakeFileTime(2024, 5, 14, 18, 30, 0)));
  lobby_->SelectRankKind(1);
  EXPECT_EQ(updated->GetCaption(), u"14/05/2024 18:30");
  // Each kind has its own time: the players' time must not appear over the clan tables.
  lobby_->SelectRankKind(0);
  EXPECT_EQ(updated->GetCaption(), u"");
  // A time of exactly midnight is shown as the date alone, without 00:00.
  client.SetClanTopTime(static_cast<int64_t>(MakeFileTime(2024, 5, 13, 0, 0, 0)));
  lobby_->SelectRankKind(0);
  EXPECT_EQ(updated->GetCaption(), u"13/05/2024");
}

TEST_F(LobbyRankTablesPanel, SearchSelectsTheFirstNameStartingWithTheText) {
  lobby_->BuildRankTables();
  lobby_->SelectRankKind(0);
  const IntrusivePtr<GUIGrid>& fame = lobby_->GetRankGrid(0, 0);
  // Row 7 matches none of the searches, so a selection that stays put can be told from one that
  // was moved.
  fame->Select(7);
  lobby_->GetRankPanel().FindInRankTable(u"");
  EXPECT_EQ(fame->GetSelectedIndex(), 7);
  // Case is ignored and the match must be at the start: "Abc" at index 2 is found, while "xab" at
  // index 3 would not qualify.
  lobby_->GetRankPanel().FindInRankTable(u"ab");
  EXPECT_EQ(fame->GetSelectedIndex(), 2);
  // A search without a match leaves the selection where it was, as an empty one does.
  lobby_->GetRankPanel().FindInRankTable(u"zz");
  EXPECT_EQ(fame->GetSelectedIndex(), 2);
  // A sub-tab click shows that table.
  OnRankSubTab(lobby_->GetRankSubTab(1), 0, 0);
  // The click handler writes the choice for the kind currently shown, here the clans, and switches
  // the visible grid at once.
  EXPECT_EQ(lobby_->RankSubTable(0), 1);
  EXPECT_TRUE(lobby_->GetRankGrid(0, 1)->IsVisible());
}

}  // namespace
}  // namespace qlx::test
