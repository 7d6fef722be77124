/*
 * Drives the battle session singleton through its public fields and methods and checks what it
 * leaves in the global services it touches: the log holder, the core's quit handler, the GUI stack
 * and the hint flags. The session takes copies of the process log and quit handler when it is
 * constructed, a battle puts its own in their place, and Reset puts the copies back. Tests that
 * depend on this therefore set up the global state before they first ask for the session. The last
 * test reaches the same fields through the battle port that other client code uses.
 */
#include "client/battle/BattleSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/app/InstallClientHooks.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/BirdManager.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/screen/ShowInfoPopup.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/BattleClock.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::battle_session_test {
namespace {

using Names = std::vector<std::string>;

// The recording log goes in before a test body can reach the session, because the session
// remembers whichever log is current at its construction. The clock lets a test move time in exact
// milliseconds instead of sleeping.
class BattleSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    log = AttachRecordingLog();
    clock = std::make_unique<BattleClock>();
  }

  // Here the name still means the session class. The alias after the fixture turns BattleSession
  // into the fixture's name for TEST_F, which is why the tests below have to write
  // qlx::BattleSession for the class itself.
  static BattleSession& Session() { return BattleSession::Instance(); }

  // The screens pushed here are of one type and differ only in name, so a test that sees some
  // closed and others kept shows that the name decides.
  static void PushScreen(const std::string& name) {
    auto screen = MakeIntrusive<TestScreen>();
    screen->SetName(name);
    GUIManager::Instance().PushScreen(screen, 0, true);
  }
  // Lists the names from the bottom of the stack to the top, in the order in which the screens
  // were pushed.
  static Names ScreenStack() {
    Names names;
    for (const auto& screen : GUIManager::Instance().GetScreenList()) names.push_back(screen->GetName());
    return names;
  }

  std::shared_ptr<RecordingLogTarget> log;
  std::unique_ptr<BattleClock> clock;
};

using BattleSession = BattleSessionTest;

TEST_F(BattleSession, InputLockAndReplyWaitRunOnTheSystemTimer) {
  // Pairs each setter with its query through member pointers, so that both locks go through the
  // same steps and neither can drift from the other's timing rules.
  struct Case {
    const char* name;
    void (qlx::BattleSession::*set)(int32_t);
    bool (qlx::BattleSession::*query)() const;
  };
  const Case cases[] = {
      {"LockInput", &qlx::BattleSession::LockInput, &qlx::BattleSession::IsInputLocked},
      {"WaitForServer", &qlx::BattleSession::WaitForServer, &qlx::BattleSession::IsWaitingForServer}};
  for (const Case& c : cases) {
    qlx::BattleSession& session = Session();
    EXPECT_FALSE((session.*c.query)()) << c.name;
    (session.*c.set)(500);
    EXPECT_TRUE((session.*c.query)()) << c.name;
    // A window without focus stops the game timer only.
    BattleClock::PauseGame();
    // With the game timer paused, only the system timer can end the lock. A lock of 500 still
    // holds after 499 ms and is gone at 500, so the deadline itself no longer counts as locked.
    clock->Advance(499);
    EXPECT_TRUE((session.*c.query)()) << c.name;
    clock->Advance(1);
    EXPECT_FALSE((session.*c.query)()) << c.name;
    BattleClock::ResumeGame();
    // A later, shorter deadline replaces a longer one.
    (session.*c.set)(7000);
    (session.*c.set)(100);
    // After 7000 and then 100, waiting 100 ms is enough. If the setter kept the later of the two
    // deadlines, the query would stay true for another 6900 ms.
    clock->Advance(100);
    EXPECT_FALSE((session.*c.query)()) << c.name;
  }
}

TEST_F(BattleSession, TheConstructorKeepsTheQuitHandlerAndTheLogAndHandlesActivation) {
  int32_t quits = 0;
  // The counting handler must be installed before Session() is called, since the constructor
  // copies the handler that is current at that moment.
  Core::Instance().SetQuitHandler([&quits] {
    ++quits;
    return true;
  });
  const std::shared_ptr<Log> processLog = LogHolder::Instance().GetLog();
  qlx::BattleSession& session = Session();
  ASSERT_TRUE(session.savedQuitHandler);
  // Function objects cannot be compared, so the saved copy is identified by calling it and
  // watching the counter go from 0 to 1.
  session.savedQuitHandler();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(session.savedLog, processLog);

  // Regaining the focus locks the map for 500 ms and stops the window's flashing.
  GameClient::Instance().SetWindowAttention(true);
  // The focus has to be lost and then regained, as it is the return to the active state that the
  // session reacts to here.
  Core::Instance().SetActive(false);
  Core::Instance().SetActive(true);
  EXPECT_TRUE(session.IsInputLocked());
  EXPECT_FALSE(GameClient::Instance().HasWindowAttention());
  clock->Advance(499);
  EXPECT_TRUE(session.IsInputLocked());
  clock->Advance(1);
  EXPECT_FALSE(session.IsInputLocked());
}

