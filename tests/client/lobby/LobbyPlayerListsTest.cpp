/*
 * Checks the lobby's four player lists, where kind 0 is the location, 1 the friends, 2 the ignored
 * and 3 the clan. The first tests call the pure functions: BuildPlayerListRows turns a sorted
 * block of tags into rows and nicks, and PlayerActionsFor turns a selected row into button states.
 * The later ones drive a real lobby screen signed in to a local peer: SetList replaces a list,
 * SelectNick picks a row, and the handlers are called as a click would call them. What was sent is
 * read from the peer, counted from a mark taken beforehand. A row's tag is an index into the
 * nicks, which links the grid to the players.
 */
#include "client/lobby/LobbyPlayerLists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/lobby/LobbyListHandlers.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/settings/UserConfig.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/net/chat/ChatSendFixture.h"
#include "tests/engine/scene/text/LinkCountingFixture.h"
#include "tests/support/FakeInput.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::lobby_player_lists_test {
namespace {

// Describes one player tag in short form. In the cases below state 0 means here, 1 to 3 somewhere
// else and 4 offline.
struct TagSpec {
  std::string nick;
  int32_t state = 0;
  uint16_t flags = 0;
  int16_t clanId = 0;
};

// The block sorts on insertion, so row numbers follow the nicks and not the order of the specs:
// Def1 before Att2 in a spec comes out as Att2, Def1.
IntrusivePtr<PlayerTagSortedBlock> ListOf(const std::vector<TagSpec>& specs) {
  auto block = MakeIntrusive<PlayerTagSortedBlock>();
  for (const TagSpec& spec : specs) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = spec.nick;
    tag->locationState = spec.state;
    tag->flags = spec.flags;
    tag->clanId = spec.clanId;
    tag->level = 4;
    block->Insert(tag);
  }
  return block;
}

// A separator is a flag on an existing row and not a row of its own, so the numbers returned are
// those of the players that carry the line.
std::vector<int32_t> SeparatorRows(const PlayerListRows& built) {
  std::vector<int32_t> at;
  for (size_t i = 0; i < built.rows.size(); ++i) {
    if (built.rows[i].separator) at.push_back(static_cast<int32_t>(i));
  }
  return at;
}

TEST(LobbyPlayerLists, InvisiblePlayersShowUpToTheViewersModeratorLevel) {
  const IntrusivePtr<PlayerTagSortedBlock> block = ListOf({{"Plain"},
                                                           {"Hidden1", 0, 0x0400 | 0x08},
                                                           {"Hidden2", 0, 0x0400 | 0x40},
                                                           {"Hidden3", 0, 0x0400 | 0x80}});
  const struct {
    uint16_t viewer;
    std::vector<std::string> nicks;
  } cases[] = {
      {0, {"Plain"}},
      {0x08, {"Hidden1", "Plain"}},
      {0x40, {"Hidden1", "Hidden2", "Plain"}},
      {0x80, {"Hidden1", "Hidden2", "Hidden3", "Plain"}},
  };
  // Levels are ranked, not matched bit by bit: viewer 0x40 also sees Hidden1, whose flags hold
  // 0x08 and not 0x40. A viewer of the same level sees the hidden player too.
  for (const auto& c : cases) {
    PlayerListSource source;
    source.viewerFlags = c.viewer;
    EXPECT_EQ(BuildPlayerListRows(0, *block, source).nicks, c.nicks) << c.viewer;
    // Other lists show everyone.
    EXPECT_EQ(BuildPlayerListRows(1, *block, source).nicks.size(), 4u);
  }
}

TEST(LobbyPlayerLists, TheIgnoreOptionHidesIgnoredPlayersInTheLocationListOnly) {
  const IntrusivePtr<PlayerTagSortedBlock> block = ListOf({{"Bravo2"}, {"Dave4"}});
  // Written in lower case on purpose: the match with "Dave4" must ignore case.
  const IntrusivePtr<PlayerTagSortedBlock> ignored = ListOf({{"dave4"}});
  PlayerListSource source;
  // The source takes a plain pointer, so the block behind it has to outlive the calls that use the
  // source.
  source.ignored = ignored.get();
  source.ignorePlayerList = true;
  const PlayerListRows shown = BuildPlayerListRows(0, *block, source);
  EXPECT_EQ(shown.nicks, (std::vector<std::string>{"Bravo2"}));
  // The tag counts shown players, not positions in the block.
  EXPECT_EQ(shown.rows[0].tag, 0);
  EXPECT_EQ(BuildPlayerListRows(2, *block, source).nicks, (std::vector<std::string>{"Bravo2", "Dave4"}));
  source.ignorePlayerList = false;
  EXPECT_EQ(BuildPlayerListRows(0, *block, source).nicks, (std::vector<std::string>{"Bravo2", "Dave4"}));
}

