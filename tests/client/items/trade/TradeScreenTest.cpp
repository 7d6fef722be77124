/*
 * Drives the trade screen through a real screen stack with a fake battle, a scripted clock and a
 * log of outgoing requests. Tests open the screen, act on it through its grid, button and
 * partner-proposal entry points or by feeding whole messages to the network handlers, then compare
 * grid cells, captions and logged bytes. The singletons (game client, screen manager, user
 * settings, registries) are shared by the whole process, so the fixture installs its own before a
 * test and puts them back afterwards. Effects that depend on an update or a delay show only after
 * the clock is advanced and idle frames are run.
 */
#include "client/items/trade/TradeScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/HintScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/TradeCommands.h"
#include "client/settings/UserConfig.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"
#include "tools/testpeer/TradeScenario.h"

namespace qlx::test::trade_screen_test {
namespace {

using Trade = ::qlx::TradeScreen;

// Used both as the player's id and as the owner of the starting storage; a container owned by 999
// stands for someone else's.
constexpr int64_t kOwnId = 77;
constexpr uint16_t kMedikit = 20001;
// Index into the screenDescriptions settings. True there means the trade help was already shown,
// so opening a trade brings up no popup.
constexpr size_t kTradeHelp = 2;

// Every trade or chat request the game client was handed: id and body as hex.
class TradeRequestLog : public OutgoingObserver {
 public:
  // Runs for every outgoing message, so the id range, inclusive at both ends, keeps unrelated
  // traffic out of the exact comparisons in the tests.
  void OnSend(Server, const DataGram& message) override {
    if (message.id < 204 || message.id > 310) return;
    std::string hex;
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      // Two hex digits, a space and the terminating zero fill the four chars exactly.
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", message.body->GetData()[i]);
      hex += byte;
    }
    // Drops the trailing space. An empty body skips both the loop and this step, so it is logged
    // as an empty string and its body pointer is never read.
    if (!hex.empty()) hex.pop_back();
    sent.emplace_back(message.id, hex);
  }
  // Counts by id alone and ignores the body, for tests that care how often something was sent
  // rather than what it held.
  int32_t Count(int32_t id) const {
    int32_t n = 0;
    for (const auto& [sentId, body] : sent) n += sentId == id ? 1 : 0;
    return n;
  }
  // In sending order, which the tests of multi-request actions rely on. Tests clear it to leave
  // out requests made while setting up.
  std::vector<std::pair<int32_t, std::string>> sent;
};

// Items differ only by id: they share one prototype and a count of 1, so an id alone identifies an
// item in the expected lists.
IntrusivePtr<Stuff> TradeStuff(int64_t id) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(kMedikit);
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// The capacity is fixed at 50, which is where captions such as 6/50 come from. The given order of
// ids is the order the tests expect in the grid cells.
IntrusivePtr<GameContainer> TradeBox(int64_t owner, const std::vector<int64_t>& ids) {
  auto container = MakeIntrusive<GameContainer>(owner, 50);
  for (int64_t id : ids) container->Add(TradeStuff(id));
  return container;
}

// Reads the item ids in cell order, so comparisons check position as well as content. A null grid
// gives an empty list.
std::vector<int64_t> Cells(const IntrusivePtr<GUIGrid>& grid) {
  std::vector<int64_t> ids;
  for (int32_t i = 0; grid && i < grid->GetItemCount(); ++i) ids.push_back(grid->GetItem(i)->GetValue());
  return ids;
}

IntrusivePtr<PlayerTag> PartnerTag(const std::string& nick) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  return tag;
}

