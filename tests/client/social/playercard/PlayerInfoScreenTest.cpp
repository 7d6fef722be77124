/*
 * Drives the player card screen inside a running client that is signed in to a test peer. A test
 * builds a PlayerCardData, shows it through the registered screen port, fires clicks on named
 * components and runs frames with script->Idle until the popup or card has reacted. What reached
 * the peer is read from a mark taken beforehand, so the mark must come before the action under
 * test. The chosen sheet and the pending request and rename unit are static members of the screen
 * and outlive a single card.
 */
#include "client/social/playercard/PlayerInfoScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/net/GameClient.h"
#include "client/net/PlayerCardData.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"
#include "tests/client/net/chat/ChatSendFixture.h"
#include "tests/game/model/RecordingFaceComposer.h"

namespace qlx::test::player_info_screen_test {
namespace {

// Faces that write their calls into one list.
class RecordingFaceFactory : public UnitFaceComposerFactory {
 public:
  // Composers are numbered in the order of their creation, so a line such as "1: Update 1" can be
  // traced to its composer. They write into this factory's list, so the factory must outlive them.
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds&, uint8_t faceKind) override {
    calls.push_back("create " + std::to_string(faceKind));
    return MakeIntrusive<RecordingFaceComposer>(calls, created++);
  }
  std::vector<std::string> calls;
  size_t created = 0;
};

// The signed-in "Owner1" (clan 45) before player cards filled through the real screen port, signed in to
// the loopback peer.
class PlayerInfoScreenFixture : public ChatSendFixture {
 protected:
  // The base class has to be set up first, since it installs the screen port that is replaced
  // here. The reset of the static state keeps a sheet or request chosen in an earlier test from
  // leaking into this one.
  void SetUp() override {
    ChatSendFixture::SetUp();
    PlayerInfoScreen::ResetStateForTest();
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    faces = std::make_shared<RecordingFaceFactory>();
    UnitFaceComposerRegistry::Set(faces);
  }
  void TearDown() override {
    // Goes first because a test's link factory may refer to a local variable of the test body,
    // which no longer exists at this point.
    RichTextSettings::SetLinkFactory(nullptr);
    GUIManager::Instance().PopAllScreens();
    // Runs a frame after the screens are popped, while the port and the face factory of this
    // fixture are still registered. Both are replaced before the base class takes down its own
    // part.
    script->Idle();
    UnitFaceComposerRegistry::Set(nullptr);
    ScreenPortRegistry::Set(screens);
    ChatSendFixture::TearDown();
  }