TEST(LobbyPlayerLists, RelationCodesChooseTheRowIcons) {
  const IntrusivePtr<PlayerTagSortedBlock> block = ListOf({{"Def1", 0, 0, 45},
                                                           {"Att2", 0, 0, 45},
                                                           {"Friend3", 0, 0, 45},
                                                           {"Ignored4", 0, 0, 45},
                                                           {"Plain5", 0, 0, 45}});
  const IntrusivePtr<PlayerTagSortedBlock> friends = ListOf({{"Friend3"}});
  const IntrusivePtr<PlayerTagSortedBlock> ignored = ListOf({{"Ignored4"}});
  BlockpostInfo outpost;
  // Set 0 holds the defenders and set 1 the attackers, as the expected bp_defence16 for Def1 and
  // bp_attack16 for Att2 show.
  outpost.registeredNames[0].insert("Def1");
  outpost.registeredNames[1].insert("Att2");
  PlayerListSource source;
  source.friends = friends.get();
  source.ignored = ignored.get();
  source.outpost = &outpost;
  // With the option on, Ignored4 would be left out of the location list and the rows after it
  // would move up.
  source.ignorePlayerList = false;
  const PlayerListRows rows = BuildPlayerListRows(0, *block, source);
  ASSERT_EQ(rows.nicks, (std::vector<std::string>{"Att2", "Def1", "Friend3", "Ignored4", "Plain5"}));
  const std::vector<std::u16string> starts = {u"#{bp_attack16}#{clan45} ", u"#{bp_defence16}#{clan45} ",
                                              u"#{friend16}#{clan45} ", u"#{~-1}#{r0}#{~}#{clan45} ",
                                              u"#{~-1}#{r0}#{~}#{clan45} "};
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
  // the rest of the row text is left open.
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(rows.rows[i].text.rfind(starts[i], 0), 0u)
        << std::string(rows.rows[i].text.begin(), rows.rows[i].text.end());
  // The clan list: code 3, no clan icon; the friend list: code 0.
  const PlayerListRows clan = BuildPlayerListRows(3, *block, source);
  // Row 2 is Friend3, the one with the friend icon in the location list. Here it must lose that
  // icon, and in the friend list below as well, though there the clan icon stays.
  EXPECT_EQ(clan.rows[2].text.find(u"#{clan45}"), std::u16string::npos);
  EXPECT_EQ(clan.rows[2].text.rfind(u"#{~-1}#{r0}", 0), 0u);
  EXPECT_EQ(BuildPlayerListRows(1, *block, source).rows[2].text.rfind(u"#{~-1}#{r0}#{~}#{clan45} ", 0), 0u);
}

TEST(LobbyPlayerLists, OneSeparatorPerListKindNeverOnTheFirstShownRow) {
  const struct {
    const char* what;
    int32_t kind;
    std::vector<TagSpec> tags;
    std::vector<int32_t> separators;
  } cases[] = {
      {"location: the first away player", 0, {{"A", 0}, {"B", 0}, {"C", 1}, {"D", 4}}, {2}},
      {"location: everyone here", 0, {{"A", 0}, {"B", 0}}, {}},
      {"location: everyone away", 0, {{"A", 2}, {"B", 3}}, {}},
      {"friends: the first offline friend", 1, {{"A", 0}, {"B", 2}, {"C", 4}}, {2}},
      {"friends: all offline", 1, {{"A", 4}, {"B", 4}}, {}},
      {"ignored: never", 2, {{"A", 0}, {"B", 4}}, {}},
      {"clan: the first offline member", 3, {{"A", 1}, {"B", 4}}, {1}},
      // The ignored first tag is skipped: the first shown row is away, and gets no line.
      {"location: the first shown row after a skipped tag", 0, {{"Aaa", 0}, {"Bbb", 1}, {"Ccc", 1}}, {}},
  };
  const IntrusivePtr<PlayerTagSortedBlock> ignored = ListOf({{"Aaa"}});
  // The line marks the change to the first player who is away, or offline in the friend and clan
  // lists. A friend in state 2 therefore gets none, while the same state would count as away in
  // the location list. A row without one shown above it has nothing to be divided from.
  for (const auto& c : cases) {
    PlayerListSource source;
    // The ignore option is not set here, so the last case depends on it being on by default: Aaa
    // is skipped, Bbb becomes row 0 and the result is empty.
    source.ignored = ignored.get();
    EXPECT_EQ(SeparatorRows(BuildPlayerListRows(c.kind, *ListOf(c.tags), source)), c.separators) << c.what;
  }
}