// Its alias TradeScreen, declared further down, gives the tests their suite name and hides the
// production class of that name. That is why the production screen is reached through the alias
// Trade throughout.
class TradeScreenFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Trade::ResetStateForTest();
    // Kept ahead of the storage built below, whose items refer to their prototype by number.
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    battle = FakeBattle::Install(false);
    requests = std::make_shared<TradeRequestLog>();
    OutgoingObserver::Set(requests);
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    GameClient& client = GameClient::Instance();
    player = MakeIntrusive<Player>(kOwnId, "Alpha1");
    player->level = 12;
    client.SetPlayer(player);
    // Six consecutive ids, so the item in own cell n at the start is 70001 + n: cell 2 holds
    // 70003.
    client.SetStorage(TradeBox(kOwnId, {70001, 70002, 70003, 70004, 70005, 70006}));
    // The setting outlives the test, so its old value is kept for TearDown. Setting it to true
    // keeps the help popup from covering the trade screen in tests that are not about it.
    helpShown_ = UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp];
    UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp] = true;
  }
  void TearDown() override {
    // Screens are popped and given one frame while the observer, ports and battle are still
    // installed, so whatever closing triggers still finds them. Unregistering first would run that
    // frame without them.
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp] = helpShown_;
    OutgoingObserver::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    GameClient& client = GameClient::Instance();
    // A test can end with the client still paused or with market ids set; both would carry over
    // into the next test through the singleton.
    client.SetPaused(false);
    client.SetMarketItemIds({});
    client.ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    Trade::ResetStateForTest();
    PopupFixture::TearDown();
  }

  // The two idle frames give the pushed screen its first updates before the test touches it. The
  // layout argument lets a test name a file that does not exist.
  IntrusivePtr<Trade> Open(const std::string& nick = "Bravo2", const std::string& layout = Trade::kLayout) {
    auto trade = MakeIntrusive<Trade>(nick, layout);
    GUIManager::Instance().PushScreen(trade, 0, true);
    script->Idle(2);
    return trade;
  }
  // The partner's proposal of 90001 and 90002, and the delay run out.
  void Proposed(const IntrusivePtr<Trade>& trade) {
    trade->OnOpponentProposal(PartnerTag("Bravo2"), *TradeBox(78, {90001, 90002}), 10);
    clock->Advance(3000);
    script->Idle(2);
  }
  // With no screen on the stack the answer is false rather than a null access.
  static bool TopIs(const std::string& name) {
    const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen();
    return top && top->GetName() == name;
  }

  RecordingSoundPlayer tradeSounds;
  std::shared_ptr<FakeBattle> battle;
  // Shared with the observer registry, so the test can read and clear the same log that the
  // client's sending fills.
  std::shared_ptr<TradeRequestLog> requests;
  IntrusivePtr<Player> player;

 private:
  bool helpShown_ = false;
};

using TradeScreen = TradeScreenFixture;

