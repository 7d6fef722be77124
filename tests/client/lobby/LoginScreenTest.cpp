/*
 * Drives the real login screen through its pages: tests fill the client's shared LoginData, push
 * the screen, press buttons by calling its handlers, and read back visible pages, captions and
 * state. Time comes from the fixture's clock, so ten-second waits pass at once. Requests go to a
 * local peer that gives no answers, which makes each waiting page run into its timeout. The last
 * test swaps in a nearly empty layout to check that the screen copes with absent parts.
 */
#include "client/lobby/LoginScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/LoginRules.h"
#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "tests/client/lobby/AccountFixtures.h"
#include "tests/engine/gui/ScreenFixture.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/TokenLocalizer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::login_screen_test {
namespace {

// Supplies the screen's surroundings: readable texts for the keys it shows, and a peer with one
// listener for authorization and one for the game. The helpers look parts up by name on each call,
// so tests hold few pointers into the layout.
class LoginScreenTest : public ScreenFixture {
 protected:
  // The base SetUp runs first because the helpers below depend on its clock, script and log. The
  // texts are set before any screen is pushed, so titles and messages can be compared as plain
  // English.
  void SetUp() override {
    ScreenFixture::SetUp();
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"Autorization.pagetitle0", u"Sign in"},
        {u"Autorization.pagetitle1", u"Please wait"},
        {u"Autorization.pagetitle2", u"New nick"},
        {u"Autorization.pagetitle3", u"Choose a nick"},
        {u"Autorization.pagetitle4", u"Choose a server"},
        {u"Autorization.pagetitle5", u"Message"},
        {u"Autorization.pagetitle6", u"Merge accounts"},
        {u"Autorization.createnickerr2", u"Play the new nick first"},
        {u"Autorization.deleteerr", u"Only a fresh nick"},
        {u"Autorization.checkingnick", u"Checking"},
        {u"authorization", u"Signing in"},
        {u"enteringgame", u"Entering"},
        {u"loader_rid_26", u"No answer"},
        {u"msg.loginerr_response", u"Server silent"},
    }));
    // Requests go to a silent authorization server and a game server that never answers.
    authPort = peer.AddListener("auth");
    gamePort = peer.AddListener("game");
    // AutorizationClient is a shared instance, so it must be pointed at the peer before a test
    // presses the login button.
    AutorizationClient::Instance().SetHost("127.0.0.1");
    AutorizationClient::Instance().SetPort(authPort);
  }

  // Moving the clock alone changes nothing on the screen; the frame after it is what lets the
  // screen notice the elapsed time. The jump happens in one step, so a timeout is tested against
  // the whole amount.
  void Wait(int64_t ms) {
    clock->Advance(static_cast<uint64_t>(ms));
    script->Idle();
  }

  // Runs one frame after the push so that the tests work with a loaded screen. Data the screen
  // should start from has to be set before this call or followed by one of its Show methods.
  IntrusivePtr<LoginScreen> PushLogin() {
    auto login = MakeIntrusive<LoginScreen>();
    GUIManager::Instance().PushScreen(login, 0, true);
    script->Idle();
    return login;
  }

  // This is the client's own data, not a copy: tests use it both to prepare an account and to see
  // what the screen wrote back, such as the chosen nick or the server slot.
  static LoginData& Data() { return GameClient::Instance().GetLoginData(); }

  static IntrusivePtr<GUIComponent> Part(const LoginScreen& screen, const std::string& name) {
    return screen.GetRoot()->FindComponent(name, true);
  }
  // Edit boxes are looked up as base objects rather than components. The cast yields null for an
  // object of another type, which the ASSERT in the layout test catches. Wrapping the raw pointer
  // again is fine because the reference count lives in the object.
  static IntrusivePtr<GUIEditBox> Box(const LoginScreen& screen, const std::string& name) {
    return IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(screen.FindBaseObject(name, nullptr).get()));
  }
  // Calls the click handler directly, without mouse input. The handler tells the buttons apart by
  // the component it is given, so the name has to match the layout.
  static void Press(const LoginScreen& screen, const std::string& button) {
    LoginScreen::OnComponent(Part(screen, button), 0, 0);
  }
  // The pages shown, by number.
  static std::vector<int32_t> ShownPages(const LoginScreen& screen) {
    // Looks at each page instead of asking the screen for its current one, so a page left visible
    // by mistake shows up as an extra number. It needs a layout that holds all the pages, since
    // each one is dereferenced.
    std::vector<int32_t> shown;
    for (int32_t page = 0; page < LoginScreen::kPageCount; ++page) {
      if (Part(screen, "page" + std::to_string(page))->IsVisible()) shown.push_back(page);
    }
    return shown;
  }
  static std::u16string Title(const LoginScreen& screen) { return Part(screen, "title")->GetCaption(); }
  // The caption of the message page's text.
  static std::u16string Message(const LoginScreen& screen) {
    // The search starts at page5 because the waiting page, page1, has a "messagetext" of its own.
    return Part(screen, "page5")->FindComponent("messagetext", true)->GetCaption();
  }

  // The peer is a member, so its listeners stay open for the whole test. Both ports are 0 until
  // SetUp has added the listeners.
  testpeer::PeerServer peer;
  uint16_t authPort = 0;
  uint16_t gamePort = 0;

  int32_t Warnings() const {
    int32_t count = 0;
    // Level 2 marks a warning in the recorded log.
    for (const auto& line : log->lines) count += line.level == 2 ? 1 : 0;
    return count;
  }
};