TEST(LobbyPlayerLists, ActionButtonsFollowTheSelectedRow) {
  ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{
      {u"Screen.Main.trade_with", u"Trade %s"}, {u"Screen.Main.whisper_to", u"Whisper %s"}});
  const IntrusivePtr<PlayerTagSortedBlock> block =
      ListOf({{"Owner1"}, {"Bravo2"}, {"Away3", 1}, {"Evil}#{:www|x"}});
  // "Gone9" has a nick but no tag in the block, as happens when a player leaves while the row is
  // still displayed.
  const std::vector<std::string> nicks = {"Owner1", "Bravo2", "Away3", "Evil}#{:www|x", "Gone9"};
  const struct {
    int64_t tag;
    bool info, privateSay, trade, hints;
    std::u16string tradeHint;
  } cases[] = {
      {-1, false, false, false, false, u""},
      {0, true, false, false, true, u"Trade Owner1"},
      {1, true, true, true, true, u"Trade Bravo2"},
      {2, true, true, false, true, u"Trade Away3"},
      {3, true, true, true, true, u"Trade Evil"},
      {4, true, false, false, false, u""},  // listed once, no longer in the block
      {5, true, false, false, false, u""},  // past the nicks
  };
  // The info button needs no more than a selected row, while private say and trade need a player
  // found in the block who is not the viewer. Trade also needs that player to be here, so Away3
  // can be whispered to but not traded with.
  for (const auto& c : cases) {
    const PlayerActionButtons buttons = PlayerActionsFor(nicks, c.tag, block.get(), "Owner1");
    EXPECT_EQ(buttons.info, c.info) << c.tag;
    EXPECT_EQ(buttons.privateSay, c.privateSay) << c.tag;
    EXPECT_EQ(buttons.trade, c.trade) << c.tag;
    EXPECT_EQ(buttons.hints, c.hints) << c.tag;
    // Comparing the start is enough for the markup nick, which has to begin with "Evil". The next
    // check makes sure that no link opening from it survives in the hint.
    EXPECT_EQ(buttons.tradeHint.substr(0, c.tradeHint.size()), c.tradeHint) << c.tag;
    EXPECT_EQ(buttons.tradeHint.find(u"#{:"), std::u16string::npos);
  }
  EXPECT_EQ(PlayerActionsFor(nicks, 1, block.get(), "Owner1").whisperHint, u"Whisper Bravo2");
}

TEST(LobbyPlayerLists, TabHintsCountAndLimit) {
  ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{
      {u"Screen.Main.playerlist_friend", u"%d / %d"}, {u"Screen.Main.playerlist_ignore", u"%d / %d"}});
  EXPECT_EQ(FriendTabHint(2, 30), u"2 / 30");
  EXPECT_EQ(IgnoreTabHint(1, 0, 25), u"1 / 25");
  EXPECT_EQ(IgnoreTabHint(1, 0x20, 25), u"1 / 25");
  // The three staff flags raise the ignore limit from the given 25 to 1000; 0x20 above does not.
  for (const uint16_t staff : {0x08, 0x40, 0x80})
    EXPECT_EQ(IgnoreTabHint(1, staff, 25), u"1 / 1000") << staff;
}

// Nick lines laid out with the block font.
using LobbyPlayerListsText = LinkCountingFixture;

TEST_F(LobbyPlayerListsText, AHugeMarkupNickStaysLiteralWithinTheCut) {
  std::string nick;
  while (nick.size() < 65535) nick += "#{:www|x}ab{";
  // The piece is 12 characters long, so 5461 of them fill 65532 and the cut leaves "#{:" at the
  // end. The nick thus has the largest 16-bit length and also ends inside an unfinished tag.
  nick.resize(65535);
  const IntrusivePtr<PlayerTagSortedBlock> block = ListOf({{nick}});
  const PlayerListRows rows = BuildPlayerListRows(1, *block, {});
  ASSERT_EQ(rows.rows.size(), 1u);
  const std::u16string& text = rows.rows[0].text;
  // No link may come out of the laid-out row, although the nick is full of link markup.
  EXPECT_EQ(CallsFor(text), 0);
  EXPECT_NE(text.find(u"..."), std::u16string::npos);
  EXPECT_LT(text.size(), 200u);
  // The cut applies to the displayed text alone. The nick is kept whole, since it is what later
  // identifies the player.
  EXPECT_EQ(rows.nicks[0], nick);
}