  // The defaults describe an online player with readable statistics. The unit names matter to the
  // rename test, which needs Rex in the first slot and Kit in the second.
  static IntrusivePtr<PlayerCardData> Card(const std::string& nick, int64_t id, uint16_t flags = 0x8010,
                                           uint8_t status = 0) {
    auto card = MakeIntrusive<PlayerCardData>();
    card->player = MakeIntrusive<Player>(0, nick);
    card->player->id = id;
    card->player->flags = flags;
    card->player->level = 12;
    card->player->statistics[5] = 20;
    card->player->statistics[6] = 40;
    card->player->away = 2;
    card->locationStatus = status;
    const char* names[] = {"Rex", "Kit", "Max"};
    for (size_t i = 0; i < 3; ++i) {
      card->units[i] = MakeIntrusive<Unit>(0, 0);
      card->units[i]->name = names[i];
      // A unit with an empty outfit gets no face composer, so the tests that count face calls
      // depend on this value.
      card->units[i]->outfit.permanentElements[0] = 5001;  // the figure's body
    }
    return card;
  }
  // The own record as a card.
  IntrusivePtr<PlayerCardData> OwnCard() {
    // Copies the flags and the clan of the signed-in player at this moment. A test that needs
    // other flags must set them on player before it calls OwnCard.
    auto card = Card(kOwnNick, kOwnPlayerId, player->flags);
    card->player->clanId = player->clanId;
    return card;
  }
  static IntrusivePtr<PlayerInfoScreen> OpenCard() {
    return IntrusivePtr<PlayerInfoScreen>(
        dynamic_cast<PlayerInfoScreen*>(GUIManager::Instance().FindScreen(PlayerInfoScreen::kName).get()));
  }
  IntrusivePtr<PlayerInfoScreen> Show(const IntrusivePtr<PlayerCardData>& card) {
    // Goes through the port, as the client would, instead of building the screen directly. That
    // way the port's choice between a new screen and the open one is tested too.
    ScreenPortRegistry::Get().ShowPlayerCard(card);
    script->Idle();
    return OpenCard();
  }
  // The last entry of the list is the top screen. The result is null when that screen is not a
  // popup, which tests use to show that no question was asked.
  static IntrusivePtr<PopupScreen> TopPopup() {
    const auto& list = GUIManager::Instance().GetScreenList();
    return list.empty() ? nullptr : DynamicPointerCast<PopupScreen>(list.back());
  }
  // Presses Yes and runs up to 200 frames until another screen is on top. A message that replaces
  // the question counts as an answer too, so tests look at TopPopup again afterwards. A failed
  // ASSERT here ends just this helper, not the calling test.
  void AnswerYes() {
    const IntrusivePtr<PopupScreen> popup = TopPopup();
    ASSERT_TRUE(popup);
    PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
    for (int32_t i = 0; i < 200 && TopPopup() == popup; ++i) script->Idle();
    ASSERT_NE(TopPopup(), popup);
  }
  // Gives up silently after 200 frames, so a caller has to check OpenCard itself.
  void RunUntilClosed() {
    for (int32_t i = 0; i < 200 && GUIManager::Instance().FindScreen(PlayerInfoScreen::kName); ++i)
      script->Idle();
  }
  static std::vector<std::string> Texts(const std::vector<SaidLine>& lines) {
    std::vector<std::string> texts;
    for (const SaidLine& line : lines) texts.push_back(WideToUtf8(line.text));
    return texts;
  }
  static std::string Caption(const IntrusivePtr<PlayerInfoScreen>& card, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = card->GetComponent(name);
    return component ? WideToUtf8(component->GetCaption()) : "<missing>";
  }
  // FindScreen returns one screen and would not reveal a second card; counting the list does.
  static size_t CountCards() {
    size_t count = 0;
    for (const auto& screen : GUIManager::Instance().GetScreenList())
      if (screen->GetName() == PlayerInfoScreen::kName) ++count;
    return count;
  }
  void PassFloodInterval() { AdvanceTime(1000); }

  std::shared_ptr<RecordingFaceFactory> faces;
};

// Hides the screen class of the same name for the tests below, which use the CardScreen alias
// instead.
class PlayerInfoScreen : public PlayerInfoScreenFixture {};
using CardScreen = qlx::PlayerInfoScreen;

TEST_F(PlayerInfoScreen, TwoCardsFillOneScreenWithTheSecondPlayerOnly) {
  const IntrusivePtr<CardScreen> first = Show(Card("Bravo2", 78));
  ASSERT_TRUE(first);
  EXPECT_EQ(Caption(first, "title"), "Bravo2");
  EXPECT_EQ(Caption(first, "playerlevelvalue"), "12");
  const IntrusivePtr<CardScreen> second = Show(Card("Carol3", 79, 0x8000, 4));
  // The same object must come back: the second card refills the open screen and is not stacked on
  // it. Carol3 is an offline stranger, so a friend button left visible from Bravo2 would show an
  // incomplete refill.
  EXPECT_EQ(second, first);
  EXPECT_EQ(CountCards(), 1u);
  EXPECT_EQ(Caption(second, "title"), "Carol3");
  EXPECT_EQ(second->GetCard().player->nick, "Carol3");
  EXPECT_FALSE(second->GetComponent("tradebtn")->IsEnabled());
  EXPECT_FALSE(second->GetComponent("friendbtn")->IsVisible());
  EXPECT_NE(Caption(second, "tradebtn"), "");
}

// The choice lives in the static selectedSheet, counted from 0, so sheet2 and page2 belong to the
// value 1. The button of the open sheet is disabled. The first card is closed in between so that
// the second one has to read the static value.
TEST_F(PlayerInfoScreen, EveryCardOpensOnTheSheetLastChosen) {
  IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->GetComponent("page1")->IsVisible());
  EXPECT_FALSE(card->GetComponent("page2")->IsVisible());
  card->GetComponent("sheet2")->FireClick(true);
  EXPECT_TRUE(card->GetComponent("page2")->IsVisible());
  EXPECT_FALSE(card->GetComponent("sheet2")->IsEnabled());
  EXPECT_TRUE(card->GetComponent("sheet1")->IsEnabled());
  card->GetComponent("okbutton")->FireClick(true);
  RunUntilClosed();
  ASSERT_FALSE(OpenCard());
  card = Show(Card("Carol3", 79));
  EXPECT_TRUE(card->GetComponent("page2")->IsVisible());
  EXPECT_FALSE(card->GetComponent("page1")->IsVisible());
  EXPECT_EQ(CardScreen::selectedSheet, 1);
}