TEST_F(LoginScreenTest, TheLayoutHoldsEveryPartAndTheCodeBuiltLists) {
  const IntrusivePtr<LoginScreen> login = PushLogin();
  ASSERT_TRUE(login->IsLoaded());
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(login->GetName(), "LoginScreen");
  EXPECT_EQ(FindLoginScreen(), login);
  // The account has no data at this point, so the merge button starts out hidden.
  EXPECT_FALSE(Part(*login, "mergenickbtn")->IsVisible());
  struct List {
    IntrusivePtr<GUIGrid> grid;
    const char* name;
    int32_t rows;
    float cellWidth;
    float cellHeight;
    float x;
  };
  // Each row gives the grid's name, row count, cell size and x position. Both lists come out
  // equally high: 6 rows of 26 and 3 rows of 52 are 156 each.
  for (const List& list : {List{login->GetNickList(), "nicklist", 6, 220.0f, 26.0f, -80.0f},
                           List{login->GetServerList(), "serverlist", 3, 300.0f, 52.0f, 0.0f}}) {
    ASSERT_TRUE(list.grid) << list.name;
    EXPECT_EQ(list.grid->GetName(), list.name);
    EXPECT_EQ(list.grid->GetRoot()->GetName(), std::string(list.name) + "_root");
    EXPECT_EQ(list.grid->GetColumnCount(), 1) << list.name;
    EXPECT_EQ(list.grid->GetRowCount(), list.rows) << list.name;
    EXPECT_EQ(list.grid->GetCellWidth(), list.cellWidth) << list.name;
    EXPECT_EQ(list.grid->GetCellHeight(), list.cellHeight) << list.name;
    EXPECT_EQ(list.grid->GetBackgroundColor(), 0xD0000000u) << list.name;
    EXPECT_EQ(list.grid->GetSelectorColor(), 0xFF999999u) << list.name;
    EXPECT_TRUE(list.grid->IsSelectable()) << list.name;
    EXPECT_EQ(list.grid->GetEnabledCursor(), 1) << list.name;
    EXPECT_EQ(list.grid->GetDisabledCursor(), 0) << list.name;
    EXPECT_EQ(list.grid->GetPosition(), Vector3f(list.x, -20.0f, -10.0f)) << list.name;
  }
  // The grids are created in code, so their place in the tree is checked as well: they must hang
  // below their page, or they would stay visible when the page is hidden.
  EXPECT_TRUE(login->GetNickList()->GetRoot()->IsDescendantOf(Part(*login, "page3").get()));
  EXPECT_TRUE(login->GetServerList()->GetRoot()->IsDescendantOf(Part(*login, "page4").get()));
  struct BoxCase {
    const char* name;
    std::u16string_view characters;
    int32_t maxLength;
    char16_t mask;
  };
  // The two password boxes differ in length, 35 against 60, because one serves the login page and
  // the other the merge page. A mask of 0 means the text is shown as typed.
  const BoxCase boxes[] = {
      {"editlogin", kLoginCharacters, 50, 0}, {"editpassword", u"", 35, u'*'},
      {"editnick", kNickCharacters, 14, 0},   {"editlogin2", kLoginCharacters, 50, 0},
      {"editpassword2", u"", 60, u'*'},
  };
  for (const BoxCase& box : boxes) {
    const IntrusivePtr<GUIEditBox> edit = Box(*login, box.name);
    ASSERT_TRUE(edit) << box.name;
    EXPECT_EQ(edit->GetAllowedCharacters(), box.characters) << box.name;
    EXPECT_EQ(edit->GetMaxLength(), box.maxLength) << box.name;
    EXPECT_EQ(edit->GetMaskingChar(), box.mask) << box.name;
  }
  EXPECT_EQ(Part(*login, "quitbutton")->GetTag(), 0);
  EXPECT_TRUE(Part(*login, "quitbutton")->IsDescendantOf(Part(*login, "page0").get()));
  // The tags matter beyond the layout: a click on a gender button stores its tag as the gender, so
  // swapping them would swap the choice.
  EXPECT_EQ(Part(*login, "gender0")->GetTag(), 0);
  EXPECT_EQ(Part(*login, "gender1")->GetTag(), 1);
}