// Covers the normal layout, the help popup on top and a layout that cannot be loaded. In all three
// the client must end up running again; only the missing layout also makes the screen leave the
// trade, with one request 305.
TEST_F(TradeScreen, TheFirstUpdateResumesAPausedClient) {
  const struct {
    const char* name;
    bool helpShown;
    const char* layout;
    int32_t leaves;
  } cases[] = {
      {"layout", true, Trade::kLayout, 0},
      {"help popup", false, Trade::kLayout, 0},
      {"missing layout", true, "/-gui/missingtrade.xml", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp] = c.helpShown;
    // Each pass starts with an empty log, so a request sent while the previous screen was closing
    // is not counted here.
    requests->sent.clear();
    GameClient::Instance().SetPaused(true);
    auto trade = MakeIntrusive<Trade>("Bravo2", c.layout);
    GUIManager::Instance().PushScreen(trade, 0, true);
    script->Idle(3);
    EXPECT_FALSE(GameClient::Instance().IsPaused());
    EXPECT_EQ(requests->Count(305), c.leaves);
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

// The grids take as many whole cells as their frames hold at the window's size; the own items start 22 px
// from the window's left edge and 108 px below its top at every size.
TEST_F(TradeScreen, TheGridsGrowWithTheWindow) {
  // The expected sizes are whole multiples of 65: at 1024 by 600 the own grid is 260 by 325, four
  // cells by five, and the offer grid is 130, two cells wide. Growing only the height to 768 adds
  // one row and no column.
  const struct {
    float width, height;
    float ownWidth, ownHeight, offerWidth;
  } cases[] = {
      {1024.0f, 600.0f, 260.0f, 325.0f, 130.0f},
      {1024.0f, 768.0f, 260.0f, 390.0f, 130.0f},
      {2560.0f, 1600.0f, 650.0f, 845.0f, 260.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // Set before opening, so each size is checked on a newly built screen rather than by resizing
    // an open one.
    ReferenceSize::Set(c.width, c.height);
    const IntrusivePtr<Trade> trade = Open();
    const IntrusivePtr<GUIGrid>& own = trade->GetGrid(0);
    ASSERT_TRUE(own && own->GetRoot());
    EXPECT_FLOAT_EQ(own->GetWidth(), c.ownWidth);
    EXPECT_FLOAT_EQ(own->GetHeight(), c.ownHeight);
    EXPECT_FLOAT_EQ(trade->GetGrid(1)->GetWidth(), c.offerWidth);
    EXPECT_FLOAT_EQ(trade->GetGrid(2)->GetHeight(), c.ownHeight);
    // World positions count from the window's centre, so half the window is added and half the
    // grid subtracted to get the edge. At 1024 wide, a left edge of 22 means a centre x of 22 +
    // 130 - 512 = -360.
    const Vector3f centre = own->GetRoot()->GetWorldPosition();
    EXPECT_NEAR(centre.x - c.ownWidth / 2.0f + c.width / 2.0f, 22.0f, 1.0f);
    EXPECT_NEAR(centre.y - c.ownHeight / 2.0f + c.height / 2.0f, 108.0f, 1.0f);
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  // The reference size is global; later tests would otherwise lay out at 2560 by 1600.
  ReferenceSize::ResetForTest();
}

// The flag is already set while the popup is still up, so closing it in whatever way does not
// bring it back. The second opening therefore finds the trade screen on top and no hint screen
// anywhere in the stack.
TEST_F(TradeScreen, TheHelpPopupShowsOnTheFirstTradeOfTheNickOnly) {
  UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp] = false;
  Open();
  EXPECT_TRUE(TopIs(HintScreen::kName));
  EXPECT_TRUE(UserConfig::Instance().GetSettings().screenDescriptions[kTradeHelp]);
  GUIManager::Instance().PopAllScreens();
  script->Idle();
  Open();
  script->Idle(2);
  EXPECT_TRUE(TopIs(Trade::kName));
  EXPECT_EQ(GUIManager::Instance().FindScreen(HintScreen::kName), nullptr);
}

TEST_F(TradeScreen, ReturnOverTwoFramesSendsOneChatLine) {
  auto trade = Open();
  auto input = IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(trade->GetBaseObject("inputbox").get()));
  ASSERT_TRUE(input);
  // Clearing the last chat time and advancing the clock keeps the pause required between chat
  // lines from swallowing the first one.
  GameClient::Instance().SetLastChatTime(0);
  clock->Advance(1000);
  input->SetText(u"hello");
  script->Run(Frame().Press({kKeyReturn}));
  input->SetText(u"again");
  // A full second passes before the second press, as before the first, so the held key is what
  // stops this line and not the chat interval.
  clock->Advance(1000);
  script->Run(Frame().Press({kKeyReturn}));
  EXPECT_EQ(requests->Count(204), 1);
  // A frame without the key counts as its release, after which the next press sends again and
  // brings the count to 2.
  script->Idle();
  clock->Advance(1000);
  script->Run(Frame().Press({kKeyReturn}));
  EXPECT_EQ(requests->Count(204), 2);
}

TEST_F(TradeScreen, AskedStatesCloseThePopupsAboveCancelTheHoldAndPlayTheSound) {
  auto trade = Open();
  // Press and release on the same cell leave the item in the hand: 70001 is gone from the grid and
  // stays held until it is placed, dropped or cancelled.
  Trade::OnGridPressed(trade->GetGrid(0), 0);
  Trade::OnGridReleased(trade->GetGrid(0), 0);
  ASSERT_TRUE(trade->GetModel().IsHolding());
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70002, 70003, 70004, 70005, 70006}));
  trade->GetComponent("dropbutton")->FireClick(true);
  script->Idle(2);
  ASSERT_TRUE(TopIs("confirmscreen"));
  // The state changes while the drop question is open and an item is held. Both have to be undone,
  // or a later yes could drop an item from a deal already being agreed.
  trade->SetState(2);
  script->Idle(2);
  EXPECT_TRUE(TopIs(Trade::kName));
  EXPECT_FALSE(trade->GetModel().IsHolding());
  EXPECT_EQ(trade->GetHeldIcon(), nullptr);
  // The cancelled item returns to its former first cell rather than to the end of the list.
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70001, 70002, 70003, 70004, 70005, 70006}));
  EXPECT_EQ(tradeSounds.played, (std::vector<std::string>{"/sound/lookedenemy.ogg"}));
  EXPECT_FALSE(trade->GetComponent("tradebutton")->IsVisible());
  EXPECT_TRUE(trade->GetComponent("disagreebutton")->IsVisible());
  EXPECT_FALSE(trade->GetComponent("agreebutton")->IsVisible());
  EXPECT_FALSE(trade->GetComponent("frame1")->IsEnabledInTree());
  EXPECT_EQ(trade->GetComponent("info")->GetCaption(), u"$hierarchy.Screen.Trade.WaitingOpponentAgree");
}