// The click stores the button's tag, 0, in pendingRequest and opens a question that names the
// player. The line goes to the peer after the Yes, and the card then closes by itself.
TEST_F(PlayerInfoScreen, ARequestAsksThenSendsAndCloses) {
  const IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  ASSERT_EQ(card->GetComponent("friendbtn")->GetTag(), 0);
  const size_t mark = Mark();
  card->GetComponent("friendbtn")->FireClick(true);
  EXPECT_EQ(CardScreen::pendingRequest, 0);
  ASSERT_TRUE(TopPopup());
  EXPECT_NE(TopPopup()->GetMessageText()->GetCaption().find(u"Bravo2"), std::u16string::npos);
  AnswerYes();
  RunUntilClosed();
  EXPECT_FALSE(OpenCard());
  EXPECT_EQ(Texts(SaidSince(mark)), (std::vector<std::string>{"/friend Bravo2 1"}));
}

TEST_F(PlayerInfoScreen, AYesAfterTheCardClosedSendsNothing) {
  const IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  card->GetComponent("ignorebtn")->FireClick(true);
  ASSERT_TRUE(TopPopup());
  // Takes the card away while its question is still open. The Yes handler must cope with finding
  // no card, and the request is dropped.
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(card.get()));
  script->Idle();
  ASSERT_FALSE(OpenCard());
  const size_t mark = Mark();
  AnswerYes();
  EXPECT_TRUE(SaidSince(mark).empty());
}

TEST_F(PlayerInfoScreen, TradeSendsTheInviteWithoutAQuestionAndCloses) {
  const IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  ASSERT_TRUE(card->GetComponent("tradebtn")->IsVisible());
  // Without the lobby on the stack the button is disabled; its handler still sends.
  EXPECT_FALSE(card->GetComponent("tradebtn")->IsEnabled());
  const size_t mark = Mark();
  CardScreen::OnRequestButton(card->GetComponent("tradebtn"), 0, 0);
  EXPECT_FALSE(TopPopup());
  RunUntilClosed();
  EXPECT_FALSE(OpenCard());
  SaidSince(mark);
  std::vector<std::string> trades;
  const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
  // The mark is an index into the peer's journal, so the loop skips the messages that came before
  // the invitation. The invitation travels as message 301 and not as a chat line.
  for (size_t i = mark; i < journal.size(); ++i)
    if (journal[i].id == 301) trades.push_back(journal[i].bodyHex);
  EXPECT_EQ(trades, (std::vector<std::string>{"06 00 42 72 61 76 6F 32"}));
}