TEST_F(LoginScreenTest, OnePageAtATimeUnderItsTitle) {
  const IntrusivePtr<LoginScreen> login = PushLogin();
  const std::u16string titles[] = {u"Sign in",         u"Please wait", u"New nick",      u"Choose a nick",
                                   u"Choose a server", u"Message",     u"Merge accounts"};
  // Going through the pages in order also proves that each switch hides the page before it, since
  // exactly one page may be visible after every step.
  for (int32_t page = 0; page < LoginScreen::kPageCount; ++page) {
    EXPECT_EQ(login->SwitchPage(page), Part(*login, "page" + std::to_string(page)));
    EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{page});
    EXPECT_EQ(Title(*login), titles[page]);
    EXPECT_EQ(login->GetCurrentPage(), page);
  }
}

TEST_F(LoginScreenTest, TheLoginButtonFollowsTheTypedLengths) {
  Data().login = "player";
  const IntrusivePtr<LoginScreen> login = PushLogin();
  login->ShowLoginPage();
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{0});
  // The remembered login is copied into the box and the box takes the focus. The button is still
  // off because "player" is long enough but no password has been typed.
  EXPECT_EQ(Box(*login, "editlogin")->GetText(false, false), u"player");
  EXPECT_TRUE(Box(*login, "editlogin")->HasFocus());
  const IntrusivePtr<GUIComponent> button = Part(*login, "loginbutton");
  EXPECT_FALSE(button->IsEnabled());
  struct Case {
    std::u16string login;
    std::u16string password;
    bool enabled;
  };
  const Case cases[] = {
      {u"abc", u"secret", false},
      {u"abcd", u"secret", true},
      {u"abcd", u"12345", false},
      {u"a b!c@d.e", u"secret", true},  // the blank and "!" never get in: "abc@d.e"
  };
  // Setting the text runs the same check as typing, so the button is right after each change. The
  // rows build on each other: each one replaces what the row before it left in the boxes.
  for (const Case& c : cases) {
    Box(*login, "editlogin")->SetText(c.login);
    Box(*login, "editpassword")->SetText(c.password);
    // The failure message prints the length that remained after filtering, because that is the
    // length the rule sees.
    EXPECT_EQ(button->IsEnabled(), c.enabled) << Box(*login, "editlogin")->GetText(false, false).size();
  }
  EXPECT_EQ(Box(*login, "editlogin")->GetText(false, false), u"abc@d.e");
  // Letters, digits, the hyphen and the underscore stay in a nick, while the blank is dropped.
  Box(*login, "editnick")->SetText(u"Ab-cd_1 x");
  EXPECT_EQ(Box(*login, "editnick")->GetText(false, false), u"Ab-cd_1x");
}