// The kept screens lie between the ones that go: of seven entries the question, both info popups,
// HintScreen and GameMenuScreen are removed, while GameScreen and ShopScreen keep their order. The
// method therefore has to look through the whole stack and cannot stop at the first screen it
// keeps.
TEST_F(BattleSession, CloseOverlayScreensPopsThePopupsAndTheOverlaysAndKeepsOtherScreens) {
  UseSamplePopupLayouts();
  PushScreen("GameScreen");
  ShowQuestionPopup(u"End the turn?", "GameScreen", nullptr);
  PushScreen("ShopScreen");
  ShowInfoPopup(u"Saved.", 1);
  PushScreen("HintScreen");
  ShowInfoPopup(u"Saved.", 1);
  PushScreen("GameMenuScreen");
  EXPECT_EQ(ScreenStack(), (Names{"GameScreen", "confirmscreen", "ShopScreen", "infoscreen", "HintScreen",
                                  "infoscreen", "GameMenuScreen"}));
  Session().CloseOverlayScreens();
  EXPECT_EQ(ScreenStack(), (Names{"GameScreen", "ShopScreen"}));
  // Nothing open of the table: nothing happens.
  Session().CloseOverlayScreens();
  EXPECT_EQ(ScreenStack(), (Names{"GameScreen", "ShopScreen"}));
}

// Shutdown consults the quit handler first. OnExitRequest declines by its return value and opens
// the quit question instead, so leaving the program in mid-battle takes the player's answer.
TEST_F(BattleSession, TheExitRequestClosesTheOverlaysAndRefusesToQuit) {
  qlx::BattleSession& session = Session();
  // One screen object serves both as the session's battle screen and as the bottom of the GUI
  // stack, the state in which a running battle would be.
  session.gameScreen = MakeIntrusive<GameScreen>();
  GUIManager::Instance().PushScreen(session.gameScreen, 0, true);
  PushScreen("OptionsScreen");
  ShowInfoPopup(u"Saved.", 1);
  Core::Instance().SetQuitHandler([&session] { return session.OnExitRequest(); });
  // Because the handler declines, the code 3 is not stored: the exit code stays 0 and the shutdown
  // line is not logged.
  Core::Instance().Shutdown(3);
  // The overlays are gone and the battle menu's quit question stands over the battle screen.
  const Names stack = ScreenStack();
  // An assertion rather than an expectation, because the next line indexes the stack and would
  // read past its end if it were empty.
  ASSERT_EQ(stack.size(), 2u);
  EXPECT_EQ(stack[0], "GameScreen");
  EXPECT_TRUE(DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen()));
  EXPECT_FALSE(log->HasLine("* Core shutdown"));
  EXPECT_EQ(Core::Instance().GetExitCode(), 0);

  // After the reset the program's own quit handler is back, and the quit goes through.
  session.Reset();
  // The same call with the same code now succeeds, so the handler is the only thing that made the
  // difference.
  Core::Instance().Shutdown(3);
  EXPECT_TRUE(log->HasLine("* Core shutdown"));
  EXPECT_EQ(Core::Instance().GetExitCode(), 3);
}