// The flag and the hint may change only once the line was really sent. The first try is refused
// and leaves both as they were; the second clears 0x0010 and swaps the hint. The card stays open
// after a toggle, unlike after a request.
TEST_F(PlayerInfoScreen, AToggleRefusedByTheFloodCheckLeavesTheFlagAndTheHint) {
  player->flags = 0x0010;
  const IntrusivePtr<CardScreen> card = Show(OwnCard());
  const IntrusivePtr<GUIComponent> button = card->GetComponent("unhidestatsbtn");
  ASSERT_TRUE(button->IsVisible());
  const std::u16string hint = button->GetHint();
  EXPECT_EQ(hint, Localize(u"$hierarchy.Stat.statvisible_off_hint"));
  const size_t mark = Mark();
  // Sets the last chat time to now, so the next line comes too early for the flood check.
  Client().SetLastChatTime(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()));
  button->FireClick(true);
  AnswerYes();
  EXPECT_EQ(card->GetCard().player->flags & 0x0010, 0x0010);
  EXPECT_EQ(button->GetHint(), hint);
  PassFloodInterval();
  button->FireClick(true);
  AnswerYes();
  EXPECT_EQ(card->GetCard().player->flags & 0x0010, 0);
  EXPECT_EQ(button->GetHint(), Localize(u"$hierarchy.Stat.statvisible_on_hint"));
  EXPECT_TRUE(OpenCard());
  EXPECT_EQ(Texts(SaidSince(mark)), (std::vector<std::string>{"/statsvisible 0"}));
}

// Three inputs are tried. Outer spaces and quotation marks are removed, which also keeps the
// quotes of the command itself intact; four spaces become an empty message and the card shows its
// placeholder; "a gadget" is refused with a message, so the peer sees two lines.
TEST_F(PlayerInfoScreen, TheInformationMessageIsSentCleanAndShown) {
  const IntrusivePtr<CardScreen> card = Show(OwnCard());
  ASSERT_TRUE(card->GetComponent("infoeditbtn")->IsVisible());
  const size_t mark = Mark();
  card->GetComponent("infoeditbtn")->FireClick(true);
  ASSERT_TRUE(TopPopup() && TopPopup()->GetEditBox());
  EXPECT_EQ(TopPopup()->GetEditBox()->GetMaxLength(), card->GetCard().player->abilities.GetValue(10));
  TopPopup()->SetEditText(u"  Hold \"the\" line ");
  AnswerYes();
  EXPECT_NE(Caption(card, "info").find("Hold the line"), std::string::npos);
  EXPECT_EQ(card->GetCard().player->statusText, u"Hold the line");
  // Without this pause the flood check could refuse the next message, as in the toggle test.
  PassFloodInterval();
  card->GetComponent("infoeditbtn")->FireClick(true);
  TopPopup()->SetEditText(u"    ");
  AnswerYes();
  EXPECT_EQ(WideToUtf8(card->GetComponent("info")->GetCaption()),
            WideToUtf8(Localize(u"$hierarchy.Stat.infomsgempty")));
  PassFloodInterval();
  card->GetComponent("infoeditbtn")->FireClick(true);
  TopPopup()->SetEditText(u"a gadget");
  AnswerYes();
  ASSERT_TRUE(TopPopup());
  EXPECT_EQ(TopPopup()->GetMessageText()->GetCaption(), Localize(u"$hierarchy.msg.antibrutal"));
  EXPECT_EQ(Texts(SaidSince(mark)),
            (std::vector<std::string>{"/setinfomsg Owner1 \"Hold the line\"", "/setinfomsg Owner1 \"\""}));
}