// Owner 999 differs from the player's 77, yet the screen shows the container. The offered 70001
// belonged to the old contents, so the offer is emptied with them.
TEST_F(TradeScreen, AContainerOfAnotherOwnerIsTakenAndEmptiesTheOffer) {
  auto trade = Open();
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  ASSERT_EQ(Cells(trade->GetGrid(1)), (std::vector<int64_t>{70001}));
  auto body = MakeIntrusive<MemoryFile>();
  ASSERT_TRUE(TradeBox(999, {70011, 70012})->Write(body));
  // Writing leaves the position at the end of the file; without the rewind the handler would start
  // reading there and find no container.
  body->Seek(0, BaseFile::kSeekBegin);
  auto message = MakeIntrusive<DataGram>(303, body);
  EXPECT_TRUE(HandleTradeContainer(message));
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70011, 70012}));
  EXPECT_EQ(Cells(trade->GetGrid(1)), (std::vector<int64_t>{}));
  // The screen now shows two items while the client's storage keeps its six: a container received
  // during a trade replaces only what the screen works on.
  EXPECT_EQ(GameClient::Instance().GetStorage()->GetCount(), 6);
  EXPECT_EQ(trade->GetComponent("countvalue1")->GetCaption(), u"2/50");
}

// 70002 sits in cell 1, next to the unlocked 70001 used for comparison. The locked cell has a
// lower alpha (0x88 against 0xFF) and one extra child node, and neither a right click nor a press
// may move its item.
TEST_F(TradeScreen, MarketItemsAreTintedAndLocked) {
  GameClient::Instance().SetMarketItemIds({70002});
  auto trade = Open();
  const IntrusivePtr<GUIGrid>& grid = trade->GetGrid(0);
  ASSERT_EQ(grid->GetItemCount(), 6);
  const IntrusivePtr<SceneNode>& plain = grid->GetItem(0)->GetNode();
  const IntrusivePtr<SceneNode>& locked = grid->GetItem(1)->GetNode();
  ASSERT_TRUE(plain && locked);
  EXPECT_EQ(plain->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  EXPECT_EQ(locked->GetVisualProperties()->color[0], 0x88FFFFFFu);
  EXPECT_EQ(locked->ChildSnapshot().size(), plain->ChildSnapshot().size() + 1);
  Trade::OnGridRightClick(grid, 1);
  Trade::OnGridPressed(grid, 1);
  EXPECT_FALSE(trade->GetModel().IsHolding());
  EXPECT_EQ(Cells(trade->GetGrid(1)), (std::vector<int64_t>{}));
}

// The colour changes when the count reaches the capacity, not when it passes it: 6/50 is white and
// 50/50 is already orange.
TEST_F(TradeScreen, CountersTurnOrangeAtCapacity) {
  auto trade = Open();
  EXPECT_EQ(trade->GetComponent("countvalue1")->GetCaption(), u"6/50");
  EXPECT_EQ(trade->GetComponent("countvalue1")->GetCaptionStyle().color, 0xFFFFFFFFu);
  std::vector<int64_t> full;
  for (int64_t id = 1; id <= 50; ++id) full.push_back(id);
  trade->SetOwnContainer(*TradeBox(kOwnId, full));
  EXPECT_EQ(trade->GetComponent("countvalue1")->GetCaption(), u"50/50");
  EXPECT_EQ(trade->GetComponent("countvalue1")->GetCaptionStyle().color, 0xFFFF7711u);
}

TEST_F(TradeScreen, APartnerNickWithMarkupBuildsNoLink) {
  // The factory runs whenever rich text builds a link, so a count of zero shows that the nick, put
  // into the %s of the proposal text, was not parsed as markup.
  int32_t links = 0;
  RichTextSettings::SetLinkFactory([&links](const TextStyle& style) -> IntrusivePtr<TextObject> {
    ++links;
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
  });
  ScopedTokenLocalizer texts(
      std::map<std::u16string, std::u16string>{{u"Screen.Trade.OpponentPropose", u"%s made an offer"}});
  auto trade = Open("#{:www|x}");
  trade->OnOpponentProposal(PartnerTag("#{:www|x}"), *TradeBox(78, {90001}), 10);
  script->Idle(2);
  EXPECT_EQ(links, 0);
  EXPECT_TRUE(trade->GetComponent("opponentpropose")->IsVisible());
  EXPECT_EQ(trade->GetComponent("opponentpropose")->GetCaption().find(u"#{"), std::u16string::npos);
  // The factory captures the local counter by reference and must be removed before the test
  // returns. The checks above are EXPECTs, which do not return early, so this line is reached even
  // when one fails.
  RichTextSettings::SetLinkFactory(nullptr);
}

TEST_F(TradeScreen, AProposalShowsThePartnerAndTheWaitingTextUntilThen) {
  ScopedTokenLocalizer texts({{u"Screen.Trade.OpponentPropose", u"%s made an offer"},
                              {u"Screen.Trade.WaitingOpponent", u"waiting"},
                              {u"Screen.Trade.MsgErrPartnerContainerSmall", u"%d too many"}});
  auto trade = Open();
  EXPECT_EQ(trade->GetComponent("errorinfo")->GetCaption(), u"waiting");
  EXPECT_FALSE(trade->GetComponent("opponentpropose")->IsVisible());
  EXPECT_FALSE(trade->GetComponent("tradebutton")->IsEnabled());
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  // The nick differs from the opened one only in case and is accepted. Two items are offered, one
  // comes back and the last argument is 0, which leaves 2 - 1 - 0 = 1 too many.
  trade->OnOpponentProposal(PartnerTag("bravo2"), *TradeBox(78, {90001}), 0);
  EXPECT_EQ(trade->GetComponent("opponentpropose")->GetCaption(), u"bravo2 made an offer");
  EXPECT_EQ(Cells(trade->GetGrid(2)), (std::vector<int64_t>{90001}));
  EXPECT_EQ(trade->GetComponent("errorinfo")->GetCaption(), u"1 too many");
  // A proposal under another nick leaves the partner's grid as it was and logs one warning.
  trade->OnOpponentProposal(PartnerTag("Mallory9"), *TradeBox(78, {90009}), 10);
  EXPECT_EQ(Cells(trade->GetGrid(2)), (std::vector<int64_t>{90001}));
  EXPECT_EQ(WarningsWith("TradeScreen::OnOpponentProposal: proposal from another player"), 1);
}

TEST_F(TradeScreen, TheDelayCountsDownAndThenEnablesTheDealButton) {
  auto trade = Open();
  trade->OnOpponentProposal(PartnerTag("Bravo2"), *TradeBox(78, {90001}), 10);
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  script->Idle();
  const IntrusivePtr<GUIComponent> delay = trade->GetComponent("delay");
  EXPECT_EQ(delay->GetCaption(), u"3");
  EXPECT_TRUE(delay->IsVisible());
  EXPECT_FALSE(trade->GetComponent("tradebutton")->IsEnabled());
  // Half of the 3000 ms delay. With 1.5 seconds left the caption reads 1, so the remaining time is
  // not rounded up.
  clock->Advance(1500);
  script->Idle();
  EXPECT_EQ(delay->GetCaption(), u"1");
  clock->Advance(1500);
  script->Idle();
  EXPECT_TRUE(trade->GetComponent("tradebutton")->IsEnabled());
  // No stale digit stays on the enabled button.
  EXPECT_EQ(delay->GetCaption(), u"");
  EXPECT_FALSE(delay->IsVisible());
}

// An item is held throughout, so a body that was partly applied before being refused would show in
// the hold, the grids, the partner tag or the storage.
TEST_F(TradeScreen, CutOrOverlongBodiesChangeNothing) {
  auto trade = Open();
  Trade::OnGridPressed(trade->GetGrid(0), 2);
  ASSERT_TRUE(trade->GetModel().IsHolding());
  const std::vector<uint8_t> proposal = testpeer::TradeScenario::ProposalBody("Bravo2", {90001, 90002});
  const std::vector<uint8_t> storage = testpeer::TradeScenario::StorageBody({70011});
  struct Body {
    int16_t id;
    std::vector<uint8_t> bytes;
  };
  std::vector<Body> bodies;
  // Every proper prefix of the body, from zero bytes to one short of the whole. The complete body
  // is left out because it must be accepted, as the end of the test checks.
  for (size_t n = 0; n < proposal.size(); ++n)
    bodies.push_back(
        {310, std::vector<uint8_t>(proposal.begin(), proposal.begin() + static_cast<ptrdiff_t>(n))});
  for (size_t n = 0; n < storage.size(); ++n)
    bodies.push_back(
        {303, std::vector<uint8_t>(storage.begin(), storage.begin() + static_cast<ptrdiff_t>(n))});
  std::vector<uint8_t> longer = proposal;
  // One byte too many is refused as well: a proposal has to use up its body exactly.
  longer.push_back(0x5A);
  bodies.push_back({310, longer});
  for (const Body& body : bodies) {
    SCOPED_TRACE(testing::Message() << body.id << " of " << body.bytes.size() << " bytes");
    auto message = MakeIntrusive<DataGram>(body.id, FileOf(body.bytes));
    EXPECT_FALSE(body.id == 310 ? HandleTradeProposal(message) : HandleTradeContainer(message));
  }
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70001, 70002, 70004, 70005, 70006}));
  EXPECT_EQ(Cells(trade->GetGrid(2)), (std::vector<int64_t>{}));
  EXPECT_EQ(trade->GetModel().GetHold().item->id, 70003);
  EXPECT_EQ(trade->GetModel().GetPartnerTag(), nullptr);
  EXPECT_EQ(GameClient::Instance().GetStorage()->GetCount(), 6);

  // The whole proposal, while the item is still held: applied, the hold and the own items kept.
  EXPECT_TRUE(HandleTradeProposal(MakeIntrusive<DataGram>(310, FileOf(proposal))));
  EXPECT_EQ(Cells(trade->GetGrid(2)), (std::vector<int64_t>{90001, 90002}));
  EXPECT_TRUE(trade->GetModel().IsHolding());
  // Releasing over the offer grid places the held 70003 there, which shows that the hold was still
  // usable after the proposal and not merely flagged.
  Trade::OnGridReleased(trade->GetGrid(1), 0);
  EXPECT_EQ(Cells(trade->GetGrid(1)), (std::vector<int64_t>{70003}));
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70001, 70002, 70004, 70005, 70006}));
}

