/*
 * Pins down what a battle session does when its action mode changes: how long input stays locked,
 * which item prototype the mode ends up with and which hover previews are redrawn. The first
 * fixture draws a small battle and swaps in a recorder for the previews, so that their calls can
 * be compared as text. Modes are set on the session directly or through the registered battle
 * port, which reaches the same session. The second fixture signs in to a peer instead, so that the
 * flag button's request can be read back as bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/net/BattlePort.h"
#include "engine/gui/component/GUIComponent.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/client/net/RequestFixture.h"

namespace qlx::test::battle_session_action_mode_test {
namespace {

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kGrenade = 59001;

using Calls = std::vector<std::string>;

// The own unit 7701 with a rifle selected at (2, 2) of a 10 x 10 map on the own turn; the enemy's 8801 at
// (7, 2); the hover's previews recorded.
class BattleSessionActionModeTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    DrawBattle(std::vector<std::string>(10, std::string(10, '.')),
               {{7701, kOwnPlayer, CellPoint(2, 2), 3, 2, 100, true, kRifle},
                {8801, kEnemyPlayer, CellPoint(7, 2)}});
    // The unit is selected before the recorder is installed, so calls made by the selection itself
    // are not in the recorded list.
    ASSERT_TRUE(Session().SelectUnit(7701, false));
    previews = std::make_shared<RecordingHoverPreviews>();
    Session().hoverPreviews = previews;
    Session().hoverCell = CellPoint(4, 1);
    Session().packetQueue.SetHoldUntil(GameNow() - 1);
    // The selection's own lock lies behind.
    Step(600);
  }
  std::shared_ptr<RecordingHoverPreviews> previews;
};

using BattleSessionActionMode = BattleSessionActionModeTest;

TEST_F(BattleSessionActionMode, ModesLockTheInputForHalfASecondOfSystemTime) {
  BattleSession& session = Session();
  // Mode 0 sets no lock, so input stays free here once the fixture's 600 ms step has outlived the
  // selection's lock.
  session.SetActionMode(0, 0);
  EXPECT_EQ(session.actionMode, 0);
  EXPECT_FALSE(session.IsInputLocked());
  for (const int32_t mode : {1, 3, 4, 6}) {
    SCOPED_TRACE(mode);
    session.SetActionMode(mode, 0);
    EXPECT_EQ(session.actionMode, mode);
    EXPECT_EQ(session.inputLockUntil, SystemNow() + 500);
    // A paused game timer does not hold the lock longer.
    PauseGame();
    // The end of the lock is exclusive: 499 ms after the call input is still locked, at exactly
    // 500 ms it is free.
    Step(499);
    EXPECT_TRUE(session.IsInputLocked());
    Step(1);
    EXPECT_FALSE(session.IsInputLocked());
    ResumeGame();
  }
}

TEST_F(BattleSessionActionMode, TheMarkModeStopsBeforeTheHover) {
  BattleSession& session = Session();
  // Mode 5 takes the input lock but leaves the item alone: the grenade stays stored although a
  // rifle is passed in.
  session.actionItemProto = kGrenade;
  session.SetActionMode(5, kRifle);
  EXPECT_EQ(session.actionMode, 5);
  EXPECT_TRUE(session.IsInputLocked());
  EXPECT_EQ(previews->calls, Calls{});
  EXPECT_EQ(session.actionItemProto, kGrenade);

  session.SetActionMode(0, 0);
  EXPECT_EQ(previews->calls, (Calls{"ShowShotZones(clear)", "UpdateCursorHint", "ShowRoutePreview(5)"}));
}

TEST_F(BattleSessionActionMode, TheItemOfTheMode) {
  struct Case {
    const char* what;
    int64_t selected;
    int32_t mode;
    uint16_t proto;
    uint16_t expected;
  };
  const Case cases[] = {
      {"no item given: the active weapon", 7701, 0, 0, kRifle},
      {"an item given", 7701, 3, kGrenade, kGrenade},
      {"medikit mode with no item: the weapon", 7701, 4, 0, kRifle},
      {"clan bonus 6", 7701, 6, kGrenade, 0},
      {"clan bonus 7", 7701, 7, kGrenade, 0},
      {"clan bonus 8", 7701, 8, kGrenade, 0},
      {"no own unit selected", 0, 3, kGrenade, 0},
      {"no own unit selected, clan bonus 8", 0, 8, kGrenade, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSession& session = Session();
    session.SelectUnit(c.selected, false);
    // 1234 matches no expected value, so a mode that left the old item in place would fail. In the
    // clan bonus modes the grenade passed in is dropped and 0 is stored.
    session.actionItemProto = 1234;
    session.SetActionMode(c.mode, c.proto);
    EXPECT_EQ(session.actionMode, c.mode);
    EXPECT_EQ(session.actionItemProto, c.expected);
  }
}

// Plain narrowing to 16 bits would turn 70000 into 4464 and -1 into 65535. Finding the rifle
// instead shows that the range is tested on the wide value.
TEST_F(BattleSessionActionMode, ThePortTakesOnlyPrototypeIds) {
  // An id outside the prototype range counts as none: the active weapon.
  BattlePortRegistry::Get().SetActionMode(3, 70000);
  EXPECT_EQ(Session().actionMode, 3);
  EXPECT_EQ(Session().actionItemProto, kRifle);
  BattlePortRegistry::Get().SetActionMode(3, -1);
  EXPECT_EQ(Session().actionItemProto, kRifle);
  BattlePortRegistry::Get().SetActionMode(3, kGrenade);
  EXPECT_EQ(Session().actionItemProto, kGrenade);
}

TEST_F(BattleSessionActionMode, TheFlagButtonLeavesAModeOrRunsOutOfMarks) {
  BattleSession& session = Session();
  // A press during an active mode just goes back to mode 0. The mark count decides the outcome
  // when the press starts from mode 0.
  session.SetActionMode(3, kGrenade);
  session.OnFlagAction();
  EXPECT_EQ(session.actionMode, 0);

  // With every mark used the button goes grey and nothing is sent.
  session.mapMarksSent = 100;
  session.OnFlagAction();
  EXPECT_EQ(session.actionMode, 0);
  EXPECT_EQ(session.mapMarksSent, 100);
  ASSERT_TRUE(session.gameScreen->flagButton);
  EXPECT_FALSE(session.gameScreen->flagButton->IsEnabled());
}

// The session as the battle port of a client signed in to the peer.
class BattleSessionFlagRequestTest : public RequestFixture {
 protected:
  void SetUp() override {
    RequestFixture::SetUp();
    SignIn();
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    BattleSession::Instance().battleRunning = true;
  }
  void TearDown() override {
    // The session and the port registry outlive a single test, so both are emptied before the base
    // fixture is torn down.
    BattleSession::Instance().Reset();
    BattlePortRegistry::Set(nullptr);
    RequestFixture::TearDown();
  }
};

using BattleSessionFlagRequest = BattleSessionFlagRequestTest;

TEST_F(BattleSessionFlagRequest, TheHundredthMarkIsSentAsAnEmptyCell) {
  BattleSession& session = BattleSession::Instance();
  // With 99 sent one mark is left: the press uses it up, counts to 100 and enters mode 5.
  session.mapMarksSent = 99;
  const size_t mark = Mark();
  session.OnFlagAction();
  EXPECT_EQ(session.actionMode, 5);
  EXPECT_EQ(session.mapMarksSent, 100);
  // The mark mode is left without a request, and the next press finds no mark left.
  session.OnFlagAction();
  EXPECT_EQ(session.actionMode, 0);
  session.OnFlagAction();
  EXPECT_EQ(session.actionMode, 0);
  // Each coordinate is a 16-bit little-endian number, so FF FF FF FF is the cell (-1, -1). The
  // marker's own 103 closes the list, so the three presses together sent a single request.
  EXPECT_EQ(RequestsUpToMarker(mark), (Calls{"526: FF FF FF FF", std::string("103: ") + kMarkerBodyHex}));
}

}  // namespace
}  // namespace qlx::test::battle_session_action_mode_test