// The real lobby of a client signed in to the loopback peer; the lists filled by hand.
class LobbyPlayerListsTest : public ChatSendFixture {
 protected:
  void SetUp() override {
    ChatSendFixture::SetUp();
    // State and input are replaced before the lobby is built, so the screen never runs on what an
    // earlier test left behind.
    LobbyState::ResetForTest();
    fakeInput = InstallFakeInput();
    lobby = MakeIntrusive<LocationScreen>();
    GUIManager::Instance().PushScreen(lobby, 0, true);
    // The tests need a lobby that has finished its first frame and has its input box. A failed
    // assertion here keeps the test body from running.
    script->Idle();
    ASSERT_TRUE(lobby->IsFirstFrameDone());
    ASSERT_TRUE(lobby->GetInputBox());
  }
  void TearDown() override {
    // The screen reference is dropped first, while the client of the base fixture is still there.
    lobby.reset();
    ChatSendFixture::TearDown();
  }

  // An empty list is handed over as null and not as an empty block. The client's data comes first,
  // then the grid built from it, then the tabs.
  void SetList(int32_t kind, const std::vector<TagSpec>& tags) {
    Client().SetPlayerList(kind, tags.empty() ? nullptr : ListOf(tags));
    lobby->BuildPlayerList(kind);
    lobby->UpdatePlayerListTabs();
  }
  // Selects the row of the nick in the shown list.
  void SelectNick(const std::string& nick) {
    // Works on the list currently displayed, so SelectPlayerList has to come first for another
    // one. An unknown nick leaves the selection as it was.
    const int32_t list = lobby->GetCurrentPlayerList();
    const std::vector<std::string>& nicks = lobby->GetPlayerListNicks(list);
    for (size_t i = 0; i < nicks.size(); ++i) {
      if (nicks[i] == nick) lobby->GetPlayerListGrid(list)->Select(static_cast<int32_t>(i));
    }
  }
  bool Shown(const char* name) const { return lobby->GetComponent(name)->IsVisible(); }
  // Adds the parent's offset, so the distance between two tabs is right even if their buttons sit
  // in different parents.
  float TabX(int32_t list) const {
    const IntrusivePtr<GUIComponent> button = lobby->GetPlayerListButton(list);
    return button->GetPosition().x + button->GetParent()->GetPosition().x;
  }
  // Gives what reached the game listener since the mark, as "id: body in hex". Keep-alive messages
  // are left out, because they would otherwise mix with the requests a test waits for.
  std::vector<std::string> GameRequests(size_t mark) {
    std::vector<std::string> ids;
    const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
    for (size_t i = mark; i < journal.size(); ++i) {
      if (journal[i].listener == "game" && !journal[i].keepAlive)
        ids.push_back(journal[i].IdText() + ": " + journal[i].bodyHex);
    }
    return ids;
  }

  std::shared_ptr<FakeInput> fakeInput;
  IntrusivePtr<LocationScreen> lobby;
};

TEST_F(LobbyPlayerListsTest, TheSelectedNickIsFoundAgainAfterTheListChanged) {
  SetList(0, {{"Bravo2"}, {"Carol3"}});
  SelectNick("Carol3");
  EXPECT_EQ(lobby->GetPlayerListGrid(0)->GetSelectedIndex(), 1);
  SetList(0, {{"Aaron1"}, {"Bravo2"}, {"Carol3"}});
  EXPECT_EQ(lobby->GetPlayerListNicks(0), (std::vector<std::string>{"Aaron1", "Bravo2", "Carol3"}));
  // Aaron1 pushes Carol3 from row 1 to row 2, and the selection follows the nick. Keeping the
  // number would have selected Bravo2.
  EXPECT_EQ(lobby->GetPlayerListGrid(0)->GetSelectedIndex(), 2);
  EXPECT_EQ(lobby->GetPlayerListGrid(0)->GetItem(2)->GetValue(), 2);
  SetList(0, {{"Aaron1"}, {"Bravo2"}});
  // The nick has left the list, so the selection is cleared instead of passing to whoever took the
  // row.
  EXPECT_EQ(lobby->GetPlayerListGrid(0)->GetSelectedIndex(), -1);
}