// The right click takes 70001 back first and moveleft returns the rest behind it, restoring the
// original order. Three actions give three offers, so moving six items at once sends one request,
// not six.
TEST_F(TradeScreen, TheMoveAllButtonsMoveByTheirTags) {
  auto trade = Open();
  trade->GetComponent("moveright")->FireClick(true);
  EXPECT_EQ(Cells(trade->GetGrid(1)), (std::vector<int64_t>{70001, 70002, 70003, 70004, 70005, 70006}));
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{}));
  Trade::OnGridRightClick(trade->GetGrid(1), 0);
  trade->GetComponent("moveleft")->FireClick(true);
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70001, 70002, 70003, 70004, 70005, 70006}));
  EXPECT_EQ(requests->Count(310), 3);
}

using TradeScreenRequests = TradeScreenFixture;

TEST_F(TradeScreenRequests, AMoveSendsTheOffer) {
  auto trade = Open();
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  ASSERT_EQ(requests->sent.size(), 1u);
  // A 16-bit count of 1, then the item id as eight bytes, both little-endian: 70001 is 0x11171,
  // hence 71 11 01 00 and four zero bytes.
  EXPECT_EQ(requests->sent[0], (std::pair<int32_t, std::string>{310, "01 00 71 11 01 00 00 00 00 00"}));
}