// Fields are first given values that differ from their cleared state, so a field that Reset
// forgets shows up as its own number. The second group of fields must survive, which guards
// against a Reset that simply rebuilds the object.
TEST_F(BattleSession, ResetClearsTheBattleAndKeepsWhatTheNextStartReplaces) {
  int32_t quits = 0;
  Core::Instance().SetQuitHandler([&quits] {
    ++quits;
    return true;
  });
  // The session is reached while the process log and the counting handler are still current.
  // Asking for it after the lines below would make it save the battle's log and handler as the
  // ones to restore.
  qlx::BattleSession& session = Session();
  // What a start leaves: the battle log in place of the process log, the quit handler of the battle.
  auto battleLog = std::make_shared<Log>();
  auto battleLines = std::make_shared<RecordingLogTarget>();
  battleLog->AddTarget(battleLines);
  // From here on LogLine writes to the battle log, so the next message must land in battleLines
  // and not in the fixture's log.
  LogHolder::Instance().SetLog(battleLog);
  Core::Instance().SetQuitHandler([&session] { return session.OnExitRequest(); });
  LogLine(LogLevel::Info) << "during the battle";

  BattleHintFlags::Instance().equipHintShown = true;
  session.tutorialStep = 4;
  session.weaponSwitchPaid = true;
  session.fogDirty = true;
  session.tutorialFinishTime = 9;
  session.isSpectator = true;
  session.clanFeaturesAllowed = true;
  session.battleStartTime = 11;
  session.startReceivedTime = 12;
  session.routePreviewValid = true;
  session.inputLockUntil = 13;
  session.opticJustUsed = true;
  session.replyWaitUntil = 14;
  session.mapCrc = 15;
  session.leavePopupPending = true;
  session.hotItemIds = {16};
  session.mapMarksSent = 17;
  session.ownTeam = 2;
  session.dangerZoneDepth = 3;
  session.packetQueue.SetHoldUntil(18);
  session.battleRunning = true;
  session.selectedUnitId = 19;
  session.turnPlayerId = 20;
  session.passabilityMatrix = MakeIntrusive<Matrix<int>>(2, 2);
  session.gameScreen = MakeIntrusive<GameScreen>();
  const IntrusivePtr<GUIComponent> parent = session.gameScreen->GetRoot();
  ASSERT_TRUE(parent);
  // The button is created under the game screen's root. The local pointers to the button and to
  // its parent outlive the session's own, so the test can still inspect both after Reset has
  // dropped them.
  session.exchangeButtons[1] = MakeIntrusive<GUIComponent>(parent.get(), nullptr, 0);
  IntrusivePtr<GUIComponent> button = session.exchangeButtons[1];
  ASSERT_EQ(button->GetParent(), parent.get());
  session.unitManager = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{});
  session.turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{});
  session.birdManager = MakeIntrusive<BirdManager>();
  // The extra reference keeps the node readable after the session lets go of it, so that its death
  // time can be checked.
  auto areaNode = MakeIntrusive<SceneNode>();
  session.areaNode = areaNode;
  session.opticViewZones.resize(2);
  // Kept by the reset.
  auto visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(4, 4));
  session.visualMap = visualMap;
  session.pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  session.usedClanBonus = 2;
  session.pendingClanBonus = 3;
  session.actionMode = 5;
  session.actionItemProto = 1201;
  session.lastStallCheck = 21;
  session.gameParams.mapSettingId = 7;
  session.selectNode = MakeIntrusive<SceneNode>();
  // Reset clears the queue's hold time but not its contents: the hold of 18 becomes 0 while packet
  // 511 is still found. Dropping the packets is a separate call, ClearPacketQueue on the port.
  session.QueuePacket(MakeIntrusive<DataGram>(int16_t{511}));

  session.Reset();

  EXPECT_FALSE(BattleHintFlags::Instance().equipHintShown);
  EXPECT_EQ(session.tutorialStep, 0);
  EXPECT_FALSE(session.weaponSwitchPaid);
  EXPECT_FALSE(session.fogDirty);
  EXPECT_EQ(session.tutorialFinishTime, 0);
  EXPECT_FALSE(session.isSpectator);
  EXPECT_FALSE(session.clanFeaturesAllowed);
  EXPECT_EQ(session.battleStartTime, 0);
  EXPECT_EQ(session.startReceivedTime, 0);
  EXPECT_FALSE(session.routePreviewValid);
  EXPECT_EQ(session.inputLockUntil, 0);
  EXPECT_FALSE(session.opticJustUsed);
  EXPECT_EQ(session.replyWaitUntil, 0);
  EXPECT_EQ(session.mapCrc, 0u);
  EXPECT_FALSE(session.leavePopupPending);
  EXPECT_TRUE(session.hotItemIds.empty());
  EXPECT_EQ(session.mapMarksSent, 0);
  // Letting go of the pointer is not enough. The button must also leave its parent's child list,
  // lose its parent pointer and give up its scene node, or it would linger in the component tree.
  EXPECT_FALSE(session.exchangeButtons[1]);
  EXPECT_EQ(std::count(parent->GetChildren().begin(), parent->GetChildren().end(), button), 0);
  EXPECT_EQ(button->GetParent(), nullptr);
  EXPECT_FALSE(button->GetNode());
  EXPECT_EQ(session.ownTeam, 0);
  EXPECT_EQ(session.dangerZoneDepth, 0);
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), 0);
  EXPECT_FALSE(session.battleRunning);
  EXPECT_EQ(session.selectedUnitId, 0);
  EXPECT_EQ(session.turnPlayerId, 0);
  EXPECT_FALSE(session.passabilityMatrix);
  EXPECT_FALSE(session.gameScreen);
  EXPECT_FALSE(session.unitManager);
  EXPECT_FALSE(session.turnManager);
  EXPECT_FALSE(session.birdManager);
  EXPECT_FALSE(session.areaNode);
  // The area node is expired through its death time of 1 as well as being dropped from the
  // session.
  EXPECT_EQ(areaNode->GetDeathTime(), 1);
  EXPECT_TRUE(session.opticViewZones.empty());

  EXPECT_EQ(session.visualMap, visualMap);
  EXPECT_TRUE(session.pendingAction);
  EXPECT_EQ(session.usedClanBonus, 2);
  EXPECT_EQ(session.pendingClanBonus, 3);
  EXPECT_EQ(session.actionMode, 5);
  EXPECT_EQ(session.actionItemProto, 1201);
  EXPECT_EQ(session.lastStallCheck, 21);
  EXPECT_EQ(session.gameParams.mapSettingId, 7);
  EXPECT_TRUE(session.selectNode);
  EXPECT_TRUE(session.HasPacket(511));

  // The process log is back: lines reach it again and the battle log no more.
  LogLine(LogLevel::Info) << "after the battle";
  // Both logs are checked for both messages, which catches a Reset that leaves the battle log in
  // place as well as one that lets a line reach both.
  EXPECT_TRUE(log->HasLine("after the battle"));
  EXPECT_FALSE(log->HasLine("during the battle"));
  EXPECT_TRUE(battleLines->HasLine("during the battle"));
  EXPECT_FALSE(battleLines->HasLine("after the battle"));
  // The quit handler from before the battle is back.
  ASSERT_TRUE(Core::Instance().GetQuitHandler());
  // The count of exactly 1 also shows that Reset did not call the handler while putting it back.
  EXPECT_TRUE(Core::Instance().GetQuitHandler()());
  EXPECT_EQ(quits, 1);
}

