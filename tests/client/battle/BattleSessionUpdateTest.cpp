/*
 * Runs a battle session through its timed work on a clock moved by hand: the map checksum, the end
 * of the own turn, the leave offer and the removal of fallen units. The client is really signed in
 * to a test peer, so what the session sends is read from the peer's journal, while popups and
 * screens are read in the process. A typical test sets the state, advances the clock, calls Update
 * and checks both sides. A marker request closes the stretch of the journal under test, because
 * requests reach the peer some time after they are sent.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "tests/client/battle/BattleClock.h"
#include "tests/client/net/BattleStartSignIn.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/battle/RecordingBattleView.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test::battle_session_update_test {
namespace {

using testpeer::BattleScenario;
using Ids = std::vector<std::string>;

// The client signed in to the battle scenario's peer (variant "base": "Alpha1", player 77, against
// "Enemy9", player 88; the battle started and the first turn is Alpha1's) with the battle session as the
// battle port, a running battle of hand-built managers (own unit 7701, enemy unit 8801), the battle
// screen on top and both timers on a clock moved by hand.
class BattleSessionUpdateTest : public testing::Test {
 protected:
  // These must be the ids the scenario's peer uses; BuildBattle checks the own one against the
  // signed-in client.
  static constexpr int64_t kOwnPlayer = 77;
  static constexpr int64_t kEnemyPlayer = 88;

  void SetUp() override {
    // First of all, because the sign-in and BuildBattle both wait for lines of this log.
    log = AttachRecordingLog();
    clock = std::make_unique<BattleClock>();
    screens = FakeScreens::Install(false);
    // The port must be in place before the sign-in, since the battle's packets arrive during it
    // and have to reach the session.
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"attack.leavepopup1", u"Leave for the tax?"},
                                                 {u"attack.leavepopup2", u"Leave the battle?"},
                                                 {u"yes", u"Yes"},
                                                 {u"no", u"No"}}));
    UseSamplePopupLayouts();
    scenario = std::make_unique<BattleScenario>();
    // A failed sign-in ends the setup here; BuildBattle would otherwise wait for packets that
    // never come.
    ASSERT_NO_FATAL_FAILURE(SignInToBattleStart(*scenario, BattleScenario::kBaseVariant, *log));
    BuildBattle();
  }

  // Also runs after a setup that broke off early, hence the check for a scenario.
  void TearDown() override {
    if (scenario) {
      EXPECT_TRUE(scenario->CheckFailures().empty()) << testing::PrintToString(scenario->CheckFailures());
    }
    GameClient::Instance().Disconnect();
  }

  static BattleSession& Session() { return BattleSession::Instance(); }

  // The running battle as a start leaves it, the first turn's packet taken off the queue.
  void BuildBattle() {
    GameClient& client = GameClient::Instance();
    BattleSession& session = Session();
    session.battleRunning = true;
    client.SetPaused(false);
    // The first turn, then the units' places (the chest's lock came before the turn).
    ASSERT_TRUE(PumpTasksUntil(
        [&] { return session.HasPacket(512) && log->CountLinesWith(" <-- event: 511,") >= 2; }));
    // Cleared after both packets are in. One that came later would stay in the queue and be
    // handled by the first Update of a test.
    session.ClearPacketQueue();
    ASSERT_TRUE(client.IsOwnPlayer(kOwnPlayer));
    own = AddPlayer(kOwnPlayer, "Alpha1");
    enemy = AddPlayer(kEnemyPlayer, "Enemy9");
    session.turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{own, enemy});
    // Relation 0 marks the own unit, 2 the enemy's.
    ownUnit = AddUnit(7701, kOwnPlayer, 0);
    enemyUnit = AddUnit(8801, kEnemyPlayer, 2);
    session.unitManager = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{ownUnit, enemyUnit});
    session.turnPlayerId = kOwnPlayer;
    // The session keeps the screen and the GUI manager shows it. Both are needed: without the
    // session's pointer Update does nothing, and some of its work waits until this screen is on
    // top.
    session.gameScreen = MakeIntrusive<GameScreen>();
    GUIManager::Instance().PushScreen(session.gameScreen, 0, true);
    // The last pump moved the clock past the timers' last reading.
    clock->Advance(0);
  }

  // A minute is left on the player's time, so a turn does not end by time unless a test sets it to
  // 0.
  static IntrusivePtr<PlayerItem> AddPlayer(int64_t id, const std::string& nick) {
    auto record = MakeIntrusive<Player>(0, nick);
    record->id = id;
    auto item = MakeIntrusive<PlayerItem>(record);
    item->timeLeft = 60000;
    return item;
  }

  // The unit starts alive and with points to spend, so no fall and no end of turn happens unless a
  // test asks for it.
  static IntrusivePtr<GameUnit> AddUnit(int64_t id, int64_t owner, int32_t relation) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(id, owner));
    unit->SetRelation(relation);
    unit->GetState().hitPoints = 40;
    unit->GetState().moveActionPoints = 2;
    unit->GetState().commonActionPoints = 3;
    return unit;
  }

  static void SetPoints(const IntrusivePtr<GameUnit>& unit, int8_t move, int8_t common) {
    unit->GetState().moveActionPoints = move;
    unit->GetState().commonActionPoints = common;
  }

  // Covers the battle screen without removing it; popping the returned screen puts the battle
  // screen back on top.
  static IntrusivePtr<TestScreen> PushScreen(const std::string& name) {
    auto screen = MakeIntrusive<TestScreen>();
    screen->SetName(name);
    GUIManager::Instance().PushScreen(screen, 0, true);
    return screen;
  }

  // The journal's length: what arrives from now on comes after it.
  size_t Mark() { return scenario->Peer().Journal().size(); }

  // Stops the battle's frame (so pumping acts no more), sends the marker request 103 and answers the ids
  // of the game requests since the mark (keep-alives left out), the marker last.
  Ids RequestIdsUpToMarker(size_t mark) {
    // With no battle screen Update returns without acting, so the pumping below cannot send
    // further requests. The screen is not put back, which makes this a step for the end of a test.
    Session().gameScreen = nullptr;
    EXPECT_TRUE(SendEnterLocation(kOwnPlayer));
    Ids ids;
    const bool arrived = PumpTasksUntil([&] {
      // Built anew from the mark at every poll, so an entry seen twice is not counted twice.
      ids.clear();
      const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
      for (size_t i = mark; i < journal.size(); ++i) {
        if (journal[i].listener == "game" && !journal[i].keepAlive) ids.push_back(journal[i].IdText());
      }
      // Requests arrive in the order they were sent, so once the marker is last, everything sent
      // before it is in the list. A turn ended by the session reads as 513, 103.
      return !ids.empty() && ids.back() == "103";
    });
    EXPECT_TRUE(arrived) << testing::PrintToString(ids);
    return ids;
  }

  // The bodies of the chat requests (204) since the mark, as text after the empty channel key.
  std::vector<std::string> ChatBodiesSince(size_t mark) {
    // Reads the journal as it is now. Call RequestIdsUpToMarker first, or a request still on its
    // way is missed.
    std::vector<std::string> bodies;
    const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
    for (size_t i = mark; i < journal.size(); ++i) {
      if (journal[i].listener == "game" && journal[i].IdText() == "204") bodies.push_back(journal[i].bodyHex);
    }
    return bodies;
  }

  size_t PopupCalls() const {
    size_t count = 0;
    // Searching backwards from position 0 can match just at the start, so this tests for the
    // prefix.
    for (const std::string& call : screens->calls) count += call.rfind("ShowMessagePopup(", 0) == 0 ? 1 : 0;
    return count;
  }

  // The open leave offer: the popup whose yes answers it.
  static IntrusivePtr<PopupScreen> Offer() {
    // Looks through all screens, not just the top one, and knows the offer by its callback, as
    // other popups may be open. Screens that are no popups give a null cast and are passed over.
    for (const IntrusivePtr<Screen>& screen : GUIManager::Instance().GetScreenList()) {
      const IntrusivePtr<PopupScreen> popup = DynamicPointerCast<PopupScreen>(screen);
      if (popup && popup->GetYesCallback() == &BattleSession::OnAttackPopupYes) return popup;
    }
    return nullptr;
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::unique_ptr<BattleClock> clock;
  std::shared_ptr<FakeScreens> screens;
  std::unique_ptr<BattleScenario> scenario;
  IntrusivePtr<PlayerItem> own;
  IntrusivePtr<PlayerItem> enemy;
  IntrusivePtr<GameUnit> ownUnit;
  IntrusivePtr<GameUnit> enemyUnit;
};

using BattleSessionUpdate = BattleSessionUpdateTest;

// Everything Update could do is made due at once: a queued packet, a checksum, a leave offer and a
// turn without points. The missing screen alone must stop all of it.
TEST_F(BattleSessionUpdate, NothingHappensWithoutABattleScreen) {
  BattleSession& session = Session();
  session.gameScreen = nullptr;
  session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(4, 4));
  session.mapCrc = 0x1234;
  session.leavePopupPending = true;
  session.battleStartTime = BattleClock::SystemNow();
  session.startReceivedTime = BattleClock::SystemNow();
  session.QueuePacket(MakeIntrusive<DataGram>(int16_t{505}, MakeIntrusive<MemoryFile>()));
  SetPoints(ownUnit, 0, 0);
  // Six seconds are past the turn check at 1000 ms, the offer after 2000 ms and the checksum after
  // 5000 ms.
  clock->Advance(6000);
  session.Update();
  EXPECT_TRUE(session.HasPacket(505));
  EXPECT_EQ(session.mapCrc, 0x1234u);
  EXPECT_EQ(PopupCalls(), 0u);
  EXPECT_FALSE(Offer());
  EXPECT_EQ(RequestIdsUpToMarker(Mark()), (Ids{"103"}));
}

TEST_F(BattleSessionUpdate, AChecksumMismatchIsReportedOnceWhileTheBattleScreenIsOnTop) {
  BattleSession& session = Session();
  auto map = MakeIntrusive<Map>(4, 4);
  map->SetCheckValue(0x00C0FFEE);
  session.visualMap = MakeIntrusive<VisualMap>(map);
  session.mapCrc = 0x00BADBAD;
  session.gameParams.mapSettingId = 3;
  session.gameParams.seed = -12345;
  session.startReceivedTime = BattleClock::SystemNow();
  // The checksum is tested after more than 5000 ms, so exactly 5000 is still too early.
  clock->Advance(5000);
  session.Update();
  EXPECT_EQ(PopupCalls(), 0u);
  // Another screen on top: the test waits.
  const IntrusivePtr<TestScreen> hint = PushScreen("HintScreen");
  clock->Advance(1);
  session.Update();
  EXPECT_EQ(PopupCalls(), 0u);
  // The value is kept while the test waits, so the mismatch is not lost behind the other screen.
  EXPECT_EQ(session.mapCrc, 0x00BADBADu);
  GUIManager::Instance().PopScreen(hint);
  // No time passes here: the test was due already and just the top screen has changed.
  session.Update();
  EXPECT_EQ(PopupCalls(), 1u);
  EXPECT_NE(
      std::find(
          screens->calls.begin(), screens->calls.end(),
          "ShowMessagePopup(Warning: Map generator CRC error.\nSetting id: 3, Gen: -12345, true, true)"),
      screens->calls.end())
      << testing::PrintToString(screens->calls);
  // Setting the value to 0 is what makes the report a single one; ten more seconds bring no second
  // popup.
  EXPECT_EQ(session.mapCrc, 0u);
  clock->Advance(10000);
  session.Update();
  EXPECT_EQ(PopupCalls(), 1u);
}

TEST_F(BattleSessionUpdate, AMatchingChecksumShowsNothing) {
  BattleSession& session = Session();
  auto map = MakeIntrusive<Map>(4, 4);
  map->SetCheckValue(0x00C0FFEE);
  session.visualMap = MakeIntrusive<VisualMap>(map);
  session.mapCrc = 0x00C0FFEE;
  session.startReceivedTime = BattleClock::SystemNow();
  clock->Advance(6000);
  session.Update();
  EXPECT_EQ(PopupCalls(), 0u);
  // A match leaves the value as it was, unlike a mismatch, which sets it to 0.
  EXPECT_EQ(session.mapCrc, 0x00C0FFEEu);
}

// Having no points ends the turn just while the battle screen is on top. Another player's time or
// points play no part here.
TEST_F(BattleSessionUpdate, TheOwnTurnEndsWhenNoPointsAreLeftOnlyWithTheBattleScreenOnTop) {
  const size_t mark = Mark();
  BattleSession& session = Session();
  SetPoints(ownUnit, 0, 0);
  const IntrusivePtr<TestScreen> options = PushScreen("OptionsScreen");
  // This check comes due and is used up behind the options screen, so the next one is a full
  // second away even though that screen closes at once.
  clock->Advance(1000);
  session.Update();
  EXPECT_EQ(session.turnPlayerId, kOwnPlayer);
  GUIManager::Instance().PopScreen(options);
  // One check a second: the next one ends the turn.
  clock->Advance(999);
  session.Update();
  EXPECT_EQ(session.turnPlayerId, kOwnPlayer);
  clock->Advance(1);
  session.Update();
  // The session gives up the turn as it sends 513, without waiting for an answer from the peer.
  EXPECT_EQ(session.turnPlayerId, 0);
  EXPECT_EQ(RequestIdsUpToMarker(mark), (Ids{"513", "103"}));
}

// Time used up ends the turn even behind another screen, where missing points would not. A pending
// action holds it off.
TEST_F(BattleSessionUpdate, TheOwnTurnEndsWhenItsTimeIsUsedUpBehindAnotherScreenUnlessARouteIsWalked) {
  const size_t mark = Mark();
  BattleSession& session = Session();
  own->timeLeft = 0;
  PushScreen("OptionsScreen");
  // The route has no way points; that an action is pending is enough to keep the turn.
  session.pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  clock->Advance(1000);
  // Called directly, so the rest of Update does not touch the pending action in between.
  session.CheckAutoEndTurn();
  EXPECT_EQ(session.turnPlayerId, kOwnPlayer);
  session.ClearPendingAction();
  // The check held off above has used its second, so the next one needs another.
  clock->Advance(1000);
  session.Update();
  EXPECT_EQ(session.turnPlayerId, 0);
  EXPECT_EQ(RequestIdsUpToMarker(mark), (Ids{"513", "103"}));
}

// Time and points are gone on both sides and two checks come due, yet nothing is sent: the session
// ends just the own player's turn.
TEST_F(BattleSessionUpdate, AnotherPlayersTurnIsNotEnded) {
  const size_t mark = Mark();
  BattleSession& session = Session();
  session.turnPlayerId = kEnemyPlayer;
  enemy->timeLeft = 0;
  SetPoints(ownUnit, 0, 0);
  SetPoints(enemyUnit, 0, 0);
  clock->Advance(1000);
  session.Update();
  clock->Advance(1000);
  session.Update();
  EXPECT_EQ(session.turnPlayerId, kEnemyPlayer);
  EXPECT_EQ(RequestIdsUpToMarker(mark), (Ids{"103"}));
}

// With attack abilities the time-out answers yes, without them no, and the countdown stands on the
// button that will be pressed. The offer opens after more than 2000 ms and counts towards 30000
// ms.
TEST_F(BattleSessionUpdate, TheLeaveOfferCountsDownOnTheButtonTheTimeOutPresses) {
  struct Case {
    int8_t attackAbilities;
    bool yesCounts;
  };
  for (const Case c : {Case{1, true}, Case{0, false}}) {
    BattleSession& session = Session();
    GameClient::Instance().GetPlayer()->attackValue1 = c.attackAbilities;
    session.leavePopupPending = true;
    session.battleStartTime = BattleClock::SystemNow();
    clock->Advance(2000);
    session.Update();
    EXPECT_FALSE(Offer());
    clock->Advance(1);
    session.Update();
    const IntrusivePtr<PopupScreen> offer = Offer();
    ASSERT_TRUE(offer);
    EXPECT_EQ(GUIManager::Instance().GetTopScreen(), offer);
    EXPECT_EQ(offer->GetYesCallback(), &BattleSession::OnAttackPopupYes);
    EXPECT_EQ(offer->GetNoCallback(), &BattleSession::OnLeavePopupNo);
    // Read again at each call, since Update rewrites the caption of the open popup.
    const auto caption = [&] { return c.yesCounts ? offer->GetYesCaption() : offer->GetNoCaption(); };
    const std::u16string word = c.yesCounts ? u"Yes" : u"No";
    // At 2001 ms there are 27999 ms left, shown as 27.
    EXPECT_EQ(caption(), word + u"#{!0xFFFF0000} (27)");
    EXPECT_TRUE((c.yesCounts ? offer->GetNoCaption() : offer->GetYesCaption()).empty());
    // Whole seconds left, rounded towards zero: 27.000 s shows 27, 26.999 s shows 26.
    clock->Advance(999);
    session.Update();
    EXPECT_EQ(caption(), word + u"#{!0xFFFF0000} (27)");
    clock->Advance(1);
    session.Update();
    EXPECT_EQ(caption(), word + u"#{!0xFFFF0000} (26)");
    clock->Advance(25999);
    session.Update();
    // The clock is at 29000 ms, so exactly 1000 ms are left.
    EXPECT_EQ(caption(), word + u"#{!0xFFFF0000} (1)");
    clock->Advance(1);
    session.Update();
    EXPECT_EQ(caption(), word + u"#{!0xFFFF0000} (0)");
    // At 29001 ms the button shows 0, but 999 ms remain and the offer must still be open.
    EXPECT_EQ(Offer(), offer);
    EXPECT_TRUE(session.leavePopupPending);
    // The offer is ended by hand here, because the second case runs on the same session and needs
    // to start without one.
    session.leavePopupPending = false;
    GUIManager::Instance().PopScreen(offer);
  }
}

// The offer is open at 29999 ms and closed at exactly 30000 ms. Closing takes back the pending
// flag and leaves the battle screen on top, and the acceptance goes out as a chat command.
TEST_F(BattleSessionUpdate, AtThirtySecondsTheOfferClosesAndAcceptsForAPlayerWithAttackAbilities) {
  const size_t mark = Mark();
  BattleSession& session = Session();
  GameClient::Instance().GetPlayer()->attackValue1 = 2;
  session.leavePopupPending = true;
  session.battleStartTime = BattleClock::SystemNow();
  clock->Advance(2001);
  session.Update();
  ASSERT_TRUE(Offer());
  clock->Advance(27998);
  session.Update();
  EXPECT_TRUE(Offer());
  clock->Advance(1);
  session.Update();
  EXPECT_FALSE(Offer());
  EXPECT_FALSE(session.leavePopupPending);
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), session.gameScreen);
  // Called for its waiting; the ids do not matter here, but without it the chat request might not
  // have arrived yet.
  RequestIdsUpToMarker(mark);
  // The empty channel key, then "/attack Alpha1" as UTF-16 with its length.
  const std::vector<std::string> chat = ChatBodiesSince(mark);
  // One acceptance, not one per frame. In its body 0E 00 is the length 14, low byte first, for the
  // 14 characters of the command, two bytes each.
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(
      chat[0],
      "00 00 0E 00 2F 00 61 00 74 00 74 00 61 00 63 00 6B 00 20 00 41 00 6C 00 70 00 68 00 61 00 31 00");
}

TEST_F(BattleSessionUpdate, AtThirtySecondsTheOfferClosesWithoutAnswerForAPlayerWithoutAbilities) {
  const size_t mark = Mark();
  BattleSession& session = Session();
  GameClient::Instance().GetPlayer()->attackValue1 = 0;
  session.leavePopupPending = true;
  session.battleStartTime = BattleClock::SystemNow();
  clock->Advance(2001);
  session.Update();
  ASSERT_TRUE(Offer());
  // 2001 + 27999 = 30000 ms, the first moment at which the offer times out.
  clock->Advance(27999);
  session.Update();
  EXPECT_FALSE(Offer());
  EXPECT_FALSE(session.leavePopupPending);
  RequestIdsUpToMarker(mark);
  // An empty list proves something because the marker sent after the time-out has already arrived.
  EXPECT_TRUE(ChatBodiesSince(mark).empty());
}

TEST_F(BattleSessionUpdate, NoEndsTheOffer) {
  BattleSession& session = Session();
  session.leavePopupPending = true;
  session.battleStartTime = BattleClock::SystemNow();
  clock->Advance(2001);
  session.Update();
  const IntrusivePtr<PopupScreen> offer = Offer();
  ASSERT_TRUE(offer);
  // The callback takes back the pending flag but leaves the popup open, so the test pops it
  // itself.
  offer->GetNoCallback()(offer);
  EXPECT_FALSE(session.leavePopupPending);
  GUIManager::Instance().PopScreen(offer);
  // Well inside the 30 seconds, where an offer still pending would be opened again.
  clock->Advance(1000);
  session.Update();
  EXPECT_FALSE(Offer());
}

// The remembered second spares rewriting a caption that has not changed. A new popup has no
// caption yet, so it must get one even when the remembered second is the same.
TEST_F(BattleSessionUpdate, ANewOfferShowsItsCountdownAtOnceEvenOnTheLastOffersSecond) {
  BattleSession& session = Session();
  // The last battle's offer ended showing 27.
  BattleUpdateMemory::Instance().lastCountdown = 27;
  session.leavePopupPending = true;
  session.battleStartTime = BattleClock::SystemNow();
  clock->Advance(2001);
  session.Update();
  const IntrusivePtr<PopupScreen> offer = Offer();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->GetNoCaption(), u"No#{!0xFFFF0000} (27)");
}

// A fallen unit is handled once: it gets its leave time, a sound is played, the packets are held
// for 100 ms and a selection of that unit is dropped. Later passes must leave it alone.
TEST_F(BattleSessionUpdate, AFallenUnitLeavesOnceHoldsThePacketsAndClearsTheSelection) {
  const std::shared_ptr<RecordingBattleView> view = RecordingBattleView::Install(4, 4);
  BattleSession& session = Session();
  session.selectedUnitId = 8801;
  enemyUnit->GetState().hitPoints = 0;
  const int64_t before = BattleClock::GameNow();
  // An open popup to tell the two falls apart: the enemy's leaves it, the own unit's closes it.
  ShowInfoPopup(u"Saved.", 1);
  session.RemoveDeadUnits();
  EXPECT_NE(enemyUnit->GetLeaveTime(), 0);
  EXPECT_EQ(view->sounds, (std::vector<std::string>{"/sound/arfa.ogg"}));
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), before + 100);
  EXPECT_EQ(session.selectedUnitId, 0);
  EXPECT_TRUE(ownUnit->IsInPlay());
  // An enemy's fall leaves the popups open.
  EXPECT_TRUE(GUIManager::Instance().FindTopPopup());
  const int64_t leaveTime = enemyUnit->GetLeaveTime();
  clock->Advance(50);
  session.RemoveDeadUnits();
  // An unchanged leave time and a single sound show that the second pass skipped the unit.
  EXPECT_EQ(enemyUnit->GetLeaveTime(), leaveTime);
  EXPECT_EQ(view->sounds.size(), 1u);
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), before + 100);

  // An own unit's fall closes them; the popup held the game timer meanwhile.
  ownUnit->GetState().hitPoints = -5;
  session.selectedUnitId = 8801;
  // Hit points below 0 count as fallen just like 0. The selection is on the other unit this time
  // and so stays.
  session.RemoveDeadUnits();
  EXPECT_FALSE(ownUnit->IsInPlay());
  EXPECT_EQ(session.selectedUnitId, 8801);
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), before + 100);
  EXPECT_FALSE(GUIManager::Instance().FindTopPopup());
}

// The second packet is there to show that the first, though dropped, does not stop the ones behind
// it.
TEST_F(BattleSessionUpdate, AGameEndWithoutABodyIsDroppedAndTheDispatchingGoesOn) {
  int32_t connection = 0;
  for (const testpeer::JournalEntry& entry : scenario->Peer().Journal()) {
    // No break, so the latest game connection wins, the one the client is using now.
    if (entry.listener == "game") connection = entry.connection;
  }
  ASSERT_NE(connection, 0);
  // Counted before the push, since the sign-in may have logged such lines already; the wait below
  // needs one more than this.
  const size_t lists = log->CountLinesWith(" <-- event: 201,");
  // 502 without a body is a datagram of its id alone: two bytes.
  ASSERT_TRUE(scenario->Peer().Push(connection, 502, {}));
  ASSERT_TRUE(scenario->Peer().Push(connection, 201, {}));
  EXPECT_TRUE(PumpTasksUntil([&] { return log->CountLinesWith(" <-- event: 201,") > lists; }));
  EXPECT_TRUE(log->HasLine(" <-- event: 502, size: 0"));
  EXPECT_TRUE(log->HasLine("Packet data is NULL - ignored"));
  // The dropped packet neither waits in the battle's queue nor leaves the client paused.
  EXPECT_FALSE(Session().HasPacket(502));
  EXPECT_FALSE(GameClient::Instance().IsPaused());
}

}  // namespace
}  // namespace qlx::test::battle_session_update_test