TEST_F(TradeScreenRequests, TheDealButtonSendsTheDealSumOnlyOnceTheRuleHolds) {
  auto trade = Open();
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  trade->OnOpponentProposal(PartnerTag("Bravo2"), *TradeBox(78, {90001, 90002}), 10);
  requests->sent.clear();
  // Called directly, past the disabled button, so the handler itself must check the delay. Nothing
  // is sent until the 3000 ms have run out.
  Trade::OnDealButton(trade->GetComponent("tradebutton"), 0, 0);
  EXPECT_TRUE(requests->sent.empty());
  clock->Advance(3000);
  script->Idle(2);
  Trade::OnDealButton(trade->GetComponent("tradebutton"), 0, 0);
  ASSERT_EQ(requests->sent.size(), 1u);
  // The sum of the ids on both sides: 70001 + 90001 + 90002 = 250004, which is 0x3D094, written as
  // eight little-endian bytes.
  EXPECT_EQ(requests->sent[0], (std::pair<int32_t, std::string>{307, "94 D0 03 00 00 00 00 00"}));
  EXPECT_EQ(trade->GetState(), 2);
  // State 2 has been entered by the first press, so pressing again sends no second deal.
  Trade::OnDealButton(trade->GetComponent("tradebutton"), 0, 0);
  EXPECT_EQ(requests->sent.size(), 1u);
}