// Without a battle there is nothing to undo, yet the second Reset must not lose the restored log.
// The bonus fields are -1 from construction, not from Reset, which leaves them as they are.
TEST_F(BattleSession, ResetIsHarmlessTwiceAndOnAFreshObject) {
  qlx::BattleSession& session = Session();
  session.Reset();
  session.Reset();
  EXPECT_FALSE(session.battleRunning);
  EXPECT_EQ(session.usedClanBonus, -1);
  EXPECT_EQ(session.pendingClanBonus, -1);
  EXPECT_EQ(session.hoverCell, (CellPoint{-1, -1}));
  LogLine(LogLevel::Info) << "still logged";
  EXPECT_TRUE(log->HasLine("still logged"));
}

// Each clear method empties one node list and switches off one flag in the shared BattleHintFlags,
// so the table ties the list, the flag and the method together.
TEST_F(BattleSession, ClearingTheMarkerNodesExpiresThemAndEndsTheirHints) {
  struct Case {
    const char* name;
    std::vector<IntrusivePtr<SceneNode>> qlx::BattleSession::*nodes;
    bool BattleHintFlags::*flag;
    void (qlx::BattleSession::*clear)();
  };
  const Case cases[] = {
      {"container", &qlx::BattleSession::containerMarkerNodes, &BattleHintFlags::containerHintEnabled,
       &qlx::BattleSession::ClearMarkerNodes},
      {"enemy", &qlx::BattleSession::enemyMarkerNodes, &BattleHintFlags::enemyHintEnabled,
       &qlx::BattleSession::ClearEnemyMarkerNodes},
  };
  for (const Case& c : cases) {
    qlx::BattleSession& session = Session();
    auto marker = MakeIntrusive<SceneNode>();
    // The child is there to show that expiry goes down the tree: marker and child both end with
    // death time 1, although only the marker is in the session's list.
    auto child = MakeIntrusive<SceneNode>();
    marker->AddChild(child);
    (session.*c.nodes).push_back(marker);
    BattleHintFlags::Instance().*c.flag = true;
    (session.*c.clear)();
    EXPECT_TRUE((session.*c.nodes).empty()) << c.name;
    EXPECT_FALSE(BattleHintFlags::Instance().*c.flag) << c.name;
    EXPECT_EQ(marker->GetDeathTime(), 1) << c.name;
    EXPECT_EQ(child->GetDeathTime(), 1) << c.name;
  }
}

