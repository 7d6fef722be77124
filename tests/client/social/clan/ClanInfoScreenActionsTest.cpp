/*
 * Drives the clan screen through its buttons and grids and checks which chat commands reach the
 * loopback peer. A test opens the screen with made-up members, takes a mark in the sent lines,
 * clicks, answers the popup and compares what was said since the mark. The pending action, pending
 * diplomacy state and target clan are static in the screen class, so the fixture resets them
 * before each test. Own relations live in the client, while another clan's relations are passed in
 * with its data. Popups and closing screens need frames to go away, hence the bounded idle loops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/ClanCommands.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "tests/client/net/chat/ChatSendFixture.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test::clan_info_screen_actions_test {
namespace {

// A file time in ticks of 100 ns, the unit of the clock, the outfit times and the relation times
// used here.
constexpr uint64_t kNow = 134418042000000000;
// One day in the same ticks: 86,400 seconds times 10,000,000.
constexpr int64_t kDay = 864'000'000'000;

// Records the award arrangement instead of opening it.
class RecordingClanInfoScreen : public ClanInfoScreen {
 public:
  void OpenAwardArrange() override { ++arranged; }
  int32_t arranged = 0;
};

// The defaults describe an online member without rank, so {"Bravo2"} alone is a complete entry.
struct Member {
  std::string nick;
  int8_t role = 0;
  int32_t state = PlayerTag::kStateLocation;
};

// The signed-in "Owner1" before the clan screen of clan 45 (owner 77), signed in to the loopback peer.
class ClanInfoScreenActions : public ChatSendFixture {
 protected:
  // The base fixture comes first because it provides the clock, the script and the client used
  // below. The clock is set before any member or relation is built, since their times are counted
  // back from kNow.
  void SetUp() override {
    ChatSendFixture::SetUp();
    ClanInfoScreen::ResetStateForTest();
    clock->SetFileTime(kNow, 0);
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    auto tags = MakeIntrusive<ClanTagBlock>();
    // These four ids are the known clans. A relation with an id outside them, such as 99, gets no
    // row in the diplomacy grid.
    for (const auto& [id, name] :
         {std::pair<int, const char*>{45, "Own"}, {46, "Rival"}, {47, "Friend"}, {48, "Other"}}) {
      auto tag = MakeIntrusive<ClanTag>();
      tag->id = static_cast<uint16_t>(id);
      tag->name = name;
      tags->Add(tag);
    }
    Client().SetClanTags(tags);
    auto own = MakeIntrusive<ClanDiplomacyTagBlock>();
    // State 2 with a start eight days back. This relation takes row 0 and the next one, state 1
    // with no time, takes row 1; the tests select by these indices.
    own->Set(MakeIntrusive<ClanDiplomacyTag>(46, 2, static_cast<int64_t>(kNow) - 8 * kDay));
    own->Set(MakeIntrusive<ClanDiplomacyTag>(47, 1, 0));
    Client().SetClanDiplomacy(own);
  }
  // Screens go first, with a frame to finish their removal, while the port and the relations they
  // may use are still in place. Then the registry gets back the base fixture's own port.
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    ScreenPortRegistry::Set(screens);
    Client().SetClanDiplomacy(nullptr);
    ChatSendFixture::TearDown();
  }

  // Builds one tag per entry in the given order. The outfit time, one day before kNow, is what
  // keeps the clan awake; the dormant case shifts this same field further back.
  static IntrusivePtr<PlayerTagBlock> Members(const std::vector<Member>& members, int16_t clanId = 45) {
    auto block = MakeIntrusive<PlayerTagBlock>();
    for (const Member& member : members) {
      auto tag = MakeIntrusive<PlayerTag>();
      tag->nick = member.nick;
      tag->clanId = clanId;
      tag->clanRole = member.role;
      tag->locationState = member.state;
      tag->level = 4;
      tag->outfit = MakeIntrusive<PlayerOutfit>();
      tag->outfit->time = static_cast<int64_t>(kNow) - kDay;
      block->tags.items.push_back(tag);
    }
    return block;
  }
  // The leader's own clan: "Owner1" leads, "Bravo2" fights, "Charlie3" is offline.
  static IntrusivePtr<PlayerTagBlock> OwnMembers() {
    // Row 0 is the leader with role 7, row 1 is Bravo2 and row 2 is Charlie3. Tests rely on these
    // positions when they call Select.
    return Members({{kOwnNick, 7}, {"Bravo2"}, {"Charlie3", 0, PlayerTag::kStateOffline}});
  }
  // The screen type is a parameter so that a test can open a recording subclass. The screen is
  // pushed before it gets its data, and one frame runs before the caller sees it.
  template <typename Screen = ClanInfoScreen>
  IntrusivePtr<Screen> Open(const IntrusivePtr<PlayerTagBlock>& members, int16_t clanId = 45,
                            const IntrusivePtr<ClanDiplomacyTagBlock>& relations = nullptr) {
    auto screen = MakeIntrusive<Screen>();
    GUIManager::Instance().PushScreen(screen, 0, true);
    // Without relations an empty block is passed. The own clan's page still lists two rows then,
    // because those come from the client's block filled in SetUp.
    screen->SetClanData(MakeIntrusive<ClanData>(clanId, 77, "Own"), members,
                        relations ? relations : MakeIntrusive<ClanDiplomacyTagBlock>());
    script->Idle();
    return screen;
  }
  // Null when no screen is open and also when the topmost screen is not a popup, so it doubles as
  // the check that no question is being asked.
  static IntrusivePtr<PopupScreen> TopPopup() {
    const auto& list = GUIManager::Instance().GetScreenList();
    return list.empty() ? nullptr : DynamicPointerCast<PopupScreen>(list.back());
  }
  // Presses the top popup's yes button and runs frames until it is gone.
  void AnswerYes() {
    // The reference is kept for the whole call, so the comparison below is against this very popup
    // and its address cannot be reused by a new one.
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
    // Waits for this popup to leave the top rather than for no popup at all, since an answer may
    // bring up another one, as the refused message does. The limit of 200 frames turns a popup
    // that stays into a failed assertion instead of a hang.
    for (int32_t i = 0; i < 200 && TopPopup() == popup; ++i) script->Idle();
    ASSERT_NE(TopPopup(), popup);
  }
  // Gives up silently after 200 frames; a caller that depends on the result has to check it.
  void RunUntilNoPopup() {
    for (int32_t i = 0; i < 200 && TopPopup(); ++i) script->Idle();
  }
  // Also gives up silently after 200 frames, so the caller looks the screen up again afterwards.
  void RunUntilClosed(const std::string& name) {
    for (int32_t i = 0; i < 200 && GUIManager::Instance().FindScreen(name); ++i) script->Idle();
  }
  // Moves the clock past the chat's flood interval.
  void PassFloodInterval() { AdvanceTime(1000); }
  // Converts to UTF-8 so that whole command lists can be compared with plain literals, order
  // included.
  static std::vector<std::string> Texts(const std::vector<SaidLine>& lines) {
    std::vector<std::string> texts;
    for (const SaidLine& line : lines) texts.push_back(WideToUtf8(line.text));
    return texts;
  }
  // Body of a diplomacy update with one entry: the count, the clan id with its low byte first,
  // then the state. For clan 48 and state 3 that is 1, 48, 0, 3. A state of -1 travels as 255.
  static std::vector<uint8_t> OneRelation(int16_t clan, int8_t state) {
    std::vector<uint8_t> body = {1, static_cast<uint8_t>(clan & 0xFF), static_cast<uint8_t>(clan >> 8),
                                 static_cast<uint8_t>(state)};
    // States 2 and 4 carry eight more bytes, zero here, making the body 12 bytes long instead of
    // 4. State 9 gets no such tail.
    if (state == 2 || state == 4) body.insert(body.end(), 8, 0);
    return body;
  }
  // Copies the captions, so a result describes the grid at the time of the call and has to be
  // fetched again after an update.
  static std::vector<std::string> RowTexts(const ClanInfoScreen& screen) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < screen.GetDiplomacyGrid()->GetItemCount(); ++i)
      rows.push_back(WideToUtf8(screen.GetDiplomacyGrid()->GetItem(i)->GetText()));
    return rows;
  }
};

TEST_F(ClanInfoScreenActions, AStatusButtonAsksThenSendsTheRoleAndTheRefresh) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  EXPECT_FALSE(screen->GetComponent("toolpanel")->IsVisible());
  EXPECT_TRUE(screen->GetComponent("ownerbutton")->IsVisible() == false);
  // Row 1 is Bravo2. Selecting a member is what brings up the tool panel.
  screen->GetMemberGrid()->Select(1);
  EXPECT_TRUE(screen->GetComponent("toolpanel")->IsVisible());
  // Bravo2 already has role 0, so the button for that role is disabled while the one for role 3
  // can be pressed.
  EXPECT_FALSE(screen->GetComponent("statusbtn0")->IsEnabled());
  EXPECT_TRUE(screen->GetComponent("statusbtn3")->IsEnabled());
  EXPECT_TRUE(screen->GetComponent("clandelbtn")->IsVisible());
  EXPECT_EQ(WideToUtf8(screen->GetComponent("clanstatus")->GetCaption()),
            WideToUtf8(Localize(u"$hierarchy.clan.clanstatushint")) + "0");

  const size_t mark = Mark();
  screen->GetComponent("statusbtn3")->FireClick(true);
  // The action is stored at the click, before the question is answered.
  EXPECT_EQ(ClanInfoScreen::GetPendingClanAction(), 3);
  ASSERT_TRUE(TopPopup());
  EXPECT_NE(TopPopup()->GetMessageText()->GetCaption().find(u"Bravo2"), std::u16string::npos);
  AnswerYes();
  // The yes has just sent commands, so the clock moves on to keep the flood check from being the
  // reason for silence in the second half.
  PassFloodInterval();
  // No: nothing is sent and the pending action stays.
  screen->GetComponent("clandelbtn")->FireClick(true);
  PopupScreen::OnNo(TopPopup()->GetNoButton(), 0, 0);
  RunUntilNoPopup();
  // The expel button stores 8, and declining does not clear it.
  EXPECT_EQ(ClanInfoScreen::GetPendingClanAction(), 8);
  // One yes yields two lines in this order: the change, then the request for fresh clan data. The
  // declined expel adds nothing.
  EXPECT_EQ(Texts(SaidSince(mark)),
            (std::vector<std::string>{"/clanpermission 45 Bravo2 3", "/claninfo 45"}));
}

TEST_F(ClanInfoScreenActions, AYesAfterTheScreenClosedSendsNothing) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  screen->GetMemberGrid()->Select(1);
  screen->GetComponent("clandelbtn")->FireClick(true);
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  // Removes the clan screen from beneath its own popup. The local reference keeps the object
  // alive, so this covers a screen that still exists but is no longer open.
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(screen.get()));
  script->Idle();
  ASSERT_FALSE(GUIManager::Instance().FindScreen(ClanInfoScreen::kName));
  // Marked only now, so just the effect of the late answer is counted.
  const size_t mark = Mark();
  AnswerYes();
  EXPECT_TRUE(SaidSince(mark).empty());
}

TEST_F(ClanInfoScreenActions, AMemberGoneAtTheAnswerSendsNothing) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  // Row 2 is Charlie3, the last of three. After the refresh below only rows 0 and 1 exist, so the
  // index remembered at the click no longer names a member.
  screen->GetMemberGrid()->Select(2);
  screen->GetComponent("clandelbtn")->FireClick(true);
  // The refresh lists one member fewer: the selected row is gone.
  screen->SetClanData(screen->GetClan(), Members({{kOwnNick, 7}, {"Bravo2"}}),
                      MakeIntrusive<ClanDiplomacyTagBlock>());
  const size_t mark = Mark();
  AnswerYes();
  EXPECT_TRUE(SaidSince(mark).empty());
}

TEST_F(ClanInfoScreenActions, TheSloganPopupIsLimitedAndSendsTheCleanText) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  screen->GetComponent("infoeditbtn")->FireClick(true);
  const IntrusivePtr<PopupScreen> popup = TopPopup();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->GetEditBox());
  // The limit is checked twice: in the edit box, where it is enforced, and in the question, where
  // the player reads it.
  EXPECT_EQ(popup->GetEditBox()->GetMaxLength(), 140);
  EXPECT_NE(popup->GetMessageText()->GetCaption().find(u"140"), std::u16string::npos);
  // Outer blanks and inner quotes are there to be removed: the command puts its own quotes around
  // the text, and what remains is Stand firm.
  popup->SetEditText(u"  Stand \"firm\"  ");
  const size_t mark = Mark();
  AnswerYes();
  EXPECT_EQ(Texts(SaidSince(mark)),
            (std::vector<std::string>{"/clanslogan 45 \"Stand firm\"", "/claninfo 45"}));
}

TEST_F(ClanInfoScreenActions, ProfaneOrBlankMessagesSendNothing) {
  // Player clans (ids from 100) show the message button.
  const IntrusivePtr<ClanInfoScreen> screen =
      Open(Members({{"Alpha1", 7}, {"Bravo2", 0, PlayerTag::kStateOffline}}, 145), 145);
  ASSERT_TRUE(screen->GetComponent("clanmessagebutton")->IsVisible());
  const size_t mark = Mark();
  screen->GetComponent("clanmessagebutton")->FireClick(true);
  ASSERT_TRUE(TopPopup());
  EXPECT_EQ(TopPopup()->GetEditBox()->GetMaxLength(), 200);
  TopPopup()->SetEditText(u"a gadget");
  // The word is refused, and the refusal is itself a popup. AnswerYes returns once the first popup
  // has made way for it.
  AnswerYes();
  ASSERT_TRUE(TopPopup());
  EXPECT_EQ(TopPopup()->GetMessageText()->GetCaption(), Localize(u"$hierarchy.msg.antibrutal"));
  PopupScreen::OnYes(TopPopup()->GetYesButton(), 0, 0);
  RunUntilNoPopup();
  screen->GetComponent("clanmessagebutton")->FireClick(true);
  // Three blanks leave no text after trimming. Unlike the refused word, this is only checked for
  // sending nothing.
  TopPopup()->SetEditText(u"   ");
  AnswerYes();
  EXPECT_TRUE(SaidSince(mark).empty());
}

TEST_F(ClanInfoScreenActions, AnOutsidersMessageButtonHidesOnlyAfterASentMessage) {
  // Puts the viewer in a clan other than the shown 145, which makes IsMember false.
  player->clanId = 46;
  const IntrusivePtr<ClanInfoScreen> screen =
      Open(Members({{"Alpha1", 7}, {"Bravo2", 0, PlayerTag::kStateOffline}}, 145), 145);
  const IntrusivePtr<GUIComponent> button = screen->GetComponent("clanmessagebutton");
  ASSERT_FALSE(screen->IsMember());
  ASSERT_TRUE(button->IsVisible());
  // Refused by the flood check: the button stays.
  Client().SetLastChatTime(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()));
  button->FireClick(true);
  TopPopup()->SetEditText(u"Hello");
  // Taken before the refused attempt, so the final comparison also proves that the first Hello was
  // not sent: two tries, one message.
  const size_t mark = Mark();
  AnswerYes();
  EXPECT_TRUE(button->IsVisible());
  PassFloodInterval();
  button->FireClick(true);
  TopPopup()->SetEditText(u"Hello");
  AnswerYes();
  // Only the message that really went out hides the button.
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(Texts(SaidSince(mark)),
            (std::vector<std::string>{"/clanmessage 145 \"Hello\"", "/claninfo 145"}));
}

TEST_F(ClanInfoScreenActions, ARefillWithoutTheSelectedMemberHidesExpel) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  screen->GetMemberGrid()->Select(1);
  ASSERT_TRUE(screen->GetComponent("toolpanel")->IsVisible());
  ASSERT_TRUE(screen->GetComponent("clandelbtn")->IsVisible());
  // Only row 0 is left, so the selected index 1 has no member behind it and the controls that act
  // on a selection must go.
  screen->SetClanData(MakeIntrusive<ClanData>(45, 77, "Own"), Members({{kOwnNick, 7}}),
                      MakeIntrusive<ClanDiplomacyTagBlock>());
  script->Idle();
  EXPECT_FALSE(screen->SelectedMember());
  EXPECT_FALSE(screen->GetComponent("toolpanel")->IsVisible());
  EXPECT_FALSE(screen->GetComponent("clandelbtn")->IsVisible());
}

TEST_F(ClanInfoScreenActions, TheMemberDoubleClickAsksForTheCardAndCloses) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  const size_t mark = Mark();
  // Calls the grid's handler directly with row 1 instead of simulating two clicks.
  ClanInfoScreen::OnMemberDoubleClick(screen->GetMemberGrid(), 1);
  RunUntilClosed(ClanInfoScreen::kName);
  EXPECT_FALSE(GUIManager::Instance().FindScreen(ClanInfoScreen::kName));
  // The card request is the only line; closing the screen asks for no clan refresh.
  EXPECT_EQ(Texts(SaidSince(mark)), (std::vector<std::string>{"/whois Bravo2"}));
}

TEST_F(ClanInfoScreenActions, AHostileNickSendsNothingAndIsLogged) {
  // The nick contains the brackets and bar of the text markup, so it can be put neither into a
  // command nor into a question.
  const IntrusivePtr<ClanInfoScreen> screen = Open(Members({{kOwnNick, 7}, {"x}#{:www|y"}}));
  const size_t mark = Mark();
  screen->GetMemberGrid()->Select(1);
  screen->GetComponent("clandelbtn")->FireClick(true);
  // The nick is checked before the question is built, so no popup appears.
  EXPECT_FALSE(TopPopup());
  ClanInfoScreen::OnMemberDoubleClick(screen->GetMemberGrid(), 1);
  script->Idle();
  // The double click is refused as well and, unlike with a valid nick, leaves the screen open.
  EXPECT_TRUE(GUIManager::Instance().FindScreen(ClanInfoScreen::kName));
  EXPECT_TRUE(SaidSince(mark).empty());
  // One warning comes from the expel button and one from the double click.
  EXPECT_EQ(WarningsWith("nick is not valid"), 2);
}

TEST_F(ClanInfoScreenActions, TheArrangeButtonOpensTheArrangement) {
  const IntrusivePtr<RecordingClanInfoScreen> screen = Open<RecordingClanInfoScreen>(OwnMembers());
  // The leader of a clan with an award sees the button.
  screen->GetClan()->medals->medals.push_back(
      MakeIntrusive<ClanMedal>(1, 101, static_cast<int64_t>(kNow), 0));
  // The award was added straight to the clan's list, which the screen does not notice, so the page
  // is rebuilt by hand.
  screen->BuildAwardsPage();
  ASSERT_TRUE(screen->GetComponent("awardarrangebtn")->IsVisible());
  screen->GetComponent("awardarrangebtn")->FireClick(true);
  EXPECT_EQ(screen->arranged, 1);
}

TEST_F(ClanInfoScreenActions, ADiplomacyUpdateRebuildsThePageAndKeepsTheSelection) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  // Rival with state 2 stands above Friend with state 1. Rows run from the higher state to the
  // lower.
  ASSERT_EQ(screen->GetDiplomacyGrid()->GetItemCount(), 2);
  EXPECT_NE(RowTexts(*screen)[0].find("Rival"), std::string::npos);
  screen->GetDiplomacyGrid()->Select(1);
  // Row 1 is Friend, clan 47. The target is kept as a clan id, which is what lets it survive a
  // reordering of the rows.
  EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 47);
  EXPECT_TRUE(screen->GetComponent("diplomacypanel")->IsVisible());
  // In state 1 the button for state 3 is offered and the one for state 2 is not.
  EXPECT_TRUE(screen->GetComponent("dipbtn3")->IsVisible());
  EXPECT_TRUE(screen->GetComponent("dipbtn3")->IsEnabled());
  EXPECT_FALSE(screen->GetComponent("dipbtn2")->IsVisible());

  EXPECT_TRUE(HandleClanDiplomacy(MakeIntrusive<DataGram>(121, FileOf(OneRelation(48, 3)))));
  ASSERT_EQ(screen->GetDiplomacyGrid()->GetItemCount(), 3);
  EXPECT_NE(RowTexts(*screen)[0].find("Other"), std::string::npos);
  // The new row came first: the selection moved down with its clan.
  EXPECT_EQ(screen->GetDiplomacyGrid()->GetSelectedIndex(), 2);
  EXPECT_NE(RowTexts(*screen)[2].find("Friend"), std::string::npos);
  EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 47);
  // Hostile updates: an unknown clan is not listed, a state past the table offers nothing.
  EXPECT_TRUE(HandleClanDiplomacy(MakeIntrusive<DataGram>(121, FileOf(OneRelation(99, 1)))));
  EXPECT_EQ(screen->GetDiplomacyGrid()->GetItemCount(), 3);
  // State 9 replaces Rival's state 2 and moves that row to the top; the count stays at three
  // because the clan was already listed.
  EXPECT_TRUE(HandleClanDiplomacy(MakeIntrusive<DataGram>(121, FileOf(OneRelation(46, 9)))));
  ASSERT_EQ(screen->GetDiplomacyGrid()->GetItemCount(), 3);
  EXPECT_NE(RowTexts(*screen)[0].find("Rival"), std::string::npos);
  screen->GetDiplomacyGrid()->Select(0);
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_FALSE(screen->GetComponent("dipbtn" + std::to_string(i))->IsVisible()) << i;
}

TEST_F(ClanInfoScreenActions, AProposalIsConfirmedAndSentWithoutARefresh) {
  const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
  screen->SelectPage(3);
  // Row 1 is Friend, clan 47, in state 1, which allows the proposal of state 3.
  screen->GetDiplomacyGrid()->Select(1);
  const size_t mark = Mark();
  screen->GetComponent("dipbtn3")->FireClick(true);
  EXPECT_EQ(ClanInfoScreen::GetPendingDiplomacyState(), 3);
  ASSERT_TRUE(TopPopup());
  EXPECT_NE(TopPopup()->GetMessageText()->GetCaption().find(u"Friend"), std::u16string::npos);
  AnswerYes();
  // A single line, the target clan and the proposed state. No request for clan data follows,
  // unlike after a role change.
  EXPECT_EQ(Texts(SaidSince(mark)), (std::vector<std::string>{"/clandiplomacy 47 3"}));
}

TEST_F(ClanInfoScreenActions, AProposalGoesToTheClanItsQuestionNamedOrNowhere) {
  struct Case {
    const char* what;
    std::vector<uint8_t> update;
    std::vector<std::string> said;
  };
  // In the first case the rows become Other, Rival, Friend, so row 1 now means clan 46 while the
  // question named 47. In the second case clan 47 has left the list and nothing may be sent.
  const Case cases[] = {
      {"a new relation listed first", OneRelation(48, 3), {"/clandiplomacy 47 3"}},
      {"the named clan's relation ended", OneRelation(47, -1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings the client back to the two starting relations: the first case leaves 48 behind. In
    // the first round there is no 48 to remove.
    Client().GetClanDiplomacy()->Remove(48);
    Client().GetClanDiplomacy()->Set(MakeIntrusive<ClanDiplomacyTag>(47, 1, 0));
    const IntrusivePtr<ClanInfoScreen> screen = Open(OwnMembers());
    screen->SelectPage(3);
    screen->GetDiplomacyGrid()->Select(1);
    ASSERT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 47);
    // The previous round sent a command, and its flood interval must not swallow this one.
    PassFloodInterval();
    const size_t mark = Mark();
    screen->GetComponent("dipbtn3")->FireClick(true);
    ASSERT_TRUE(TopPopup());
    EXPECT_NE(TopPopup()->GetMessageText()->GetCaption().find(u"Friend"), std::u16string::npos);
    // The update comes while the question is open.
    EXPECT_TRUE(HandleClanDiplomacy(MakeIntrusive<DataGram>(121, FileOf(c.update))));
    AnswerYes();
    EXPECT_EQ(Texts(SaidSince(mark)), c.said);
    // The next round opens a new clan screen, so this one has to be gone first.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(ClanInfoScreenActions, AnotherClansPageShowsTheOwnViewInYellow) {
  auto relations = MakeIntrusive<ClanDiplomacyTagBlock>();
  relations->Set(MakeIntrusive<ClanDiplomacyTag>(45, 2, 0));
  relations->Set(MakeIntrusive<ClanDiplomacyTag>(45, 4, 0));  // named twice: the later holds
  relations->Set(MakeIntrusive<ClanDiplomacyTag>(48, 2, 0));
  // Role 7 gives the viewer the right to propose, which the buttons checked at the end depend on.
  player->clanRole = 7;
  const IntrusivePtr<ClanInfoScreen> screen = Open(Members({{"Erin5", 7}}, 47), 47, relations);
  ASSERT_FALSE(screen->IsMember());
  const std::vector<std::string> rows = RowTexts(*screen);
  ASSERT_EQ(rows.size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // colour is opaque red plus green, that is yellow.
  EXPECT_EQ(rows[1].rfind("#{!0xFFFFFF00}#{clan45} Own", 0), 0u) << rows[1];
  // The passed block says state 4 for clan 45, yet the row shows state 1, the client's own
  // relation with 47. That also explains its place below clan 48 with state 2.
  EXPECT_NE(rows[1].find(WideToUtf8(Localize(u"$hierarchy.diplomacy.state1"))), std::string::npos);
  // On another clan's page the target is the shown clan and needs no selected row.
  EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 47);
  EXPECT_TRUE(screen->GetComponent("dipbtn3")->IsVisible());
  EXPECT_TRUE(screen->GetComponent("dipbtn3")->IsEnabled());
}

TEST_F(ClanInfoScreenActions, ThePanelNeedsAClanARightAndAnAwakeClan) {
  auto relations = MakeIntrusive<ClanDiplomacyTagBlock>();
  relations->Set(MakeIntrusive<ClanDiplomacyTag>(48, 2, 0));
  // A fighter of the own clan: the title, no buttons.
  {
    // The viewer is listed with role 0. Selecting a row still sets target and title; only the
    // panel is withheld.
    const IntrusivePtr<ClanInfoScreen> screen = Open(Members({{kOwnNick, 0}, {"Alpha1", 7}}));
    screen->GetDiplomacyGrid()->Select(0);
    EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 46);
    EXPECT_NE(screen->GetComponent("dipstatustitle")->GetCaption().find(u"Rival"), std::u16string::npos);
    EXPECT_FALSE(screen->GetComponent("diplomacypanel")->IsVisible());
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  // Without a clan: the list, no panel and no target.
  {
    player->clanId = 0;
    // The role is high on purpose: with clan id 0 it must not be enough. The members below do not
    // include the viewer, so no tag replaces these values.
    player->clanRole = 7;
    const IntrusivePtr<ClanInfoScreen> screen = Open(Members({{"Kilo1", 7}}, 47), 47, relations);
    EXPECT_EQ(screen->GetDiplomacyGrid()->GetItemCount(), 1);
    EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 0);
    EXPECT_FALSE(screen->GetComponent("diplomacypanel")->IsVisible());
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  // A dormant clan: no panel for its own leader either.
  {
    player->clanId = 45;
    auto sleeping = OwnMembers();
    // Together with the one day from Members, everyone was last seen 21 days ago.
    for (const IntrusivePtr<PlayerTag>& tag : sleeping->tags.items) tag->outfit->time -= 20 * kDay;
    const IntrusivePtr<ClanInfoScreen> screen = Open(sleeping);
    ASSERT_TRUE(screen->IsDormant());
    screen->GetDiplomacyGrid()->Select(0);
    EXPECT_EQ(ClanInfoScreen::GetDiplomacyTargetClan(), 46);
    EXPECT_FALSE(screen->GetComponent("diplomacypanel")->IsVisible());
  }
}

}  // namespace
}  // namespace qlx::test::clan_info_screen_actions_test