TEST_F(LoginScreenTest, NickListRowsSelectionAndTheServerList) {
  Data().login = "a@b.c";
  Data().accountFlag = true;
  // Bravo2 has never been played (its last number is 0). That one nick blocks creating and merging
  // for the whole account, and it is the only one that may be deleted.
  FillAccount(Data(), {{"Alpha1", 1, 5}, {"Bravo2", 0, 0}}, {{"Main", 3}, {"Spare", 7}});
  const IntrusivePtr<LoginScreen> login = PushLogin();
  login->ShowNickList();
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{3});
  const IntrusivePtr<GUIGrid>& nicks = login->GetNickList();
  ASSERT_EQ(nicks->GetItemCount(), 2);
  // The first row is selected without a click, and that selection already writes the chosen nick
  // and enables ok.
  EXPECT_EQ(nicks->GetSelectedIndex(), 0);
  // An item's value is its index in the account's nick list.
  EXPECT_EQ(nicks->GetItem(1)->GetValue(), 1);
  EXPECT_EQ(Data().chosenNick, "Alpha1");
  EXPECT_TRUE(Part(*login, "selnickokbtn")->IsEnabled());
  EXPECT_TRUE(Part(*login, "createnickbtn")->IsVisible());
  EXPECT_FALSE(Part(*login, "createnickbtn")->IsEnabled());
  EXPECT_EQ(Part(*login, "createnickbtn")->GetHint(), u"Play the new nick first");
  EXPECT_EQ(Part(*login, "mergenickbtn")->GetHint(), u"Play the new nick first");
  EXPECT_FALSE(Part(*login, "deletenickbtn")->IsEnabled());
  EXPECT_EQ(Part(*login, "deletenickbtn")->GetHint(), u"Only a fresh nick");
  // Selecting a row recomputes the buttons, so the delete hint disappears together with its
  // reason.
  nicks->Select(1);
  EXPECT_EQ(Data().chosenNick, "Bravo2");
  EXPECT_TRUE(Part(*login, "deletenickbtn")->IsEnabled());
  EXPECT_EQ(Part(*login, "deletenickbtn")->GetHint(), u"");

  Press(*login, "selnickokbtn");
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{4});
  ASSERT_EQ(login->GetServerList()->GetItemCount(), 2);
  // The slot is the server's own number, not its row: row 0 holds slot 3 and row 1 holds slot 7.
  EXPECT_EQ(Data().serverSlot, 3);
  login->GetServerList()->Select(1);
  EXPECT_EQ(Data().serverSlot, 7);
  EXPECT_TRUE(Part(*login, "selserverokbtn")->IsEnabled());
  // Cancel goes back one page at a time, from the servers to the nicks and from there to the
  // login.
  Press(*login, "selservercancelbtn");
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{3});
  Press(*login, "selnickcancelbtn");
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{0});
}

TEST_F(LoginScreenTest, ASingleNickGoesOnToTheServersAndNoNickToTheNewNickPage) {
  Data().login = "player";
  // A login without "@" and a single nick skip the nick page, and the nick still has to end up in
  // chosenNick. The two servers stop the skipping at the server page.
  FillAccount(Data(), {{"Alpha1", 1, 5}}, {{"Main", 3}, {"Spare", 7}});
  const IntrusivePtr<LoginScreen> login = PushLogin();
  login->ShowNickList();
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{4});
  EXPECT_EQ(Data().chosenNick, "Alpha1");

  FillAccount(Data(), {}, {});
  Data().newNick = "Fresh";
  Data().gender = 1;
  // With no nick to choose, the same call leads to the new nick page, filled from the stored name
  // and gender.
  login->ShowNickList();
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{2});
  EXPECT_EQ(Box(*login, "editnick")->GetText(false, false), u"Fresh");
  EXPECT_TRUE(Part(*login, "newnickokbtn")->IsEnabled());
  // The check mark exists only as caption markup: the chosen gender has the ok icon after its box,
  // the other one the box alone.
  EXPECT_EQ(Part(*login, "gender0")->GetCaption(), u"#{checkbox}");
  EXPECT_EQ(Part(*login, "gender1")->GetCaption(), u"#{checkbox}#{<-32}#{btn_ok}");
  // One click has to update both captions, since the two buttons act as a single choice.
  LoginScreen::OnGenderClick(Part(*login, "gender0"), 0, 0);
  EXPECT_EQ(Data().gender, 0);
  EXPECT_EQ(Part(*login, "gender0")->GetCaption(), u"#{checkbox}#{<-32}#{btn_ok}");
  EXPECT_EQ(Part(*login, "gender1")->GetCaption(), u"#{checkbox}");
  // Three characters are one below the minimum, so ok goes off again.
  Box(*login, "editnick")->SetText(u"Abc");
  EXPECT_FALSE(Part(*login, "newnickokbtn")->IsEnabled());
  Press(*login, "newnickcancelbtn");
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{0});
}