TEST_F(LobbyPlayerListsTest, TabsLineUpThirtyOnePixelsApartWithTheirCounts) {
  const float all = TabX(0);
  SetList(1, {});
  SetList(2, {});
  // With friends and ignored both empty there is nothing to switch to, so even the tab of list 0
  // is hidden.
  EXPECT_FALSE(Shown("playerlistall"));
  EXPECT_FALSE(Shown("playerlistfriend"));
  SetList(2, {{"Dave4"}});
  EXPECT_TRUE(Shown("playerlistall"));
  EXPECT_TRUE(Shown("playerlistignore"));
  // The ignore tab takes the first place after list 0 as long as there is no friend tab. Once
  // friends arrive below it moves to the second place, 62 pixels away.
  EXPECT_EQ(TabX(2), all + 31.0f);
  EXPECT_EQ(lobby->GetPlayerListButton(2)->GetHint(),
            u"1 / " + WidenString(std::to_string(player->abilities.GetValue(4))));
  SetList(1, {{"Bravo2"}, {"Erin5", 4}});
  EXPECT_EQ(TabX(1), all + 31.0f);
  EXPECT_EQ(TabX(2), all + 62.0f);
  EXPECT_EQ(lobby->GetPlayerListButton(1)->GetHint(),
            u"2 / " + WidenString(std::to_string(player->abilities.GetValue(3))));
  player->flags = 0x40;
  // The limit in the hint is worked out when the tabs are updated, so the new staff flag needs
  // this call to show.
  lobby->UpdatePlayerListTabs();
  EXPECT_EQ(lobby->GetPlayerListButton(2)->GetHint(), u"1 / 1000");

  // A tab click shows its list and disables its button.
  OnPlayerListTab(lobby->GetPlayerListButton(1), 0, 0);
  EXPECT_EQ(lobby->GetCurrentPlayerList(), 1);
  EXPECT_TRUE(lobby->GetPlayerListGrid(1)->IsVisible());
  EXPECT_FALSE(lobby->GetPlayerListGrid(0)->IsVisible());
  EXPECT_FALSE(lobby->GetPlayerListButton(1)->IsEnabled());
  EXPECT_TRUE(lobby->GetPlayerListButton(0)->IsEnabled());
}

TEST_F(LobbyPlayerListsTest, TheClanListBringsTheClanTabAndItsEmptyingFallsBackToListZero) {
  // Comes before the clan list is set, because the tab's icon and title are read from the clan tag
  // with id 45.
  KnowAreaAndClan();
  const IntrusivePtr<GUIComponent> clanTab = lobby->GetTabButton(5);
  ASSERT_TRUE(clanTab);
  EXPECT_FALSE(clanTab->IsVisible());
  SetList(3, {{"Owner1"}, {"Wolf2", 4}});
  EXPECT_TRUE(clanTab->IsVisible());
  EXPECT_TRUE(Shown("playerlistclan"));
  const std::u16string icon = Client().GetClanTags()->Find(45)->GetIconMarkup();
  EXPECT_EQ(LobbyState::Instance().TabIcons()[5], u"#{shield}#{^7}" + icon);
  EXPECT_EQ(LobbyState::Instance().TabTitles()[5], u"  Wolves");
  EXPECT_EQ(lobby->GetPlayerListButton(3)->GetCaption(), icon);
  // The clan list must be the displayed one when it is emptied. Otherwise the return to list 0
  // would prove nothing.
  lobby->SelectPlayerList(3);
  SetList(3, {});
  EXPECT_FALSE(clanTab->IsVisible());
  EXPECT_FALSE(Shown("playerlistclan"));
  EXPECT_EQ(lobby->GetCurrentPlayerList(), 0);
  EXPECT_TRUE(lobby->GetPlayerListGrid(0)->IsVisible());
}