TEST_F(TradeScreenRequests, ADropSendsTheItemIdThenTheOffer) {
  auto trade = Open();
  Trade::OnGridPressed(trade->GetGrid(0), 1);
  Trade::OnGridReleased(trade->GetGrid(0), 1);
  // Answers the drop question directly, without opening the popup. The held 70002 (0x11172) is
  // named in 306, and the offer that follows has a count of zero because nothing was placed in it.
  Trade::OnDropQueryYes(trade);
  const std::vector<std::pair<int32_t, std::string>> expected = {{306, "72 11 01 00 00 00 00 00"},
                                                                 {310, "00 00"}};
  EXPECT_EQ(requests->sent, expected);
  EXPECT_EQ(Cells(trade->GetGrid(0)), (std::vector<int64_t>{70001, 70003, 70004, 70005, 70006}));
  EXPECT_EQ(tradeSounds.played, (std::vector<std::string>{"/sound/stuffdropped.ogg"}));
}

// One handler serves both buttons and tells them apart by the component passed in. State 0 sends
// nothing, state 2 accepts only the refusal 309, and state 3 accepts both the agreement 308 and
// the refusal. The body is the same id sum the deal button sends.
TEST_F(TradeScreenRequests, AnswersDependOnTheState) {
  auto trade = Open();
  Trade::OnGridRightClick(trade->GetGrid(0), 0);
  Proposed(trade);
  const struct {
    int32_t state;
    std::vector<std::pair<int32_t, std::string>> sent;
  } cases[] = {
      {0, {}},
      {2, {{309, "94 D0 03 00 00 00 00 00"}}},
      {3, {{308, "94 D0 03 00 00 00 00 00"}, {309, "94 D0 03 00 00 00 00 00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    trade->SetState(c.state);
    // Cleared after the state change, so only what the two answers send is compared.
    requests->sent.clear();
    Trade::OnAgreeButton(trade->GetComponent("agreebutton"), 0, 0);
    Trade::OnAgreeButton(trade->GetComponent("disagreebutton"), 0, 0);
    EXPECT_EQ(requests->sent, c.sent);
  }
}

// The leave button and closing the activities send 305 once each, with no body. No frame runs
// between them, so the second still finds the trade open.
TEST_F(TradeScreenRequests, LeavingSendsAnEmptyCancel) {
  auto trade = Open();
  Trade::OnLeaveButton(trade->GetComponent("okbutton"), 0, 0);
  GameClient::Instance().CloseActivities(0);
  const std::vector<std::pair<int32_t, std::string>> expected = {{305, ""}, {305, ""}};
  EXPECT_EQ(requests->sent, expected);
}

TEST_F(TradeScreenRequests, AStartWithABadNickOpensNothing) {
  // Each body is a 16-bit little-endian length followed by the nick. The first is refused with a
  // space inside, the second with 20 letters (0x14).
  const std::vector<std::vector<uint8_t>> bodies = {
      {0x03, 0x00, 'a', ' ', 'b'},
      {0x14, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i',
       'j',  'k',  'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'},
  };
  for (const std::vector<uint8_t>& bytes : bodies) {
    SCOPED_TRACE(bytes.size());
    auto message = MakeIntrusive<DataGram>(302, FileOf(bytes));
    HandleTradeStarted(message);
    // Opening is not immediate, so enough frames are run for a screen to have appeared if the nick
    // had been accepted.
    script->Idle(60);
    EXPECT_EQ(GUIManager::Instance().FindScreen(Trade::kName), nullptr);
    EXPECT_EQ(GUIManager::Instance().GetTopScreen(), nullptr);
    EXPECT_FALSE(GameClient::Instance().IsPaused());
  }
  EXPECT_EQ(WarningsWith("SwitchToTradeScreen: refused partner nick"), 2);
  auto message = MakeIntrusive<DataGram>(302, FileOf({0x06, 0x00, 'B', 'r', 'a', 'v', 'o', '2'}));
  HandleTradeStarted(message);
  // A valid start pauses the client at once, before the screen exists; the screen's first update
  // is what resumes it.
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  // Waits frame by frame until the screen appears, with a limit of 200 so that a failure ends in
  // the check below rather than in an endless loop.
  for (int32_t i = 0; i < 200 && !GUIManager::Instance().FindScreen(Trade::kName); ++i) script->Idle();
  EXPECT_NE(GUIManager::Instance().FindScreen(Trade::kName), nullptr);
}

}  // namespace
}  // namespace qlx::test::trade_screen_test