TEST_F(LoginScreenTest, TheMessagePageLeadsToItsReturnPage) {
  const IntrusivePtr<LoginScreen> login = PushLogin();
  // Each pair is the requested return page and the page that really follows. Page 5 is the message
  // page itself and 9 does not exist, so both fall back to the login page instead of leaving the
  // user stuck.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {9, 0}};
  for (const auto& [returnPage, next] : cases) {
    // The login page empties the account's lists.
    FillAccount(Data(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}}, {{"Main", 3}, {"Spare", 7}});
    login->ShowMessage(u"Wrong password", returnPage);
    EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{5});
    EXPECT_EQ(login->GetState(), LoginScreen::kMessageShown);
    EXPECT_EQ(Message(*login), u"#[*0]#{warning}\n\n#{!0xFFFF0000}Wrong password");
    Press(*login, "errokbutton");
    EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{next}) << returnPage;
    EXPECT_EQ(login->GetState(), LoginScreen::kIdle) << returnPage;
  }
}

TEST_F(LoginScreenTest, EachWaitingPageGivesUpAfterTenSeconds) {
  Data().login = "player";
  // Both servers carry the peer's game port, because this test really tries to enter one of them.
  // Two nicks and two servers keep both list pages from being skipped.
  FillAccount(Data(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}}, {{"Main", 3, gamePort}, {"Spare", 7, gamePort}});
  const IntrusivePtr<LoginScreen> login = PushLogin();
  login->ShowLoginPage();
  Box(*login, "editlogin")->SetText(u"player");
  Box(*login, "editpassword")->SetText(u"secret");
  Press(*login, "loginbutton");
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{1});
  EXPECT_EQ(login->GetState(), LoginScreen::kLoginSent);
  EXPECT_EQ(Part(*login, "page1")->FindComponent("messagetext", true)->GetCaption(), u"Signing in");
  // The data holds the MD5 of "secret" in upper-case hex, not the password itself.
  EXPECT_EQ(Data().GetPasswordHash(), "5EF50BDFAEBA5BE9DABDC9804099A663");
  // Sending clears the status. An old status would count as an answer and stop the timeout.
  EXPECT_EQ(Data().loginStatus, LoginData::kNoStatus);
  // The first wait stays below the limit and the second brings the total to 10200 ms, just past
  // 10000.
  Wait(9000);
  EXPECT_EQ(login->GetState(), LoginScreen::kLoginSent);
  Wait(1200);
  EXPECT_EQ(ShownPages(*login), std::vector<int32_t>{5});
  EXPECT_EQ(Message(*login), u"#[*0]#{warning}\n\n#{!0xFFFF0000}No answer");
  EXPECT_EQ(login->GetReturnPage(), 0);

  // A nick request after a login also gives up (its page has no button) and goes back to the nicks.
  Data().loginStatus = 0;
  login->ShowNewNickPage();
  Box(*login, "editnick")->SetText(u"Charlie3");
  // The status is 0 here, as after a successful login. For the login request that would end the
  // wait, for the nick request it must not.
  Press(*login, "newnickokbtn");
  EXPECT_EQ(login->GetState(), LoginScreen::kNickRequestSent);
  EXPECT_EQ(Part(*login, "page1")->FindComponent("messagetext", true)->GetCaption(), u"Checking");
  // The time counts from the new request, so a full wait is needed again.
  Wait(10200);
  EXPECT_EQ(Message(*login), u"#[*0]#{warning}\n\n#{!0xFFFF0000}No answer");
  EXPECT_EQ(login->GetReturnPage(), 3);

  // Entering a game server that does not answer goes back to the servers.
  login->ShowServerList();
  // The server page has already selected its first row, so ok can be pressed right away.
  Press(*login, "selserverokbtn");
  EXPECT_EQ(login->GetState(), LoginScreen::kEntering);
  EXPECT_EQ(Part(*login, "page1")->FindComponent("messagetext", true)->GetCaption(), u"Entering");
  Wait(10200);
  EXPECT_EQ(Message(*login), u"#[*0]#{warning}\n\n#{!0xFFFF0000}Server silent");
  EXPECT_EQ(login->GetReturnPage(), 4);
  // A message has no timeout of its own and stays until its button is pressed.
  Wait(20000);
  EXPECT_EQ(login->GetState(), LoginScreen::kMessageShown);
}