TEST_F(LobbyPlayerListsTest, ActionButtonsOnTheScreen) {
  // Owner1 is the player's own nick, Bravo2 is here and Carol3 is away, which covers the three
  // button patterns.
  SetList(0, {{"Owner1"}, {"Bravo2"}, {"Carol3", 1}});
  lobby->SelectPlayerList(0);
  SelectNick("Owner1");
  EXPECT_TRUE(Shown("playerinfobutton"));
  EXPECT_FALSE(Shown("privatesaybutton"));
  EXPECT_FALSE(Shown("tradebutton"));
  SelectNick("Carol3");
  EXPECT_TRUE(Shown("privatesaybutton"));
  EXPECT_FALSE(Shown("tradebutton"));
  // The hint names the player even while trade is unavailable, so it does not depend on the button
  // being visible.
  EXPECT_NE(lobby->GetTradeButton()->GetHint().find(u"Carol3"), std::u16string::npos)
      << "set on a hidden button";
  SelectNick("Bravo2");
  EXPECT_TRUE(Shown("tradebutton"));
  lobby->GetPlayerListGrid(0)->Select(-1);
  EXPECT_FALSE(Shown("playerinfobutton"));
}

TEST_F(LobbyPlayerListsTest, ChatButtonsSendWhatTheBoxHolds) {
  // The third nick contains "}" and "|", which would break the link markup around it.
  SetList(0, {{"Bravo2"}, {"Carol3"}, {"a}b|c"}});
  lobby->SelectPlayerList(0);
  const IntrusivePtr<GUIEditBox>& box = lobby->GetInputBox();

  // Right clicks: a valid nick becomes a link at the caret, a broken one nothing.
  const std::vector<std::string>& nicks = lobby->GetPlayerListNicks(0);
  // Row numbers are used from here on, so the order is fixed first. The nick with the small "a"
  // precedes "Bravo2", which shows that sorting ignores case.
  ASSERT_EQ(nicks, (std::vector<std::string>{"a}b|c", "Bravo2", "Carol3"}));
  OnPlayerListRightClick(lobby->GetPlayerListGrid(0), 0);
  EXPECT_EQ(box->GetText(false, true), u"");
  OnPlayerListRightClick(lobby->GetPlayerListGrid(0), 2);
  EXPECT_EQ(box->GetText(false, true), u"#{:nick|Carol3} ");
  OnPlayerListRightClick(lobby->GetPlayerListGrid(1), 2);  // not the shown list
  OnPlayerListRightClick(lobby->GetPlayerListGrid(0), 7);  // no such row
  EXPECT_EQ(box->GetText(false, true), u"#{:nick|Carol3} ");

  size_t mark = Mark();
  // Ctrl held and no row: a private say without a partner sends nothing and keeps the text.
  box->SetText(u"hello");
  // The key code of Ctrl, which turns the say button into a private say. It is released right
  // after the call, so the next say is an ordinary one.
  fakeInput->held.insert(0x1D);
  OnSayButton(nullptr, 0, 0);
  fakeInput->held.clear();
  EXPECT_EQ(box->GetText(false, true), u"hello");

  // A say goes out and empties the box; a second one within 500 ms is refused and keeps its text.
  OnSayButton(nullptr, 0, 0);
  EXPECT_EQ(box->GetText(false, true), u"");
  box->SetText(u"again");
  OnSayButton(nullptr, 0, 0);
  EXPECT_EQ(box->GetText(false, true), u"again");
  // The mark was taken before the Ctrl attempt, so this single line covers three clicks: the
  // private say without a partner and the early second say sent nothing.
  const std::vector<SaidLine> said = SaidSince(mark);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, u"hello");

  // A private say with an empty box opens and selects the partner's channel and sends nothing.
  AdvanceTime(1000);
  mark = Mark();
  box->SetText(u"");
  SelectNick("Bravo2");
  OnPrivateSayButton(nullptr, 0, 0);
  const IntrusivePtr<MsgChannelData> channel = Chat().FindChannel("Bravo2");
  ASSERT_TRUE(channel);
  EXPECT_EQ(Chat().GetActiveChannel(), channel);
  EXPECT_EQ(SaidSince(mark), std::vector<SaidLine>{});

  // Trade with the selected player: request 301 with the nick.
  mark = Mark();
  OnTradeButton(nullptr, 0, 0);
  // The request reaches the peer some time after the click, so tasks are pumped until the journal
  // has an entry after the mark.
  ASSERT_TRUE(PumpTasksUntil([&] { return !GameRequests(mark).empty(); }));
  // The body is a two-byte length, low byte first, and then the nick: 06 00 for the six characters
  // of "Bravo2".
  EXPECT_EQ(GameRequests(mark)[0], "301: 06 00 42 72 61 76 6F 32");
}

}  // namespace
}  // namespace qlx::test::lobby_player_lists_test