TEST_F(PlayerInfoScreen, ARenameRefusesANameOfTheSquadAndSendsTheUnitIndex) {
  player->abilities.Add(8, 1);
  const IntrusivePtr<CardScreen> card = Show(OwnCard());
  card->SelectSheet(1);
  // Searches inside the second panel, because the unit panels repeat their component names. That
  // panel belongs to unit index 1, the number that pendingRenameUnit and the sent command carry.
  const IntrusivePtr<GUIComponent> rename =
      card->GetComponent("unitpanel2")->FindComponent("renamebtn", true);
  ASSERT_TRUE(rename && rename->IsVisible());
  const size_t mark = Mark();
  rename->FireClick(true);
  EXPECT_EQ(CardScreen::pendingRenameUnit, 1);
  ASSERT_TRUE(TopPopup() && TopPopup()->GetEditBox());
  EXPECT_EQ(TopPopup()->GetEditBox()->GetText(false, true), u"Kit");
  // Matches Rex in the first slot apart from the case, so the rename is refused and the card stays
  // open. The later name Rex-2 is free, gets sent and closes the card.
  TopPopup()->SetEditText(u"rex");
  AnswerYes();
  ASSERT_TRUE(TopPopup());
  EXPECT_EQ(TopPopup()->GetMessageText()->GetCaption(), Localize(u"$hierarchy.Screen.MakeTeam.nexterror"));
  PopupScreen::OnYes(TopPopup()->GetYesButton(), 0, 0);
  for (int32_t i = 0; i < 200 && TopPopup(); ++i) script->Idle();
  EXPECT_TRUE(OpenCard());
  rename->FireClick(true);
  TopPopup()->SetEditText(u"Rex-2");
  AnswerYes();
  RunUntilClosed();
  EXPECT_FALSE(OpenCard());
  EXPECT_EQ(Texts(SaidSince(mark)), (std::vector<std::string>{"/renameunit Owner1 1 Rex-2"}));
}

TEST_F(PlayerInfoScreen, AdministratorButtonsActOnlyForTheAdministrator) {
  IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  EXPECT_FALSE(card->GetComponent("adminpanel")->IsVisible());
  const size_t mark = Mark();
  // FireClick reaches the buttons although their panel is hidden, so hiding does not protect the
  // commands. The handlers must check the viewer themselves: nothing is sent and the card stays
  // open.
  for (const char* name : {"tracebtn", "skillbtn", "accountinfobtn"})
    card->GetComponent(name)->FireClick(true);
  script->Idle();
  EXPECT_TRUE(OpenCard());
  EXPECT_TRUE(SaidSince(mark).empty());
  card->GetComponent("okbutton")->FireClick(true);
  RunUntilClosed();

  // Set after the first card has closed; the next card then treats the signed-in player as
  // administrator.
  player->flags = 0x0080;
  card = Show(Card("Bravo2", 78));
  EXPECT_TRUE(card->IsAdmin());
  EXPECT_TRUE(card->GetComponent("adminpanel")->IsVisible());
  const size_t adminMark = Mark();
  card->GetComponent("watchbtn")->FireClick(true);
  RunUntilClosed();
  EXPECT_FALSE(OpenCard());
  EXPECT_EQ(Texts(SaidSince(adminMark)), (std::vector<std::string>{"/watch Bravo2"}));
}

// Three units give three groups of four calls: create, output node, face, update. A repeated or
// missing group would mean that a face was drawn twice or not at all.
TEST_F(PlayerInfoScreen, EachUnitFaceIsDrawnOnceIntoItsEmptiedPanel) {
  const IntrusivePtr<CardScreen> card = Show(Card("Bravo2", 78));
  EXPECT_EQ(faces->calls,
            (std::vector<std::string>{"create 1", "0: SetOutputNode", "0: SetFace weapon 0", "0: Update 1",
                                      "create 1", "1: SetOutputNode", "1: SetFace weapon 0", "1: Update 1",
                                      "create 1", "2: SetOutputNode", "2: SetFace weapon 0", "2: Update 1"}));
  // A refill draws every face anew, once.
  faces->calls.clear();
  card->SetPlayer(card->GetCard());
  // Checks the count, 3 units times 4 calls, and not the texts, because the numbering goes on from
  // the first fill.
  EXPECT_EQ(faces->calls.size(), 12u);
  EXPECT_EQ(WideToUtf8(card->GetComponent("unitpanel3")->FindComponent("unitname", true)->GetCaption()),
            "Max");
}