TEST_F(LoginScreenTest, ALayoutWithoutItsPartsWarnsOnceForEachAndKeepsWorking) {
  // Layouts are read relative to the working folder, so a small file in a temporary folder takes
  // the place of the real one for this test.
  ScopedWorkingFolder folder;
  std::filesystem::create_directories("data/-gui");
  std::ofstream("data/-gui/loginscreen.xml")
      << "<screen><name>LoginScreen</name><rootcomponent><name>root</name>"
         "<component><name>page0</name><component><name>holder</name>"
         "<editbox name=\"editlogin\" mode=\"2\" width=\"100\" height=\"20\"/></component></component>"
         "</rootcomponent></screen>";
  FillAccount(Data(), {{"Alpha1", 1, 5}, {"Bravo2", 1, 5}}, {{"Main", 3}, {"Spare", 7}});
  const IntrusivePtr<LoginScreen> login = PushLogin();
  ASSERT_TRUE(login->IsLoaded());
  // This is everything the screen looks for except page0 and editlogin, the two parts the small
  // layout does have.
  const char* const missing[] = {
      "title",
      "page1",
      "page2",
      "page3",
      "page4",
      "page5",
      "page6",
      "loginbutton",
      "quitbutton",
      "errokbutton",
      "newnickokbtn",
      "newnickcancelbtn",
      "selnickokbtn",
      "selnickcancelbtn",
      "createnickbtn",
      "deletenickbtn",
      "mergenickbtn",
      "selserverokbtn",
      "selservercancelbtn",
      "mergeokbutton",
      "mergecancelbutton",
      "gender0",
      "gender1",
      "editlogin2",
      "editpassword2",
      "editpassword",
      "editnick",
  };
  for (const char* name : missing) {
    int32_t lines = 0;
    for (const auto& line : log->lines) {
      const std::string text = line.text;
      // Compares the end of each warning with the name. The size check comes first because the
      // subtraction is unsigned: for a shorter text it would wrap and substr would throw. No name
      // in the list is the ending of another, so each warning counts once.
      const std::string tail = text.size() >= std::string(name).size()
                                   ? text.substr(text.size() - std::string(name).size())
                                   : std::string();
      lines += line.level == 2 && tail == name ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << name;
  }
  // Without page3 and page4 there is nowhere to put the lists, so they are not created and the
  // getters return null.
  EXPECT_FALSE(login->GetNickList());
  EXPECT_FALSE(login->GetServerList());
  // From here on the log must not grow: absent parts are reported once while loading, and later
  // calls pass over them silently.
  const size_t before = log->lines.size();
  login->ShowLoginPage();
  login->ShowNickList();
  login->ShowServerList();
  login->ShowNewNickPage();
  login->ShowMergePage();
  login->ShowMessage(u"Wrong password", 3);
  // A page number out of range gives null, while the page that exists can still be switched to.
  EXPECT_EQ(login->SwitchPage(9), nullptr);
  EXPECT_EQ(login->SwitchPage(0), Part(*login, "page0"));
  script->Idle(3);
  EXPECT_EQ(log->lines.size(), before);
}

}  // namespace
}  // namespace qlx::test::login_screen_test
