/*
 * Checks the rules behind the lobby's action buttons and the handlers that apply them. The rule
 * tests feed plain functions with tables of input and expected result. The other tests use
 * fixtures that open a lobby with a game list, an outpost or clan data, and call the handlers
 * directly instead of simulating clicks. A handler's effect is read from what went out after a
 * mark, as raw requests or as chat lines, so the mark must come before the call being checked. A
 * popup is found as the top screen and must be gone before the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/lobby/LobbyActionRules.h"
#include "client/lobby/LobbyControlHandlers.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameHeaderLess.h"
#include "client/net/WebSites.h"
#include "client/settings/UserConfig.h"
#include "client/social/clan/ClanInfoWaitRules.h"
#include "engine/core/phrases/PhraseList.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanData.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameParamsHeaderList.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::lobby_actions_test {
namespace {

// Leading blanks and markup go, each percent sign becomes a question mark, and the rest is cut to
// twenty units, so 30 typed characters end at t. The fifth case shows the steps together. A blank
// inside the name stays.
TEST(LobbyActionsRules, GameNameLosesLeadingBlanksMarkupAndPercentAndKeepsTwenty) {
  const struct {
    std::u16string typed;
    std::u16string sent;
  } cases[] = {
      {u"  50%", u"50?"},
      {u"abcdefghijklmnopqrstuvwxyz0123", u"abcdefghijklmnopqrst"},
      {u"   ", u""},
      {u"#{!0xFFFF0000}#{~1}", u""},
      {u"  #{!0xFF00FF00}Big %% game", u"Big ?? game"},
      {u"a b", u"a b"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanGameName(c.typed), c.sent) << WideToUtf8(c.typed);
}

TEST(LobbyActionsRules, NameCheckAsksThePhraseFilterBeforeEmptiness) {
  // The phrase list is one shared instance, so the pattern set here is taken out again on the last
  // line. It matches inside a longer name, as "big gadget" shows.
  PhraseList::Instance().SetPatternsForTest({u"gadget"});
  EXPECT_EQ(CheckGameName(u"My game"), GameNameCheck::kValid);
  EXPECT_EQ(CheckGameName(u""), GameNameCheck::kEmpty);
  EXPECT_EQ(CheckGameName(u"big gadget"), GameNameCheck::kProfane);
  PhraseList::Instance().SetPatternsForTest({});
}

TEST(LobbyActionsRules, JoinEntersAStartedGameAndJoinsAWaitingOne) {
  GameParamsHeader header;
  EXPECT_EQ(JoinActionFor(nullptr), JoinAction::kNone);
  // Only bit 0x0001 decides: 0x0003 enters like 0x0001, and 0x0002 alone joins like 0x0000. With
  // no header at all there is nothing to do, hence kNone above.
  const struct {
    uint16_t options;
    JoinAction action;
  } cases[] = {{0x0000, JoinAction::kJoin},
               {0x0002, JoinAction::kJoin},
               {0x0001, JoinAction::kEnter},
               {0x0003, JoinAction::kEnter}};
  for (const auto& c : cases) {
    header.options = c.options;
    EXPECT_EQ(JoinActionFor(&header), c.action) << c.options;
  }
  // Either 0x40 or 0x80 is enough. 0x08 gives no right of its own, and 0x48 passes through its
  // 0x40 bit.
  const struct {
    uint16_t flags;
    bool copies;
  } moderators[] = {{0x00, false}, {0x08, false}, {0x40, true}, {0x80, true}, {0x48, true}};
  for (const auto& c : moderators) EXPECT_EQ(MayCopyGameId(c.flags), c.copies) << c.flags;
}

TEST(LobbyActionsRules, CooldownsHoldUntilTheGapHasPassed) {
  EXPECT_FALSE(CooldownPassed(102000, 100000, kHelpTeamGapMs));
  EXPECT_TRUE(CooldownPassed(102500, 100000, kHelpTeamGapMs));
  // The limit itself counts as passed: 2999 ms after the last use is refused, 3000 ms is accepted.
  EXPECT_FALSE(CooldownPassed(2999, 0, kOutpostGuideGapMs));
  EXPECT_TRUE(CooldownPassed(3000, 0, kOutpostGuideGapMs));
}

TEST(LobbyActionsRules, AClanInfoRequestWaitsUntilItsAnswerOrItsTimeOut) {
  struct Case {
    const char* name;
    int64_t now;
    // Zero stands for no request sent, so nothing is awaited then, whatever the time.
    int64_t requestedAt;
    bool answered;
    bool awaited;
  };
  // The wait lasts less than 10000 ms: 109999 - 100000 = 9999 is still awaited, and 110000 -
  // 100000 = 10000 is not. An answer ends it at once, as in the last case after 500 ms.
  const Case cases[] = {
      {"none sent", 5000, 0, false, false},
      {"just sent", 100000, 100000, false, true},
      {"a moment before the time-out", 109999, 100000, false, true},
      {"timed out", 110000, 100000, false, false},
      {"answered", 100500, 100000, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClanInfoAwaited(c.now, c.requestedAt, c.answered), c.awaited) << c.name;
}

TEST(LobbyActionsRules, WebAddressesPercentEncodeTheNickAndHash) {
  EXPECT_EQ(OutpostGuideAddress("https://site.test//"), "https://site.test/guide/outpost/");
  // A raw & would begin a new parameter and a raw # would end the query, so nick and hash are
  // encoded: the blank becomes %20, & becomes %26 and # becomes %23.
  EXPECT_EQ(CreateClanAddress("https://site.test/", "A b&c=d", "h#1/2?"),
            "https://site.test/features/clan/createform.php?login=A%20b%26c%3Dd&hash=h%231%2F2%3F");
}

// Takes the headers by value, so it can sort them and move them into the list. The order follows
// GameHeaderLess, not the order in which a test names its games.
GameParamsHeaderList SortedGames(std::vector<IntrusivePtr<GameParamsHeader>> headers) {
  GameParamsHeaderList list;
  std::sort(headers.begin(), headers.end(),
            [](const auto& a, const auto& b) { return GameHeaderLess(*a, *b); });
  list.headers = std::move(headers);
  return list;
}

IntrusivePtr<GameParamsHeader> ListedGame(int64_t id, uint16_t options) {
  auto header = MakeIntrusive<GameParamsHeader>();
  header->id = id;
  header->options = options;
  header->title = "Bravo2";
  header->text = u"Game";
  return header;
}

// The hex of a text's UTF-16LE code units, as the journal writes bodies.
std::string Utf16Hex(const std::u16string& text) {
  std::string hex;
  char unit[16];
  for (const char16_t c : text) {
    // The low byte is written first, as in UTF-16LE: M, 0x004D, gives "4D 00 ".
    std::snprintf(unit, sizeof unit, "%02X %02X ", c & 0xFF, c >> 8);
    hex += unit;
  }
  // Without its last blank the hex is also found where the text ends the body. pop_back on an
  // empty string is undefined, hence the test.
  if (!hex.empty()) hex.pop_back();
  return hex;
}

// Each key localises to its last part.
ScopedTokenLocalizer ActionTexts() {
  return ScopedTokenLocalizer({{u"Screen.Main.gamenamerequire", u"gamenamerequire"},
                               {u"Screen.Main.gamenamereinvalid", u"gamenamereinvalid"},
                               {u"msg.antiflood", u"antiflood"},
                               {u"msg.antibrutal", u"antibrutal"},
                               {u"clan.enlargepopup", u"place for %d"},
                               {u"clan.enlargewarning", u" enlargewarning"}});
}

// Yields null when the top screen is of another type, so a test can use it to show that a popup is
// open or that none is.
IntrusivePtr<PopupScreen> TopPopup() {
  return IntrusivePtr<PopupScreen>(dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()));
}

class LobbyActionsCreateGame : public LobbyPageFixture {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests may use the name box
  // without checking it again.
  void SetUp() override {
    LobbyPageFixture::SetUp();
    OpenLobby();
    ASSERT_TRUE(lobby->GetGameNameBox());
  }
};

TEST_F(LobbyActionsCreateGame, CleanedNameGoesOutAndTheFormIsStored) {
  lobby->GetGameNameBox()->SetText(u"  My game 50%");
  // Planted so that the check for an empty extraText below proves that the handler cleared it.
  lobby->NewGameForm().extraText = "left over";
  const size_t mark = Mark();
  OnNewGameButton(nullptr, 0, 0);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), lobby);
  const std::vector<std::string> sent = RequestsSince(mark);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 5), "401: ");
  EXPECT_NE(sent[0].find(Utf16Hex(u"My game 50?")), std::string::npos) << sent[0];
  EXPECT_EQ(lobby->GetNewGameForm().text, u"My game 50?");
  EXPECT_TRUE(lobby->GetNewGameForm().extraText.empty());
  EXPECT_NE(lobby->GetNewGameForm().seed, 0);
  const UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // The form keeps the name as UTF-16 and the settings as a narrow string; both must hold the
  // cleaned name, not the typed one.
  EXPECT_EQ(settings.gameTitle, "My game 50?");
  EXPECT_EQ(settings.gameType, lobby->GetNewGameForm().gameType);
  EXPECT_EQ(settings.timeout, lobby->GetNewGameForm().turnTime);
  EXPECT_EQ(settings.levelMin, lobby->GetNewGameForm().levelMin);
  EXPECT_EQ(settings.levelMax, lobby->GetNewGameForm().levelMax);
}

TEST_F(LobbyActionsCreateGame, RefusedNamesOpenTheirPopupAndChangeNothing) {
  const ScopedTokenLocalizer texts = ActionTexts();
  // A name of markup alone is empty after cleaning, so it gets the same popup as one of blanks.
  // The last case is caught by the phrase filter and gets the other text.
  const struct {
    std::u16string typed;
    std::u16string key;
  } cases[] = {
      {u"    ", u"gamenamerequire"},
      {u"#{!0xFFFF0000}", u"gamenamerequire"},
      {u"my gadget", u"gamenamereinvalid"},
  };
  // Read before the first try, because a refused name must leave both the settings and the form at
  // these values.
  const std::string title = UserConfig::Instance().GetSettings().gameTitle;
  const std::u16string formName = lobby->GetNewGameForm().text;
  const size_t mark = Mark();
  for (const auto& c : cases) {
    lobby->GetGameNameBox()->SetText(c.typed);
    OnNewGameButton(nullptr, 0, 0);
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup) << WideToUtf8(c.typed);
    ASSERT_TRUE(popup->GetMessageText());
    EXPECT_NE(popup->GetMessageText()->GetCaption().find(c.key), std::u16string::npos) << WideToUtf8(c.typed);
    // The popup must be gone before the next round, or TopPopup could return it again and hide a
    // missing one.
    GUIManager::Instance().PopScreen(popup);
    script->Idle();
  }
  EXPECT_EQ(UserConfig::Instance().GetSettings().gameTitle, title);
  EXPECT_EQ(lobby->GetNewGameForm().text, formName);
  EXPECT_TRUE(RequestsSince(mark).empty());
}

class LobbyActionsJoin : public LobbyPageFixture {
 protected:
  void SetUp() override {
    LobbyPageFixture::SetUp();
    OpenLobby();
    ASSERT_TRUE(lobby->GetGameListGrid());
    lobby->GetGames() = SortedGames({ListedGame(11, 0), ListedGame(13, 0x0001)});
    lobby->UpdateGameList();
  }
  // Selects the row of the game.
  void SelectGame(int64_t id) {
    const IntrusivePtr<GUIGrid>& grid = lobby->GetGameListGrid();
    for (int32_t i = 0; i < grid->GetItemCount(); ++i) {
      // Rows carry the game id as their value. The search goes by it because sorting decides the
      // row; an id not in the list leaves the selection as it was.
      if (grid->GetItem(i)->GetValue() == id) grid->Select(i);
    }
  }
};

TEST_F(LobbyActionsJoin, AWaitingGameIsJoinedAndAStartedOneEntered) {
  const size_t mark = Mark();
  SelectGame(11);
  OnJoinGameButton(nullptr, 0, 0);
  // The body begins with the id, low byte first: 11 is 0x0B.
  EXPECT_EQ(RequestsSince(mark), (std::vector<std::string>{"404: 0B 00 00 00 00 00 00 00 00 00"}));

  player->flags = 0x40;
  SelectGame(13);
  const size_t second = Mark();
  OnJoinGameButton(nullptr, 0, 0);
  EXPECT_EQ(SaidSince(second), (std::vector<SaidLine>{{"", u"/entergame 13"}}));
}

TEST_F(LobbyActionsJoin, DoubleClickActsAsTheJoinButton) {
  SelectGame(11);
  const size_t mark = Mark();
  OnGameListDoubleClick(lobby->GetGameListGrid(), lobby->GetGameListGrid()->GetSelectedIndex());
  EXPECT_EQ(RequestsSince(mark), (std::vector<std::string>{"404: 0B 00 00 00 00 00 00 00 00 00"}));
}

TEST_F(LobbyActionsJoin, RightClickCopiesTheIdForModeratorsOnly) {
  const IntrusivePtr<GUIEditBox>& input = lobby->GetInputBox();
  ASSERT_TRUE(input);
  const struct {
    uint16_t flags;
    std::u16string text;
  } cases[] = {{0x00, u""}, {0x08, u""}, {0x40, u"11 "}, {0x80, u"11 "}};
  for (const auto& c : cases) {
    input->SetText(u"");
    player->flags = c.flags;
    SelectGame(11);
    OnGameListRightClick(lobby->GetGameListGrid(), lobby->GetGameListGrid()->GetSelectedIndex());
    EXPECT_EQ(input->GetText(false, false), c.text) << c.flags;
  }
  // Row 99 does not exist. The player still has 0x80 from the last case, so it is the index alone
  // that keeps the text at "11 ".
  OnGameListRightClick(lobby->GetGameListGrid(), 99);
  EXPECT_EQ(input->GetText(false, false), u"11 ");
}

TEST_F(LobbyActionsJoin, ABusyClientNeitherJoinsEntersNorCreates) {
  // A valid name is typed in so that only the busy state can keep the new game from being sent.
  lobby->GetGameNameBox()->SetText(u"My game");
  Client().CloseActivities(5000);
  const size_t mark = Mark();
  SelectGame(11);
  OnJoinGameButton(nullptr, 0, 0);
  OnGameListDoubleClick(lobby->GetGameListGrid(), lobby->GetGameListGrid()->GetSelectedIndex());
  OnNewGameButton(nullptr, 0, 0);
  player->flags = 0x40;
  SelectGame(13);
  OnJoinGameButton(nullptr, 0, 0);
  EXPECT_TRUE(RequestsSince(mark).empty());
}

TEST_F(LobbyActionsJoin, ADoubleClickOnAPlayerAsksWhoItIs) {
  auto list = MakeIntrusive<PlayerTagSortedBlock>();
  for (const char* nick : {"Bravo2", "Carol3"}) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    ASSERT_TRUE(list->Insert(tag));
  }
  Client().UpdatePlayerList(1, list);
  lobby->SelectPlayerList(1);
  lobby->BuildPlayerList(1);
  const IntrusivePtr<GUIGrid>& grid = lobby->GetPlayerListGrid(1);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->GetItemCount(), 2);
  const size_t mark = Mark();
  // Index 0 is a real row, but nothing is selected yet, and the handler asks only about a selected
  // row.
  OnPlayerListDoubleClick(grid, 0);
  grid->Select(1);
  OnPlayerListDoubleClick(grid, 1);
  const std::vector<SaidLine> said = SaidSince(mark);
  ASSERT_EQ(said.size(), 1u) << "nothing without a selected row";
  // The nick is read from the lobby's own list because the test does not fix which of the two
  // stands in row 1; the next check makes sure it is one of them.
  EXPECT_EQ(said[0].text, u"/whois " + WidenString(lobby->GetPlayerListNicks(1)[1]));
  EXPECT_TRUE(said[0].text == u"/whois Bravo2" || said[0].text == u"/whois Carol3");
}

// The lobby in area 5 while clans register for its outpost; the player leads clan 45.
class LobbyActionsPanels : public LobbyPageFixture {
 protected:
  void SetUp() override {
    LobbyPageFixture::SetUp();
    // Set before the lobby opens. The outpost added afterwards has the same area, 5, which is also
    // the number in the /blockpost lines the tests expect.
    player->area = 5;
    player->level = 25;
    player->clanRole = 7;
    OpenLobby();
    auto outpost = MakeIntrusive<BlockpostInfo>();
    outpost->areaId = 5;
    Client().SetBlockpost(outpost);
  }
  void TearDown() override {
    // The client is shared between tests, so the outpost and clan data put into it are taken out
    // here, before the base fixture is torn down.
    Client().SetBlockpost(nullptr);
    Client().SetClanData(nullptr);
    LobbyPageFixture::TearDown();
  }
};

TEST_F(LobbyActionsPanels, RegisterOnlyWhileNoOutpostBattleRuns) {
  size_t mark = Mark();
  OnOutpostJoinButton(nullptr, 0, 0);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/blockpost 5 register 45"}}));
  // With a battleTime set, the join handler says nothing and the enter handler sends that number
  // as the game to enter, so the two calls below give one line.
  Client().GetBlockpost()->battleTime = 77;
  AdvanceTime(1000);
  mark = Mark();
  OnOutpostJoinButton(nullptr, 0, 0);
  OnOutpostEnterGameButton(nullptr, 0, 0);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/entergame 77"}}));
}

TEST_F(LobbyActionsPanels, HelpTeamRequestsShareOneAntifloodTimer) {
  const ScopedTokenLocalizer texts = ActionTexts();
  const IntrusivePtr<GUIComponent> first = Get("bp_helpteam0");
  const IntrusivePtr<GUIComponent> second = Get("bp_helpteam1");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  const size_t mark = Mark();
  OnOutpostHelpTeamButton(first, 0, 0);
  TakeQueued();
  // The second button is refused 2000 ms after the first click and let through at 3000 ms. That
  // last try comes only 1000 ms after the refused one, so a refusal does not restart the timer.
  AdvanceTime(2000);
  OnOutpostHelpTeamButton(second, 0, 0);
  const std::vector<QueuedLine> queued = TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].key, "$sc");
  EXPECT_NE(queued[0].text.find(u"antiflood"), std::u16string::npos);
  AdvanceTime(1000);
  OnOutpostHelpTeamButton(second, 0, 0);
  // The panel's refresh sets the buttons' tags, the last part of each line.
  const std::vector<SaidLine> said = SaidSince(mark);
  ASSERT_EQ(said.size(), 2u);
  for (const SaidLine& line : said) EXPECT_EQ(line.text.rfind(u"/blockpost 5 helper Owner1 ", 0), 0u);
}

TEST_F(LobbyActionsPanels, HelpTeamCarriesTheSideOrMinusOneForTheOwnSide) {
  // -1 is sent only when the button's side is the one the player is registered on: registered on
  // side 1, button 1 sends -1 while button 0 still sends 0.
  const struct {
    const char* button;
    bool registeredOnSide1;
    const char16_t* sent;
  } cases[] = {{"bp_helpteam0", false, u"/blockpost 5 helper Owner1 0"},
               {"bp_helpteam1", false, u"/blockpost 5 helper Owner1 1"},
               {"bp_helpteam1", true, u"/blockpost 5 helper Owner1 -1"},
               {"bp_helpteam0", true, u"/blockpost 5 helper Owner1 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The cases share one outpost, so the registration of the case before has to be removed first.
    Client().GetBlockpost()->registeredNames[1].clear();
    if (c.registeredOnSide1) Client().GetBlockpost()->registeredNames[1].insert("Owner1");
    AdvanceTime(3000);
    const size_t mark = Mark();
    OnOutpostHelpTeamButton(Get(c.button), 0, 0);
    EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", c.sent}}));
  }
}

TEST_F(LobbyActionsPanels, OutpostGuideOpensOnceWithinThreeSeconds) {
  WebSites::Instance().shopSite = "https://guide.test/";
  FakeOpener opener(std::filesystem::path(std::getenv("TMPDIR")));
  OnOutpostDescription(nullptr, 0, 0);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[https://guide.test/guide/outpost/]\n");
  opener.Forget();
  AdvanceTime(2999);
  OnOutpostDescription(nullptr, 0, 0);
  EXPECT_FALSE(opener.Opened());
  // Brings the time since the first opening to 2999 + 1 = 3000 ms. The refused click in between
  // did not start the gap anew.
  AdvanceTime(1);
  OnOutpostDescription(nullptr, 0, 0);
  EXPECT_EQ(opener.WaitForOpener(), "1\n[https://guide.test/guide/outpost/]\n");
}

TEST_F(LobbyActionsPanels, CreateClanFormCarriesTheEncodedHashWhichNoLogLineHolds) {
  WebSites::Instance().shopSite = "https://site.test";
  Client().GetAccount().webHash = "s3cr3t/+=";
  const std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  FakeOpener opener(std::filesystem::path(std::getenv("TMPDIR")));
  OnCreateClanButton(nullptr, 0, 0);
  EXPECT_EQ(opener.WaitForOpener(),
            "1\n[https://site.test/features/clan/createform.php?login=Owner1&hash=s3cr3t%2F%2B%3D]\n");
  // The page must get the hash but the log must not. The second check shows that the opening was
  // logged at all; without it an empty log would pass too.
  EXPECT_EQ(log->CountLinesWith("s3cr3t"), 0u);
  EXPECT_TRUE(log->HasLineWith("createform.php"));
}

TEST_F(LobbyActionsPanels, ClanMessageIsTrimmedCleanedAndFiltered) {
  const ScopedTokenLocalizer texts = ActionTexts();
  // Blanks at both ends go, and so do quotes and line breaks inside, since the message itself is
  // sent between quotes. A message left empty sends nothing, and one that the filter catches opens
  // a popup instead.
  const struct {
    std::u16string typed;
    std::vector<SaidLine> said;
    bool antibrutal;
  } cases[] = {
      {u"  word  ", {{"", u"/clanmessage 45 \"word\""}}, false},
      {u"     ", {}, false},
      {u"say \"x\" -all\nnow", {{"", u"/clanmessage 45 \"say x -allnow\""}}, false},
      {u"a gadget here", {}, true},
  };
  for (const auto& c : cases) {
    OnClanMessageButton(nullptr, 0, 0);
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->GetEditBox());
    popup->GetEditBox()->SetText(c.typed);
    const size_t mark = Mark();
    const IntrusivePtr<GUIComponent> yes = popup->GetComponent("yesbutton");
    ASSERT_TRUE(yes);
    PopupScreen::OnYes(yes, 0, 0);
    // The popup need not close within the call, so tasks are pumped until another screen is on
    // top. Only then can TopPopup tell a follow-up popup from the answered one.
    ASSERT_TRUE(PumpTasksUntil([&] { return GUIManager::Instance().GetTopScreen() != popup; }));
    const IntrusivePtr<PopupScreen> after = TopPopup();
    EXPECT_EQ(after != nullptr, c.antibrutal) << WideToUtf8(c.typed);
    if (after) {
      EXPECT_NE(after->GetMessageText()->GetCaption().find(u"antibrutal"), std::u16string::npos);
      GUIManager::Instance().PopScreen(after);
      script->Idle();
    }
    EXPECT_EQ(SaidSince(mark), c.said) << WideToUtf8(c.typed);
    AdvanceTime(1000);
  }
}

TEST_F(LobbyActionsPanels, EnlargementWarnsANonLeaderAndDisablesTheButtonOnYes) {
  const ScopedTokenLocalizer texts = ActionTexts();
  // The same popup opens for the clan's leader and for another member; the warning is added only
  // when the clan data name another leader, here player 9.
  for (const int64_t leader : {kOwnPlayerId, int64_t{9}}) {
    Client().SetClanData(MakeIntrusive<ClanData>(45, leader, "Own"));
    OnClanEnlargeButton(nullptr, 0, 0);
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    const std::u16string message = popup->GetMessageText()->GetCaption();
    EXPECT_EQ(message.find(u"enlargewarning") != std::u16string::npos, leader != kOwnPlayerId) << leader;
    EXPECT_EQ(popup->GetYesCallback(), &OnClanEnlargeConfirmed);
    GUIManager::Instance().PopScreen(popup);
    script->Idle();
  }
  const IntrusivePtr<GUIComponent> button = Get("clanenlargebtn");
  ASSERT_TRUE(button);
  // Enabled first, so that finding it disabled afterwards is the handler's doing.
  button->SetEnabled(true);
  const size_t mark = Mark();
  OnClanEnlargeConfirmed(nullptr);
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/clanupgrade 45 enlarge 1"}}));
}

}  // namespace
}  // namespace qlx::test::lobby_actions_test