TEST_F(BattleSession, ThePortAnswersFromTheSessionsFields) {
  InstallClientHooks();
  BattlePort& port = BattlePortRegistry::Get();
  // Installing the hooks must have put the session's own port into the registry. The cast stops
  // the test if another implementation answers, since the values below would then mean nothing.
  ASSERT_NE(dynamic_cast<BattleSessionPort*>(&port), nullptr);
  qlx::BattleSession& session = Session();
  session.battleRunning = true;
  session.battleStartTime = 4321;
  session.weaponSwitchPaid = true;
  session.actionItemProto = 1201;
  session.turnPlayerId = 77;
  session.mapMarksSent = 6;
  // This value and the next differ on purpose: GetActionMode answers 7, the pending clan bonus,
  // and not the 5 in actionMode. Likewise GetWeaponValue answers with actionItemProto.
  session.pendingClanBonus = 7;
  session.actionMode = 5;
  session.gameParams.id = 7002;
  session.gameParams.options = 0x0220;
  session.unitManager = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{});
  session.turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{});
  session.usedClanBonus = 3;
  session.dangerZoneDepth = 2;
  session.selectedUnitId = 7701;
  session.pendingAction = MakeIntrusive<qlx::UnitWayPointManager>(std::vector<CellPoint>{}, false);
  EXPECT_TRUE(port.IsRunning());
  EXPECT_EQ(port.GetStartTime(), 4321);
  // The session holds a bool, while the port speaks in integers: true reads as 1, and writing 0
  // below makes it false.
  EXPECT_EQ(port.GetWeaponSwitchFlag(), 1);
  EXPECT_EQ(port.GetWeaponValue(), 1201);
  EXPECT_EQ(port.GetTurnOwner(), 77);
  EXPECT_EQ(port.GetMapMarkCount(), 6);
  EXPECT_EQ(port.GetActionMode(), 7);
  EXPECT_EQ(port.GetGameId(), 7002);
  EXPECT_EQ(port.GetGameFlags(), 0x0220);
  EXPECT_EQ(port.Units(), session.unitManager);
  EXPECT_EQ(port.TurnManager(), session.turnManager);
  EXPECT_EQ(port.GetUsedClanBonus(), 3);
  EXPECT_EQ(port.GetDangerZoneDepth(), 2);
  EXPECT_EQ(port.GetSelectedUnitId(), 7701);
  EXPECT_FALSE(port.GetOverlayFlag());

  // The setters write straight into the session, so their effect is read from its fields and not
  // back through the port.
  port.SetWeaponSwitchFlag(0);
  port.SetTurnOwner(88);
  port.SetMapMarkCount(7);
  port.SetUsedClanBonus(-1);
  port.SetOverlayFlag(true);
  port.ClearPendingAction();
  EXPECT_FALSE(session.weaponSwitchPaid);
  EXPECT_EQ(session.turnPlayerId, 88);
  EXPECT_EQ(session.mapMarksSent, 7);
  EXPECT_EQ(session.usedClanBonus, -1);
  EXPECT_TRUE(port.GetOverlayFlag());
  EXPECT_FALSE(session.pendingAction);

  port.LockInput(500);
  EXPECT_TRUE(session.IsInputLocked());
  port.WaitForServer(1500);
  EXPECT_TRUE(session.IsWaitingForServer());
  port.QueuePacket(MakeIntrusive<DataGram>(int16_t{511}));
  EXPECT_TRUE(session.HasPacket(511));
  port.ClearPacketQueue();
  EXPECT_FALSE(session.HasPacket(0));
  // The turn owner was set to 88 through the port, so reading 0 afterwards shows that this call
  // reaches the session's Reset.
  port.Reset();
  EXPECT_FALSE(port.IsRunning());
  EXPECT_EQ(port.GetTurnOwner(), 0);
}

}  // namespace
}  // namespace qlx::test::battle_session_test