TEST_F(PlayerInfoScreen, AUnitWithoutOutfitPicturesStandsAsTheNeutralFigureWithoutAComposer) {
  IntrusivePtr<PlayerCardData> data = Card("Bravo2", 78);
  // With the outfit emptied the second unit asks for no composer, so composer 1 now belongs to the
  // third unit. The numbers follow creation, not the slot.
  data->units[1]->outfit = UnitOutfit();
  const IntrusivePtr<CardScreen> card = Show(data);
  EXPECT_EQ(faces->calls,
            (std::vector<std::string>{"create 1", "0: SetOutputNode", "0: SetFace weapon 0", "0: Update 1",
                                      "create 1", "1: SetOutputNode", "1: SetFace weapon 0", "1: Update 1"}));
  // (E2ePlayerCardGl reads the neutral figure's pixels back.)
}

TEST_F(PlayerInfoScreen, OutsideMarkupShowsWithoutALink) {
  int32_t links = 0;
  // Returns a usable text object, so an unwanted link would still be laid out and then show up in
  // the count instead of breaking the fill. It has to be installed before the card is shown.
  RichTextSettings::SetLinkFactory([&links](const TextStyle& style) -> IntrusivePtr<TextObject> {
    ++links;
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
  });
  const IntrusivePtr<PlayerCardData> card = Card("#{:www|x}", 78);
  card->player->statusText = u"see #{:www|example.invalid}here#{!0xFFFF0000} red";
  card->combatName = u"#{:www|y}fight";
  const IntrusivePtr<CardScreen> screen = Show(card);
  ASSERT_TRUE(screen);
  EXPECT_EQ(Caption(screen, "title").find("#{:"), std::string::npos);
  EXPECT_EQ(Caption(screen, "info").find("#{:"), std::string::npos);
  // The colour code from the same text stays. Just the link markup is taken out of the information
  // message.
  EXPECT_NE(Caption(screen, "info").find("#{!0xFFFF0000}"), std::string::npos);
  EXPECT_EQ(links, 0);
}

// The layout path leads to no file, so the screen has none of its components. Filling it and
// choosing a sheet must still get through, and the first update then closes it with a single
// warning.
TEST_F(PlayerInfoScreen, AMissingLayoutClosesAtTheFirstUpdate) {
  auto card = MakeIntrusive<CardScreen>("/-gui/test/no-such-card.xml");
  GUIManager::Instance().PushScreen(card, 0, true);
  card->SetPlayer(*Card("Bravo2", 78));
  card->SelectSheet(1);
  for (int32_t i = 0; i < 200 && OpenCard(); ++i) script->Idle();
  EXPECT_FALSE(OpenCard());
  EXPECT_EQ(WarningsWith("PlayerInfoScreen::Update: no layout, the card closes"), 1);
}

// The viewer is an administrator so that the country and the percentage are computed too. Country
// 255 adds no code to the title, and attack status 200 has no refusal key and falls back to the
// plain hint.
TEST_F(PlayerInfoScreen, HostileCardValuesGiveDefinedTexts) {
  player->flags = 0x0080;
  const IntrusivePtr<PlayerCardData> card = Card("#{:nick|x}#{warning16}", 78);
  card->player->country = 255;
  card->attackStatus = 200;
  card->player->statusText = std::u16string(2000, u'w');
  card->player->statistics[6] = 1;
  // The largest quit count over one loss would give a hundred times that count, so the percentage
  // stops at 2147483647.
  card->player->statistics[7] = INT32_MAX;
  card->units[1] = nullptr;
  const IntrusivePtr<CardScreen> screen = Show(card);
  ASSERT_TRUE(screen);
  EXPECT_EQ(Caption(screen, "title").find("#{"), std::string::npos);
  EXPECT_EQ(WideToUtf8(screen->GetComponent("attackbtn")->GetHint()),
            WideToUtf8(Localize(u"$hierarchy.attack.hint")));
  EXPECT_EQ(Caption(screen, "gamequitvalue"), "2147483647 (2147483647%)");
  EXPECT_EQ(WideToUtf8(screen->GetComponent("unitpanel2")->FindComponent("unitname", true)->GetCaption()),
            "");
  EXPECT_FALSE(Caption(screen, "info").empty());
}

}  // namespace
}  // namespace qlx::test::player_info_screen_test
