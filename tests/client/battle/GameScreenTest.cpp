/*
 * Drives the battle screen through a fixture and checks what comes out: its fields, the scene
 * nodes it makes and the battle commands it sends. A test opens or constructs a screen, sets
 * session state, moves the clock or feeds scripted input frames, and then compares. Timed steps
 * need a fixed order, with fields and ticks set first, then the clock advanced, then Update
 * called. Node checks take a mark before the action and search among the nodes registered after
 * it. Client, session, map view and GUI manager are singletons shared with the screen, so several
 * tests put back by hand what they changed there.
 */
#include "client/battle/GameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "game/model/Unit.h"
#include "tests/client/battle/GameScreenFixture.h"
#include "tests/engine/gui/TestScreen.h"

namespace qlx::test::game_screen_test {
namespace {

using Calls = std::vector<std::string>;

// The clock that the screen's tick fields are compared with, cast to signed so that it matches
// them in type.
int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// The node's keyframe times relative to t0.
std::vector<int64_t> KeyTimes(const SceneNode& node, int64_t t0) {
  // The times keep the order of the node's own list, so an expected vector checks the order of the
  // keyframes as well as their distances.
  std::vector<int64_t> times;
  for (const auto& keyframe : node.GetKeyframes()) times.push_back(keyframe->GetTime() - t0);
  return times;
}

// A text over the battle screen's controls (the countdown, the banner): on the screen's layer (8, from its
// layout), 100 nearer than the controls, so that a screen pushed above covers it.
SceneNode* OverControls(const std::vector<SceneNode*>& nodes) {
  // The first match wins, and null means that no such text was made, which many callers expect.
  // The exact float comparison works because -100 has an exact binary form.
  for (SceneNode* node : nodes) {
    if (node->GetLayer() == 8 && node->GetPosition()->z == -100.0f) return node;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenLayout = GameScreenFixture;

TEST_F(GameScreenLayout, ConstructionSetsUpTheBattleScreen) {
  GameClient& client = GameClient::Instance();
  Core::Instance().GetGameTimer()->Start(false);
  MessageManager& chat = client.GetMessageManager();
  // Made before the screen opens, so that the checks below can tell a kept channel from a second
  // one with the same key.
  const IntrusivePtr<MsgChannelData> team = chat.CreateChannel("$bt", true, false);

  GameScreen& screen = Open();

  EXPECT_FALSE(client.IsAutoCombat());
  EXPECT_EQ(screen.GetRequestedCursor(), 0);
  EXPECT_FALSE(Core::Instance().GetGameTimer()->IsPaused());
  // "$bt" existed and is kept; "$bc" is made and made active.
  int32_t teams = 0;
  // Counts entries instead of looking the key up, since a lookup would still succeed if a
  // duplicate had been added.
  for (const auto& channel : chat.GetChannels()) teams += channel->key == "$bt" ? 1 : 0;
  EXPECT_EQ(teams, 1);
  EXPECT_EQ(chat.FindChannel("$bt"), team);
  ASSERT_TRUE(chat.FindChannel("$bc"));
  EXPECT_EQ(chat.GetActiveChannel(), chat.FindChannel("$bc"));
  // The chat log is the screen's own list. The destructor test relies on this link to decide whose
  // panel is attached.
  EXPECT_EQ(chat.GetLog().get(), screen.messageList.get());
  ASSERT_TRUE(screen.chatPanel);
  EXPECT_FALSE(screen.chatPanel->IsVisibleInTree());
  ASSERT_TRUE(screen.restTimerLabel);
  EXPECT_FALSE(screen.restTimerLabel->IsVisibleInTree());
  ASSERT_TRUE(screen.clanBonusPanel);
  EXPECT_FALSE(screen.clanBonusPanel->IsVisibleInTree());
  ASSERT_TRUE(screen.hud.playerList);
  EXPECT_EQ(screen.hud.playerList->GetSelectorColor(), 0x99FFFF99u);
  EXPECT_TRUE(screen.hud.playerList->HasScrollBar());
  ASSERT_TRUE(screen.messageFeed);
  EXPECT_EQ(*screen.messageFeed->GetPosition(), Vector3f(-390.0f, 160.0f, 0.0f));
  EXPECT_EQ(screen.minimapOrigin, Vector3f(-300.0f, -200.0f, -1.0f));
  // The box lies at 0.94 of half the window on each axis: 400 × 0.94 = 376 and 300 × 0.94 = 282.
  // The pointer has to pass these lines before edge scrolling can start.
  EXPECT_FLOAT_EQ(screen.scrollBox[0], -376.0f);
  EXPECT_FLOAT_EQ(screen.scrollBox[3], 282.0f);
  // -1 stands for no turn line yet; the turn-timer step leaves its clock alone while it holds.
  EXPECT_EQ(screen.turnLineIndex, -1);
  EXPECT_TRUE(screen.sayToAll);
  for (const char* name : {"chatbutton", "flagbutton", "endbutton", "swapweaponbutton", "inventorybutton"}) {
    EXPECT_TRUE(screen.GetComponent(name)->IsForceHint()) << name;
  }
  EXPECT_EQ(screen.GetComponent("cancelbutton")->GetHotkey(), kKeyEscape);
  // The full layout has each name the screen asks for, the counterpart of the bare layout test
  // below.
  EXPECT_EQ(Logged("component not found"), 0u);
}

TEST_F(GameScreenLayout, FlagButtonShowsOutsideTheTutorialOnly) {
  const struct {
    int32_t gameType;
    bool shown;
  } rows[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& row : rows) {
    // The button's visibility is settled while the screen is constructed, so the game type is set
    // first and each row builds its own screen.
    Session().gameParams.gameType = row.gameType;
    GameScreen screen(commands);
    ASSERT_TRUE(screen.flagButton);
    EXPECT_EQ(screen.flagButton->IsVisible(), row.shown) << row.gameType;
  }
}

TEST_F(GameScreenLayout, BareLayoutLogsEachMissingNameOnceAndSkipsItsSteps) {
  GameScreen& screen = Open("/-gui/test/gamescreen_bare.xml");
  for (const char* name : {"chatroot", "toolbar", "playerlist"}) EXPECT_EQ(Logged(name), 1u) << name;
  EXPECT_FALSE(screen.chatPanel);
  EXPECT_FALSE(screen.hud.toolbar);
  EXPECT_FALSE(screen.hud.playerList);
  // Steps and keys on the empty fields do nothing.
  screen.playerLines = {u"Alpha1"};
  // A stored line and an index that fits it give the turn step something to write, so that it
  // meets the missing player list instead of stopping at the unset index.
  screen.turnLineIndex = 0;
  AdvanceTime(1000);
  screen.Update();
  screen.ShowGameMessage(u"line");
  script->Run({Frame(0, 0).Hold({KeyCodeFromName("KEY_GRAVE")}), Frame(0, 0), Frame(0, 0).Hold({kKeyEscape}),
               Frame(0, 0)});
  // The line still counts: without a chat panel there is no shown panel to hold it back, and the
  // feed does not depend on the names this layout lacks.
  EXPECT_EQ(screen.messageCount, 1);
}

TEST_F(GameScreenLayout, DestructorExpiresItsNodesAndDetachesOnlyItsOwnPanel) {
  // The test keeps its own references to both nodes, so they can still be asked whether they are
  // alive after the screen has gone. Being expired is a state of the node, apart from its memory
  // being freed.
  IntrusivePtr<SceneNode> minimap = MakeIntrusive<SceneNode>();
  IntrusivePtr<SceneNode> feed;
  {
    GameScreen screen(commands);
    screen.TakeMinimapNode(minimap);
    feed = screen.messageFeed;
    ASSERT_TRUE(minimap->IsAlive());
    ASSERT_TRUE(feed->IsAlive());
    EXPECT_TRUE(GameClient::Instance().GetMessageManager().GetLog());
  }
  EXPECT_FALSE(minimap->IsAlive());
  EXPECT_FALSE(feed->IsAlive());
  EXPECT_FALSE(GameClient::Instance().GetMessageManager().GetLog());

  // A screen whose list is no longer attached leaves the other panel alone.
  auto first = MakeIntrusive<GameScreen>(commands);
  // Constructing the second screen attaches its list in place of the first one's, while the first
  // screen still exists.
  auto second = MakeIntrusive<GameScreen>(commands);
  const IntrusivePtr<GUIEditBox> attached = GameClient::Instance().GetMessageManager().GetLog();
  ASSERT_EQ(attached.get(), second->messageList.get());
  // Destroys the older screen while the newer one's list is attached. A destructor that cleared
  // the log without comparing would leave the second screen without its chat.
  first = nullptr;
  EXPECT_EQ(GameClient::Instance().GetMessageManager().GetLog(), attached);
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenUpdate = GameScreenFixture;

TEST_F(GameScreenUpdate, MinimapTakesScaleRotationAndOrigin) {
  // The scale fits the longer side of the map into 120: 40 × 20 and 20 × 40 both give 120 / 40 =
  // 3, and a single cell gives 120. Taking the shorter side would double the first two.
  const struct {
    CellPoint size;
    float scale;
  } rows[] = {{{40, 20}, 3.0f}, {{20, 40}, 3.0f}, {{254, 254}, 120.0f / 254.0f}, {{1, 1}, 120.0f}};
  for (const auto& row : rows) {
    commands->mapSize = row.size;
    GameScreen screen(commands);
    auto node = MakeIntrusive<SceneNode>();
    screen.TakeMinimapNode(node);
    ASSERT_EQ(screen.hud.minimapNode, node);
    EXPECT_FLOAT_EQ(node->GetScale()->x, row.scale);
    EXPECT_FLOAT_EQ(node->GetScale()->y, row.scale);
    EXPECT_FLOAT_EQ(*node->GetRotation(), -std::numbers::pi_v<float> / 4.0f);
    EXPECT_EQ(*node->GetPosition(), Vector3f(-300.0f, -200.0f, -1.0f));
    ASSERT_TRUE(screen.hud.viewRect);
    EXPECT_TRUE(node->HasChild(screen.hud.viewRect.get()));
    // The map node is turned by -45 degrees and the rectangle, its child, by +45. The two cancel,
    // so the view rectangle stands upright on the screen over a tilted map.
    EXPECT_FLOAT_EQ(*screen.hud.viewRect->GetRotation(), std::numbers::pi_v<float> / 4.0f);
  }
}

TEST_F(GameScreenUpdate, ViewRectangleFollowsTheWindowSize) {
  // The window size goes in before the screen is constructed, because the origin and the scroll
  // box are worked out from it then.
  ReferenceSize::Set(1280.0f, 1024.0f);
  GameScreen screen(commands);
  screen.TakeMinimapNode(MakeIntrusive<SceneNode>());
  // The origin stays 100 from the left and upper edges: -640 + 100 = -540 and -512 + 100 = -412.
  // At 800 × 600 the same sum gives (-300, -200).
  EXPECT_EQ(screen.minimapOrigin, Vector3f(-540.0f, -412.0f, -1.0f));
  ASSERT_TRUE(screen.hud.viewRect);
  // Half the width times 0.94: 640 × 0.94 = 601.6.
  EXPECT_FLOAT_EQ(screen.scrollBox[1], 601.6f);
}

TEST_F(GameScreenUpdate, NoMinimapForAMapWithoutCells) {
  // With no cells there is no longer side to divide 120 by, so the offered node is not kept and no
  // view rectangle is made for it.
  commands->mapSize = CellPoint(0, 0);
  GameScreen screen(commands);
  screen.TakeMinimapNode(MakeIntrusive<SceneNode>());
  EXPECT_FALSE(screen.hud.minimapNode);
  EXPECT_FALSE(screen.hud.viewRect);
}

TEST_F(GameScreenUpdate, WithoutAMinimapNodeOnlyTheTickMoves) {
  // The visual map is where Update finds a mini map node, so without it the tick has nothing to
  // take.
  Session().visualMap = nullptr;
  GameScreen& screen = Open();
  Session().fogDirty = true;
  AdvanceTime(20);
  screen.Update();
  EXPECT_EQ(screen.lastMinimapTick, SystemNow());
  EXPECT_FALSE(screen.hud.minimapNode);
  EXPECT_FALSE(screen.hud.fogHolder);
  // The flag has to survive a tick that could not draw the fog. Clearing it here would lose the
  // change for a mini map that arrives later.
  EXPECT_TRUE(Session().fogDirty);
}

TEST_F(GameScreenUpdate, TheVisualMapsMiniMapIsTakenOnTheFirstTick) {
  GameScreen& screen = Open();
  AdvanceTime(20);
  screen.Update();
  // Nobody called TakeMinimapNode here: Update fetched the node from the session's visual map by
  // itself.
  ASSERT_TRUE(screen.hud.minimapNode);
  EXPECT_TRUE(screen.hud.minimapNode->HasChild(screen.hud.viewRect.get()));
}

TEST_F(GameScreenUpdate, DirtyFogGetsANewHolder) {
  // The test's own node stands for the visual map's.
  Session().visualMap = nullptr;
  GameScreen& screen = Open();
  const auto minimap = MakeIntrusive<SceneNode>();
  screen.TakeMinimapNode(minimap);
  BattleSession& session = Session();
  session.fogNode = MakeIntrusive<SceneNode>();
  session.fogNode2 = MakeIntrusive<SceneNode>();
  session.fogDirty = true;
  AdvanceTime(20);
  screen.Update();
  // A counted copy rather than a reference to the field, because the field is overwritten by the
  // second pass and the old holder is still examined after that.
  const IntrusivePtr<SceneNode> holder = screen.hud.fogHolder;
  ASSERT_TRUE(holder);
  EXPECT_FALSE(session.fogDirty);
  EXPECT_TRUE(minimap->HasChild(holder.get()));
  EXPECT_TRUE(holder->HasChild(session.fogNode.get()));
  EXPECT_EQ(session.fogNode->GetPosition()->z, 1.0f);
  EXPECT_EQ(session.fogNode2->GetPosition()->z, 0.5f);
  EXPECT_EQ(holder->GetLayer(), screen.GetLayer());

  // Same fog nodes, flag raised again: the screen builds a fresh holder anyway and expires the old
  // one, so outdated holders do not gather under the mini map.
  session.fogDirty = true;
  AdvanceTime(20);
  screen.Update();
  EXPECT_NE(screen.hud.fogHolder, holder);
  EXPECT_FALSE(holder->IsAlive());
  // The view rectangle sits on the centre cell of the view.
  EXPECT_EQ(*screen.hud.viewRect->GetPosition(), Vector3f(0.0f, 0.0f, -2.0f));
}

// The turn line and the countdown of one turn-timer step from a fresh clock.
struct TurnRow {
  int64_t turnPlayer;
  int32_t timeLeft;
  std::u16string line;
  const char* countdown;  // null: none
  bool beep;
  // Differs from timeLeft in the rows with a negative time, which the step sets back to 0.
  int32_t timeAfter;
};

TEST_F(GameScreenUpdate, TurnTimerRows) {
  // Seconds are cut, not rounded: 5999 gives 5 and 61000 gives 01:01. The big countdown appears on
  // the own turn from 15 down, not at 16 and not for the enemy at 10; the beep comes at 5 but not
  // yet at 6. Negative times change the line's look and are held at 0, and the smallest int32 must
  // take that same path without wrapping round.
  const TurnRow rows[] = {
      {kOwnPlayer, 16000, u"00:16 Alpha1", nullptr, false, 16000},
      {kOwnPlayer, 15000, u"00:15 Alpha1", "15", false, 15000},
      {kOwnPlayer, 6000, u"00:06 Alpha1", "6", false, 6000},
      {kOwnPlayer, 5999, u"00:05 Alpha1", "5", true, 5999},
      {kOwnPlayer, 999, u"00:00 Alpha1", nullptr, false, 999},  // 0 is the unset last second
      {kOwnPlayer, 61000, u"01:01 Alpha1", nullptr, false, 61000},
      {kEnemyPlayer, 10000, u"00:10 Alpha1", nullptr, false, 10000},
      {kOwnPlayer, -300, u"#{!0xFFFF4400}? 00:00 Alpha1", nullptr, false, 0},
      {kOwnPlayer, std::numeric_limits<int32_t>::min(), u"#{!0xFFFF4400}? 00:00 Alpha1", nullptr, false, 0},
  };
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  // playerLines keeps the bare text while the list row gets the time put in front of it. Building
  // from the bare text each time is what keeps the prefixes of successive rows from piling up.
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  for (const TurnRow& row : rows) {
    SCOPED_TRACE(row.timeLeft);
    // The last shown second outlives a step, so it is cleared to keep one row from affecting the
    // next.
    Session().screenMemory.lastCountdown = 0;
    Session().turnPlayerId = row.turnPlayer;
    const IntrusivePtr<PlayerItem> item = row.turnPlayer == kOwnPlayer ? own : enemy;
    item->timeLeft = row.timeLeft;
    // A tick of 0 makes the next step count as the first one: it is due after 1 ms and subtracts
    // nothing, which is why timeAfter equals timeLeft in the rows that are not negative.
    screen.lastTurnTick = 0;
    sounds->played.clear();
    const size_t mark = Mark();
    AdvanceTime(1);
    screen.Update();
    EXPECT_EQ(screen.hud.playerList->GetLineText(0), row.line);
    EXPECT_EQ(item->timeLeft, row.timeAfter);
    const SceneNode* countdown = OverControls(RegisteredSince(mark));
    EXPECT_EQ(countdown != nullptr, row.countdown != nullptr);
    EXPECT_EQ(sounds->played, row.beep ? Calls{"/sound/beep.ogg"} : Calls{});
  }
}

TEST_F(GameScreenUpdate, CountdownNodeShowsRedSecondsOnTheSystemClock) {
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  // 15 seconds is the highest value at which the countdown shows, so a single step is enough to
  // get a node.
  own->timeLeft = 15000;
  Core::Instance().GetGameTimer()->Start(false);
  const size_t mark = Mark();
  AdvanceTime(1);
  screen.Update();
  SceneNode* node = OverControls(RegisteredSince(mark));
  ASSERT_TRUE(node);
  const int64_t t0 = node->Now();
  // The node follows the same clock as the turn timer, so the state of the game timer has no
  // effect on how long it shows.
  EXPECT_EQ(node->GetTimer(), Core::Instance().GetSystemTimer());
  // The last keyframe falls together with the node's death, 800 after its start. Changing one
  // without the other would cut the fade short or leave the node standing after it.
  EXPECT_EQ(node->GetDeathTime() - t0, 800);
  EXPECT_EQ(node->GetScale()->x, 2.0f);
  EXPECT_EQ(node->GetAlpha(), 0);
  EXPECT_EQ(KeyTimes(*node, t0), (std::vector<int64_t>{100, 600, 800}));
  EXPECT_EQ(node->GetKeyframes().back()->GetColor(), 0x00FFFFFFu);
}

TEST_F(GameScreenUpdate, TheSameSecondShowsOnceAcrossScreens) {
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  own->timeLeft = 10000;
  size_t mark = Mark();
  AdvanceTime(1);
  screen.Update();
  EXPECT_TRUE(OverControls(RegisteredSince(mark)));
  // 10500 / 1000 is cut to 10, the second already shown, so no new node may appear although the
  // stored time has changed.
  own->timeLeft = 10500;
  // Makes the step due again at once and keeps it from subtracting, so the time stays at 10500 and
  // the second at 10.
  screen.lastTurnTick = 0;
  mark = Mark();
  AdvanceTime(1);
  screen.Update();
  EXPECT_FALSE(OverControls(RegisteredSince(mark)));

  // The last shown second is held in the session's screen memory, not in the screen. A screen
  // built anew during the same second therefore does not repeat the countdown.
  GameScreen next(commands);
  next.hud.playerList->AddLine(u"old");
  next.playerLines = {u"Alpha1"};
  next.turnLineIndex = 0;
  mark = Mark();
  AdvanceTime(1);
  next.Update();
  EXPECT_FALSE(OverControls(RegisteredSince(mark)));
}

TEST_F(GameScreenUpdate, TurnTimerCountsOnTheSystemClockOncePerSecond) {
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  own->timeLeft = 30000;
  AdvanceTime(1);
  screen.Update();  // the first step subtracts nothing
  EXPECT_EQ(own->timeLeft, 30000);
  Core::Instance().GetGameTimer()->Start(false);
  // One short of a full second since the first step, so the timer is not due and the stored time
  // stays.
  AdvanceTime(999);
  screen.Update();
  EXPECT_EQ(own->timeLeft, 30000);
  // The gap is now exactly 1000, which counts as due: 30000 - 1000 = 29000, shown as 00:29. The
  // first step served only to set the starting point; without that, the whole clock value would
  // have been subtracted.
  AdvanceTime(1);
  screen.Update();
  EXPECT_EQ(own->timeLeft, 29000);
  EXPECT_EQ(screen.hud.playerList->GetLineText(0), u"00:29 Alpha1");
}

TEST_F(GameScreenUpdate, TimeOutClosesOverlaysOnlyOnTheOwnTurn) {
  // The enemy row comes first and leaves its overlay open, so the test removes it before the own
  // row pushes another of the same name.
  const struct {
    int64_t turnPlayer;
    bool closed;
  } rows[] = {{kEnemyPlayer, false}, {kOwnPlayer, true}};
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  for (const auto& row : rows) {
    auto overlay = MakeIntrusive<TestScreen>();
    overlay->SetName("MarketScreen");
    GUIManager::Instance().PushScreen(overlay, 0, true);
    // Lets the push go through the screen stack before the timer runs out, so that there is an
    // overlay to close.
    script->Idle();
    Session().turnPlayerId = row.turnPlayer;
    (row.turnPlayer == kOwnPlayer ? own : enemy)->timeLeft = -300;
    // Makes the step run in this pass with the negative time as it stands, for either player.
    screen.lastTurnTick = 0;
    AdvanceTime(1);
    screen.Update();
    // Frames for a close to work through the stack before it is searched by name.
    script->Idle(2);
    EXPECT_EQ(GUIManager::Instance().FindScreen("MarketScreen") == nullptr, row.closed) << row.turnPlayer;
    // Without this the second row would find the first row's overlay and could not tell whether
    // its own was closed.
    if (!row.closed) GUIManager::Instance().PopScreen(overlay);
    script->Idle(2);
  }
}

TEST_F(GameScreenUpdate, TurnStepSkipsWhatItCannotShow) {
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  // No turn line yet.
  AdvanceTime(1000);
  screen.Update();
  // The clock stays at 0 until there is a line to write, so the first real step later still counts
  // as the first and subtracts nothing.
  EXPECT_EQ(screen.lastTurnTick, 0);
  // A turn player the turn manager does not know: the clock moves, nothing else.
  screen.turnLineIndex = 0;
  Session().turnPlayerId = 99;
  // No time has to pass here: the tick is still 0, so the step is due at once.
  screen.Update();
  EXPECT_EQ(screen.lastTurnTick, SystemNow());
  EXPECT_EQ(screen.hud.playerList->GetLineText(0), u"old");
  // A line index past the stored lines and no turn manager.
  Session().turnPlayerId = kOwnPlayer;
  // One line is stored, so index 5 is past the end. The step has to check the index against the
  // stored lines before it reads one.
  screen.turnLineIndex = 5;
  AdvanceTime(1000);
  screen.Update();
  EXPECT_EQ(screen.hud.playerList->GetLineText(0), u"old");
  // The session can lose its turn manager while the screen is open. The clock still moves on, as
  // it does for an unknown player.
  Session().turnManager = nullptr;
  AdvanceTime(1000);
  screen.Update();
  EXPECT_EQ(screen.lastTurnTick, SystemNow());
}

TEST_F(GameScreenUpdate, RestTimerRows) {
  // The label shows for times above 0 and below 3600000. Seconds are cut: 3599999 reads 59:59, and
  // 999 reads 00:00 yet still shows. The font slot is 0 down to 1800000, 1 at 1799000 and 2 at
  // 599000. The two int64 extremes stay hidden and unchanged, so the range has to be checked
  // before the value is narrowed or split into minutes.
  const struct {
    int64_t rest;
    bool shown;
    int32_t font;
    std::u16string caption;
  } rows[] = {
      {3600000, false, 0, u""},
      {3599999, true, 0, u"#[!0x66000000]59:59"},
      {1800000, true, 0, u"#[!0x66000000]30:00"},
      {1799000, true, 1, u"#[!0x66000000]29:59"},
      {599000, true, 2, u"#[!0x66000000]09:59"},
      {999, true, 2, u"#[!0x66000000]00:00"},
      {0, false, 0, u""},
      {-5, false, 0, u""},
      {std::numeric_limits<int64_t>::min(), false, 0, u""},
      {std::numeric_limits<int64_t>::max(), false, 0, u""},
  };
  GameScreen& screen = Open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rest);
    screen.restTimeMs = row.rest;
    // As with the turn timer, a tick of 0 makes this the first step, which shows the time but
    // takes nothing off it.
    screen.lastRestTick = 0;
    AdvanceTime(1);
    screen.Update();
    EXPECT_EQ(screen.restTimeMs, row.rest);
    EXPECT_EQ(screen.restTimerLabel->IsVisible(), row.shown);
    // A hidden label may keep an old caption and font, so those are compared in the shown rows
    // only.
    if (!row.shown) continue;
    EXPECT_EQ(screen.restTimerLabel->GetCaptionStyle().fontSlot, row.font);
    EXPECT_EQ(screen.restTimerLabel->GetCaption(), row.caption);
  }
}

TEST_F(GameScreenUpdate, RestTimerCountsDownEvery900Ms) {
  GameScreen& screen = Open();
  screen.restTimeMs = 1200000;
  screen.lastRestTick = 0;
  AdvanceTime(1);
  screen.Update();
  EXPECT_EQ(screen.restTimeMs, 1200000);
  Core::Instance().GetGameTimer()->Start(false);
  AdvanceTime(899);
  screen.Update();
  EXPECT_EQ(screen.restTimeMs, 1200000);
  // 899 + 1 makes the 900 that are due, and the same 900 come off: 1200000 - 900 = 1199100.
  AdvanceTime(1);
  screen.Update();
  EXPECT_EQ(screen.restTimeMs, 1199100);
  // Less than one period is left. 500 - 900 would be negative, so the result is held at 0, and at
  // 0 the label hides.
  screen.restTimeMs = 500;
  AdvanceTime(900);
  screen.Update();
  EXPECT_EQ(screen.restTimeMs, 0);
  EXPECT_FALSE(screen.restTimerLabel->IsVisible());
}

TEST_F(GameScreenUpdate, NothingBattleRelatedOnceTheBattleEnded) {
  GameScreen& screen = Open();
  screen.hud.playerList->AddLine(u"old");
  screen.playerLines = {u"Alpha1"};
  screen.turnLineIndex = 0;
  screen.restTimeMs = 5000;
  Session().Reset();
  // Drops what opening the screen recorded, so that the last check sees only calls made after the
  // end of the battle.
  commands->Take();
  const int64_t ticks[] = {screen.lastTurnTick, screen.lastRestTick, screen.lastMinimapTick};
  // Longer than the turn, rest and mini map periods, so the steps would be due if the battle were
  // still running.
  AdvanceTime(1000);
  screen.Update();
  script->Run({Frame(10, 10), Frame(20, 20, true), Frame(20, 20)});
  EXPECT_EQ(screen.lastTurnTick, ticks[0]);
  EXPECT_EQ(screen.lastRestTick, ticks[1]);
  EXPECT_EQ(screen.lastMinimapTick, ticks[2]);
  EXPECT_EQ(screen.restTimeMs, 5000);
  EXPECT_EQ(commands->Take(), Calls{});
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenBanner = GameScreenFixture;

TEST_F(GameScreenBanner, EmptyTextShowsNothing) {
  GameScreen& screen = Open();
  const size_t mark = Mark();
  screen.ShowBanner(u"", 0);
  EXPECT_TRUE(RegisteredSince(mark).empty());
}

TEST_F(GameScreenBanner, DelayedBannerGrowsStandsAndShrinks) {
  GameScreen& screen = Open();
  Core::Instance().GetGameTimer()->Start(false);
  const size_t mark = Mark();
  // The delay shifts the whole course: nothing until 1000, grown by 1300, standing until 3700,
  // gone at 4000. Without a delay it would last 3000.
  screen.ShowBanner(u"Alpha1 wins!", 1000);
  SceneNode* root = OverControls(RegisteredSince(mark));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetTimer(), Core::Instance().GetSystemTimer());
  const int64_t t0 = root->Now();
  EXPECT_EQ(root->GetDeathTime() - t0, 4000);
  // Scale 0 keeps the waiting banner invisible. The node exists from the start of the delay, so a
  // later banner can replace it even before it shows.
  EXPECT_EQ(root->GetScale()->x, 0.0f);
  EXPECT_EQ(KeyTimes(*root, t0), (std::vector<int64_t>{1000, 1300, 3700, 4000}));
  std::vector<float> scales;
  for (const auto& keyframe : root->GetKeyframes()) scales.push_back(keyframe->GetScale().x);
  EXPECT_EQ(scales, (std::vector<float>{0.0f, 1.0f, 1.0f, 0.0f}));
  // The box frames the text with 10 pixels on each side.
  const auto children = root->ChildSnapshot();
  ASSERT_EQ(children.size(), 1u);
  auto* text = dynamic_cast<SceneNode*>(children[0].get());
  ASSERT_TRUE(text);
  SceneNode* box = nullptr;
  for (const auto& child : text->ChildSnapshot()) {
    // The children are of a general node type, so the cast may give null and is tested before the
    // colour is read.
    auto* node = dynamic_cast<SceneNode*>(child.get());
    if (node && node->GetVisualProperties()->color[0] == 0xAA000000u) box = node;
  }
  ASSERT_TRUE(box);
  // Lower z is nearer, so 0.01 puts the box just behind its text. At the same depth or nearer it
  // could cover the letters.
  EXPECT_EQ(box->GetPosition()->z, 0.01f);
  // The two margins of 10 alone make 20, so any text with an extent has to give more than that.
  EXPECT_GT(box->GetVisualProperties()->width, 20.0f);
  EXPECT_GT(box->GetVisualProperties()->height, 20.0f);
}

TEST_F(GameScreenBanner, ANewBannerReplacesTheOneStillShown) {
  GameScreen& screen = Open();
  const size_t mark = Mark();
  screen.ShowBanner(u"Enemy9 is on the move.", 0);
  // Held by the test as well, so that the first banner can still be asked about after the screen
  // has let go of it.
  const IntrusivePtr<SceneNode> first = screen.banner;
  ASSERT_TRUE(first);
  // A third of the way through an undelayed banner's 3000, so the first one would still be
  // standing if nothing replaced it.
  AdvanceTime(1000);
  screen.Update();
  ASSERT_TRUE(first->IsAlive());
  screen.ShowBanner(u"Your turn!", 0);
  EXPECT_FALSE(first->IsAlive());
  ASSERT_TRUE(screen.banner);
  EXPECT_NE(screen.banner, first);
  EXPECT_TRUE(screen.banner->IsAlive());
  // One registered node for each banner: the text and its box hang below the root and are not
  // listed on their own.
  EXPECT_EQ(RegisteredSince(mark).size(), 2u);
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenTexts = GameScreenFixture;

// The drawn box of a node and its children in scene coordinates.
std::pair<Vector2f, Vector2f> SceneBox(const SceneNode& node) {
  Vector2f min;
  Vector2f max;
  // The bounds come relative to the node, so its world position is added to both corners.
  // Something that draws nothing gives two equal corners, which the scrolling test uses to
  // recognise a hidden bubble.
  node.GetBounds(min, max, true, true);
  const Vector2f at(node.GetWorldPosition()->x, node.GetWorldPosition()->y);
  return {at + min, at + max};
}

// The speech bubble at once at full size instead of popping in.
IntrusivePtr<SceneNode> ShownBubble() {
  // The holder marks the point on the map, and the bubble is a child of it. The holder is what is
  // returned, or null when no bubble is up.
  const IntrusivePtr<SceneNode>& holder = BattleMapView::Instance().GetBubble();
  if (!holder) return nullptr;
  for (const auto& child : holder->ChildSnapshot()) {
    auto* bubble = static_cast<SceneNode*>(child.get());
    // Keyframes left in place would set the scale again on a later pass, so they are removed
    // before the full size is set.
    bubble->ClearKeyframes();
    bubble->SetUniformScale(1.0f);
  }
  return holder;
}

TEST_F(GameScreenTexts, ABubbleAtTheRightEdgeMovesInsideAndHidesWhenItsCellScrollsAway) {
  GameScreen& screen = Open();
  BattleMapView& view = BattleMapView::Instance();
  // Scene coordinates have their origin in the window's middle, so the right edge is half the
  // width.
  const float right = ReferenceSize::Width() / 2.0f;
  // Cell (28, 14) lies at (390, -60): the bubble's box, centred over the point 80 above it, runs over the
  // right edge, and moved inside it would lie on the player list's plate at the top right.
  view.ShowSpeechBubble(CellPoint(28, 14), u"An enemy! Point at it and click to shoot.");
  const IntrusivePtr<SceneNode> holder = ShownBubble();
  ASSERT_TRUE(holder);
  // Makes sure the bubble really runs over the edge before the pass. Otherwise the placement below
  // would prove nothing.
  ASSERT_GT(SceneBox(*holder).second.x, right);
  ASSERT_TRUE(screen.hud.playerList);
  // The list sits inside a plate that is wider than itself. The bubble has to clear the plate, so
  // the plate's node is measured and not the list's.
  const GUIComponent* plateHolder = screen.hud.playerList->GetRoot()->GetParent();
  ASSERT_NE(plateHolder, nullptr);
  const auto* plate = NodeCast<SceneNode>(plateHolder->GetNode().get());
  ASSERT_NE(plate, nullptr);
  const Vector2f plateMin = SceneBox(*plate).first;
  // The placement happens in Update; showing the bubble alone leaves it over the edge.
  AdvanceTime(1);
  screen.Update();
  const auto [min, max] = SceneBox(*holder);
  // It stands left of the plate, 4 apart, inside the window.
  const float leftOfPlate = plateMin.x - 4.0f;
  EXPECT_FLOAT_EQ(max.x, leftOfPlate);
  EXPECT_GT(min.x, 4.0f - right);
  // The holder stays on the point it marks.
  EXPECT_EQ(*holder->GetPosition(), Vector3f(390.0f, -140.0f, -20.0f));
  // Its box stands on the point: its bottom 3 above it.
  EXPECT_FLOAT_EQ(max.y, -143.0f);

  // Scrolled 400 to the right the cell lies beyond the edge: nothing of the bubble is drawn, none of it
  // pinned at the edge over empty ground.
  view.SetViewOffset(Vector2f(400.0f, 0.0f));
  AdvanceTime(1);
  screen.Update();
  const auto [hiddenMin, hiddenMax] = SceneBox(*holder);
  EXPECT_EQ(hiddenMin, hiddenMax);
  // Scrolled back, it shows again.
  view.SetViewOffset(Vector2f(0.0f, 0.0f));
  AdvanceTime(1);
  screen.Update();
  // The same place as before to the pixel: the shift is worked out from the marked point in each
  // pass, so shifts do not add up over time.
  EXPECT_FLOAT_EQ(SceneBox(*holder).second.x, leftOfPlate);
}

TEST_F(GameScreenTexts, TheBannerMovesOffABubbleInTheMiddle) {
  GameScreen& screen = Open();
  // Cell (18, 12) lies at (30, 60), with the view 40 lower at (30, 100): the bubble's box, just over 80
  // above, crosses the banner in the window's middle.
  BattleMapView::Instance().ShowSpeechBubble(CellPoint(18, 12), u"Move all your units to the marked zone.");
  BattleMapView::Instance().SetViewOffset(Vector2f(0.0f, 40.0f));
  // Called for its effect alone: a bubble still popping in would be too small to reach the banner.
  ShownBubble();
  screen.ShowBanner(u"Your turn!", 0);
  ASSERT_TRUE(screen.banner);
  AdvanceTime(1);
  screen.Update();
  const auto [min, max] = SceneBox(*BattleMapView::Instance().GetBubble());
  const float y = screen.banner->GetPosition()->y;
  // The banner's position is its middle, so half its height goes to either side. Its stored full
  // size is used because 1 ms after the start the node is still scaled almost to nothing and its
  // drawn bounds would be tiny.
  const float half = screen.bannerSize.y / 2.0f;
  // 0 is where the banner stands when nothing is in its way.
  EXPECT_NE(y, 0.0f);
  // Clear of the bubble above or below; touching edges are allowed. Smaller y is higher up.
  EXPECT_TRUE(y + half <= min.y || y - half >= max.y) << y << " " << min.y << ".." << max.y;
  EXPECT_FLOAT_EQ(screen.banner->GetPosition()->z, -100.0f);
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenMessages = GameScreenFixture;

TEST_F(GameScreenMessages, ThreeLinesStackUpwardsFromTheFeedStart) {
  GameScreen& screen = Open();
  const Vector3f start = *screen.messageFeed->GetPosition();
  screen.ShowGameMessage(u"first");
  screen.ShowGameMessage(u"second");
  screen.ShowGameMessage(u"third");
  // An empty text adds neither a line nor a count, so the total stays at 3.
  screen.ShowGameMessage(u"");
  EXPECT_EQ(screen.messageCount, 3);
  EXPECT_EQ(screen.messageFeed->GetLayer(), 6);
  const Vector3f feed = *screen.messageFeed->GetPosition();
  const auto lines = screen.messageFeed->ChildSnapshot();
  ASSERT_EQ(lines.size(), 3u);
  std::vector<float> heights;
  for (const auto& line : lines) {
    // Lines are placed relative to the feed, so the feed's own move is added in and its start
    // taken off. What remains is the height above the start, whichever of the two nodes was moved:
    // 14 for each line, negative upwards.
    heights.push_back(feed.y + static_cast<SceneNode*>(line.get())->GetPosition()->y - start.y);
  }
  // The holder's order is no part of the feed.
  std::sort(heights.begin(), heights.end());
  EXPECT_EQ(heights, (std::vector<float>{-42.0f, -28.0f, -14.0f}));
  // Whichever line is last in the list will do, because the clock did not move between the three
  // and they share their times.
  auto* last = static_cast<SceneNode*>(lines.back().get());
  const int64_t t0 = last->Now();
  // The line changes from 7000 on and is removed at 8000, just where its last keyframe lies.
  EXPECT_EQ(last->GetDeathTime() - t0, 8000);
  EXPECT_EQ(KeyTimes(*last, t0), (std::vector<int64_t>{7000, 8000}));
}

TEST_F(GameScreenMessages, NothingWhileTheChatPanelIsShown) {
  GameScreen& screen = Open();
  // While the panel is open the line is dropped from the feed altogether. It is not counted
  // either, so it does not turn up once the panel closes.
  screen.chatPanel->SetVisible(true);
  screen.ShowGameMessage(u"line");
  EXPECT_EQ(screen.messageCount, 0);
  EXPECT_TRUE(screen.messageFeed->ChildSnapshot().empty());
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenMinimap = GameScreenFixture;

TEST_F(GameScreenMinimap, PointToCellTable) {
  // Points relative to the mini map's origin (−300, −200 at 800 × 600).
  const struct {
    CellPoint size;
    Vector2f offset;
    CellPoint cell;
  } rows[] = {
      {{40, 20}, {0, 0}, {20, 10}},      {{20, 20}, {0, 0}, {10, 10}},      {{254, 254}, {0, 0}, {127, 127}},
      {{40, 20}, {-1, 0}, {19, 9}},      {{40, 20}, {0, -1}, {20, 9}},      {{254, 254}, {-1, 0}, {122, 122}},
      {{254, 254}, {0, -1}, {128, 122}}, {{40, 20}, {-60, -60}, {20, -18}}, {{40, 20}, {60, -60}, {48, 10}},
      {{40, 20}, {60, 60}, {20, 38}},    {{40, 20}, {-60, 60}, {-8, 10}},   {{20, 20}, {-60, 60}, {-4, 10}},
  };
  // Undoing the 45 degree turn and the scale gives the 40 × 20 rows: for (60, -60), 120 × 0.7071 /
  // 3 = 28.28 cells along x, and 20 + 28.28 is cut to 48. Results are not held to the map, as 48
  // and -18 show, so a caller must expect cells outside it.
  for (const auto& row : rows) {
    commands->mapSize = row.size;
    GameScreen screen(commands);
    const Vector2f point(screen.minimapOrigin.x + row.offset.x, screen.minimapOrigin.y + row.offset.y);
    EXPECT_EQ(screen.MinimapPointToCell(point), row.cell)
        << row.size.x << "x" << row.size.y << " at " << row.offset.x << "," << row.offset.y;
  }
}

TEST_F(GameScreenMinimap, ZeroSizedMapGivesNoCrash) {
  // The conversion divides by a scale that a map without cells does not have. The result is (0, 0)
  // for the centre and for a point far outside alike.
  commands->mapSize = CellPoint(0, 0);
  GameScreen screen(commands);
  EXPECT_EQ(screen.MinimapPointToCell(Vector2f(-300.0f, -200.0f)), CellPoint(0, 0));
  EXPECT_EQ(screen.MinimapPointToCell(Vector2f(-10000.0f, -10000.0f)), CellPoint(0, 0));
}

// ---------------------------------------------------------------------------------------------------------
// The input pass: frames in, recorded battle commands out.
class GameScreenInput : public GameScreenFixture {
 protected:
  // Two idle frames let the opening of the screen settle, and Take drops the calls that came of
  // it. Centring the view last gives the tests a scroll target of 0 and fixed cells under their
  // pointer positions.
  GameScreen& OpenAtRest() {
    GameScreen& screen = Open();
    script->Idle(2);
    commands->Take();
    View().CenterOnCell(Vector2f(0.0f, 0.0f), false);
    return screen;
  }
  static BattleMapView& View() { return BattleMapView::Instance(); }
  // The calls without the hover and cursor-hint refreshes.
  Calls Actions() {
    Calls kept;
    for (const std::string& call : commands->Take()) {
      // rfind from position 0 can match only at the very start, so it is a prefix test. Hover
      // calls need that because they carry a cell; the hint call has no arguments and is compared
      // whole.
      if (call.rfind("OnCellHover", 0) != 0 && call != "UpdateCursorHint()") kept.push_back(call);
    }
    return kept;
  }
  // The second frame releases the keys, so that the next call is seen as a new press and not as a
  // key held on.
  void Press(std::vector<int32_t> keys) { script->Run({Frame(0, 0).Hold(std::move(keys)), Frame(0, 0)}); }
};

TEST_F(GameScreenInput, ArrowKeysScrollDiagonallyByAtMost140Pixels) {
  GameScreen& screen = OpenAtRest();
  // The two directions together keep the length of 140: 140 / √2 = 98.995 on each axis. Adding 140
  // on both would make diagonal scrolling faster than straight.
  script->Run(Frame(0, 0).Hold({kKeyLeft, kKeyUp}));
  EXPECT_NEAR(View().GetScrollTarget().x, 98.995f, 0.01f);
  EXPECT_NEAR(View().GetScrollTarget().y, 98.995f, 0.01f);
  script->Run(Frame(0, 0));

  View().CenterOnCell(Vector2f(0.0f, 0.0f), false);
  // While the input box is shown the arrow keys belong to its text, so the view must stay where it
  // is.
  screen.hud.inputBox->SetVisible(true);
  script->Run(Frame(0, 0).Hold({kKeyLeft, kKeyUp}));
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(0.0f, 0.0f));
}

TEST_F(GameScreenInput, PointerBeyondTheScrollBoxScrollsByItsOvershoot) {
  // The box ends at 376 and 282, so 386 and -292 are 10 beyond it and give 70. An overshoot of 2
  // or 3, at -378 and -379, gives nothing. The target has the opposite sign to the pointer,
  // because the map moves towards the middle as the view moves out.
  const struct {
    int32_t x, y;
    Vector2f target;
  } rows[] = {
      {-386, 0, {70.0f, 0.0f}}, {386, 0, {-70.0f, 0.0f}}, {100, -292, {0.0f, 70.0f}},
      {-378, 0, {0.0f, 0.0f}},  {-379, 0, {0.0f, 0.0f}},  {0, 0, {0.0f, 0.0f}},
  };
  OpenAtRest();
  for (const auto& row : rows) {
    View().CenterOnCell(Vector2f(0.0f, 0.0f), false);
    script->Run(Frame(row.x, row.y));
    EXPECT_NEAR(View().GetScrollTarget().x, row.target.x, 0.01f) << row.x << "," << row.y;
    EXPECT_NEAR(View().GetScrollTarget().y, row.target.y, 0.01f) << row.x << "," << row.y;
  }
}

TEST_F(GameScreenInput, NoEdgeScrollOverAComponent) {
  GameScreen& screen = OpenAtRest();
  ASSERT_TRUE(screen.IsPointOverComponent(Vector2i(360, 255)));
  script->Run(Frame(360, 255));
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(0.0f, 0.0f));
}

TEST_F(GameScreenInput, HeldLeftButtonOverTheMinimapCentresTheView) {
  GameScreen& screen = OpenAtRest();
  // 10 px right of the mini map's centre: cell (22, 12) of the 40 × 20 map.
  script->Run(Frame(-290, -200));
  EXPECT_EQ(screen.minimapCell, CellPoint(22, 12));
  // Pointing alone notes the cell but leaves the view; it takes the held button to move it.
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(0.0f, 0.0f));
  script->Run(Frame(-290, -200, true));
  // The target is the cell's position negated. One cell along x moves (30, -15) and one along y
  // (30, 15), and cell (20, 10) lies at (30, 0), so (22, 12) lies at 30 + 2 × 30 + 2 × 30 = 150
  // across and 0 down.
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(-150.0f, 0.0f));
  View().CenterOnCell(Vector2f(0.0f, 0.0f), false);
  script->Run(Frame(-290, -200));
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(0.0f, 0.0f));
  // One call for three runs: over the mini map there is no map cell, which is reported once, and
  // the held button sends no action to the map behind it.
  EXPECT_EQ(commands->Take(), (Calls{"OnCellHover(-1,-1,0)"}));
}

TEST_F(GameScreenInput, HoverAndClicksOverTheMap) {
  OpenAtRest();
  // (50, 40) lies on cell (19, 12) with the view at the map's centre.
  script->Run(Frame(50, 40));
  EXPECT_EQ(commands->Take(), (Calls{"OnCellHover(19,12,0)"}));
  // The same cell under a resting pointer is not reported again.
  script->Idle(2);
  EXPECT_EQ(commands->Take(), Calls{});
  // With the button held for two of the four frames, exactly two hover calls come although the
  // pointer rests, both with 1 as the last argument. The middle button thus overrides the rule
  // that an unchanged cell stays silent.
  input->middle = true;
  script->Idle(2);
  input->middle = false;
  script->Idle(2);
  EXPECT_EQ(commands->Take(), (Calls{"OnCellHover(19,12,1)", "OnCellHover(19,12,1)"}));
  // A press and its release make one action. The third argument is 1 for the left button here and
  // 0 for the right one below.
  script->Run({Frame(50, 40, true), Frame(50, 40)});
  EXPECT_EQ(commands->Take(), (Calls{"OnCellAction(19,12,1,0)"}));
  script->Run({Frame(50, 40, false, true), Frame(50, 40)});
  EXPECT_EQ(commands->Take(), (Calls{"OnCellAction(19,12,0,0)"}));
}

TEST_F(GameScreenInput, PanelsKeepClicksOffTheMap) {
  const struct { int32_t x, y; } rows[] = {{-350, 250}, {-399, 299}, {0, -288}, {-290, -200}};
  GameScreen& screen = OpenAtRest();
  ASSERT_TRUE(screen.IsPointOverComponent(Vector2i(0, -288)));
  for (const auto& row : rows) {
    // Both buttons are pressed and released in turn. The single call is the one for leaving the
    // map; no click gets through.
    script->Run({Frame(row.x, row.y), Frame(row.x, row.y, true), Frame(row.x, row.y),
                 Frame(row.x, row.y, false, true), Frame(row.x, row.y)});
    EXPECT_EQ(commands->Take(), (Calls{"OnCellHover(-1,-1,0)"})) << row.x << "," << row.y;
    // Takes the pointer back onto the map and drops the calls of that move, so that each row again
    // starts with a move from the map to a panel.
    script->Run(Frame(0, 0));
    commands->Take();
  }
}

// A pointer at rest on a control while the battle still holds a map cell (the control was laid out under it,
// or a screen above closed over it) takes the cell away, once: no hint and no route behind the controls. On
// the map a resting pointer leaves the held cell alone.
TEST_F(GameScreenInput, APointerAtRestOnAControlLetsGoOfTheHeldCell) {
  GameScreen& screen = OpenAtRest();
  ASSERT_TRUE(screen.IsPointOverComponent(Vector2i(0, -288)));
  script->Run(Frame(0, -288));
  commands->Take();
  // Put into the session directly, since the pointer never was on that cell. This is the state
  // left when a control appears under a resting pointer.
  Session().hoverCell = CellPoint(19, 12);
  script->Idle(1);
  EXPECT_EQ(commands->Take(), (Calls{"OnCellHover(-1,-1,0)"}));
  // The commands are only recorded and do not change the session, so the test clears the cell
  // itself. With nothing held there is nothing more to report.
  Session().hoverCell = CellPoint(-1, -1);
  script->Idle(2);
  EXPECT_EQ(commands->Take(), Calls{});

  script->Run(Frame(50, 40));
  commands->Take();
  Session().hoverCell = CellPoint(19, 12);
  script->Idle(2);
  EXPECT_EQ(commands->Take(), Calls{});
  Session().hoverCell = CellPoint(-1, -1);
}

// Below the swap button, level with the end button's middle, no control lies, yet the point is within the
// weapon cluster: the pointer is on the HUD there, not on the map behind it.
TEST_F(GameScreenInput, TheWeaponClustersGapsCountAsPanels) {
  GameScreen& screen = OpenAtRest();
  ASSERT_TRUE(screen.hud.swapWeaponButton && screen.hud.endTurnButton);
  const Vector3f swap = screen.hud.swapWeaponButton->GetWorldPosition();
  const Vector3f end = screen.hud.endTurnButton->GetWorldPosition();
  // Column of one button and row of the other: a point that neither of them covers.
  const Vector2f gap(swap.x, end.y);
  // Confirms that no component lies at the point. Otherwise the next check would pass without the
  // cluster's area.
  ASSERT_FALSE(
      screen.IsPointOverComponent(Vector2i(static_cast<int32_t>(gap.x), static_cast<int32_t>(gap.y))));
  screen.pointerPosition = gap;
  EXPECT_TRUE(screen.IsPointerOverPanels());
  // The area follows the parts that are visible. With these three hidden the rest no longer
  // encloses the point, and the map may have it.
  screen.hud.endTurnButton->SetVisible(false);
  screen.hud.weaponSlot1->SetVisible(false);
  screen.hud.weaponSlot2->SetVisible(false);
  EXPECT_FALSE(screen.IsPointerOverPanels());
  screen.hud.endTurnButton->SetVisible(true);
  screen.hud.weaponSlot1->SetVisible(true);
  screen.hud.weaponSlot2->SetVisible(true);
}

TEST_F(GameScreenInput, PointerOverPanelsTable) {
  // The lower left panel reaches to x -200 and up to y 200 with its edges included: (-200, 200) is
  // blocked, while x -199 or y 199 is free. The last row lies in the area that another screen
  // registers below.
  const struct {
    Vector2f point;
    bool blocked;
  } rows[] = {{{-400.0f, 300.0f}, true},  {{-200.0f, 200.0f}, true}, {{-199.0f, 250.0f}, false},
              {{-300.0f, 199.0f}, false}, {{360.0f, 255.0f}, true},  {{50.0f, 40.0f}, false},
              {{-150.0f, -100.0f}, true}};
  GameScreen& screen = OpenAtRest();
  auto other = MakeIntrusive<TestScreen>();
  // The area belongs to a different screen, yet it blocks this one's pointer, so the areas are
  // looked up across screens.
  AddInputBlockArea(*other, Vector2f(-160.0f, -110.0f), Vector2f(-140.0f, -90.0f));
  for (const auto& row : rows) {
    screen.pointerPosition = row.point;
    EXPECT_EQ(screen.IsPointerOverPanels(), row.blocked) << row.point.x << "," << row.point.y;
  }
  // Taken out before the owner goes, so that the area does not go on blocking the pointer
  // elsewhere.
  RemoveInputBlockAreas(*other);
}

TEST_F(GameScreenInput, CtrlPressAndReleaseRefreshTheCursorHintOnce) {
  OpenAtRest();
  // Seven frames hold three changes: left Ctrl down, left Ctrl up, right Ctrl down. The hint is
  // refreshed on those and not on the frames in between.
  script->Run({Frame(0, 0).Hold({kKeyLeftControl}).Times(3), Frame(0, 0).Times(3),
               Frame(0, 0).Hold({kKeyRightControl})});
  EXPECT_EQ(commands->Take("Update"),
            (Calls{"UpdateCursorHint()", "UpdateCursorHint()", "UpdateCursorHint()"}));
}

TEST_F(GameScreenInput, KeyTable) {
  const int32_t e = KeyCodeFromName("KEY_E");
  // Letters and digits act only while the input box is hidden, since otherwise they are text. Tab
  // works in both cases, but not together with Shift or Ctrl.
  const struct {
    std::vector<int32_t> keys;
    bool boxShown;
    Calls calls;
  } rows[] = {
      {{kKeyTab}, false, {"SelectNextUnit(1,0)"}},
      {{kKeyTab}, true, {"SelectNextUnit(1,0)"}},
      {{kKeyTab, kKeyLeftShift}, false, {}},
      {{kKeyTab, kKeyRightControl}, false, {}},
      {{kKeyA}, false, {"EnterThrowMode()"}},
      {{kKeyA}, true, {}},
      {{KeyCodeFromName("KEY_1")}, false, {"SelectUnit(7701,0)"}},
      {{KeyCodeFromName("KEY_3")}, false, {"SelectUnit(7703,0)"}},
      {{KeyCodeFromName("KEY_2")}, false, {}},
      {{KeyCodeFromName("KEY_1")}, true, {}},
      {{KeyCodeFromName("KEY_F")}, false, {"OnFlagAction()"}},
      {{KeyCodeFromName("KEY_F")}, true, {}},
      {{KeyCodeFromName("KEY_I")}, false, {"OpenUnitInventory(7702)"}},
      {{KeyCodeFromName("KEY_I")}, true, {}},
      {{KeyCodeFromName("KEY_Q")}, false, {"SwitchWeapon()"}},
      {{KeyCodeFromName("KEY_Q")}, true, {}},
      {{e}, true, {}},
  };
  // Slots count from 0 and keys from 1, so slots 0 and 2 answer to keys 1 and 3. Slot 1 stays
  // empty, which is why key 2 sends nothing.
  GameClient::Instance().SetTeamUnit(0, MakeIntrusive<Unit>(7701, kOwnPlayer));
  GameClient::Instance().SetTeamUnit(2, MakeIntrusive<Unit>(7703, kOwnPlayer));
  // The inventory key passes on this id as it stands; it belongs to neither of the two team units.
  Session().selectedUnitId = 7702;
  GameScreen& screen = OpenAtRest();
  for (const auto& row : rows) {
    screen.hud.inputBox->SetVisible(row.boxShown);
    Press(row.keys);
    // Compared without hover and hint calls, because the Ctrl row also refreshes the hint.
    EXPECT_EQ(Actions(), row.calls) << row.keys.front() << (row.boxShown ? " box shown" : "");
    EXPECT_EQ(GUIManager::Instance().GetTopScreen()->GetName(), "GameScreen");
  }
  // End turn asks first.
  screen.hud.inputBox->SetVisible(false);
  // Run after the table, because it puts another screen on top, which would fail the check for the
  // top screen in the rows.
  Press({e});
  EXPECT_NE(GUIManager::Instance().GetTopScreen()->GetName(), "GameScreen");
}

TEST_F(GameScreenInput, OverloadedWeaponRefreshesEvery500Ms) {
  GameScreen& screen = OpenAtRest();
  const int64_t before = Session().screenMemory.lastUnitRefresh;
  // An idle frame takes 16 ms, so this is 640 ms, longer than the refresh period. Nothing happens
  // while no weapon is overloaded.
  script->Idle(40);
  EXPECT_EQ(Session().screenMemory.lastUnitRefresh, before);
  screen.hud.weaponOverloaded = true;
  script->Idle();
  const int64_t first = Session().screenMemory.lastUnitRefresh;
  EXPECT_GT(first, before);
  script->Idle(31);  // 496 ms
  EXPECT_EQ(Session().screenMemory.lastUnitRefresh, first);
  script->Idle();
  // The refresh waits for the first frame at or past 500 ms. 31 frames make 496, one more makes
  // 512, so the real step is 512.
  EXPECT_EQ(Session().screenMemory.lastUnitRefresh, first + 512);
}

TEST_F(GameScreenInput, DebugLabelShowsTheCell) {
  GameScreen& screen = OpenAtRest();
  // Cell (7, 12) is 13 back along x and 2 on along y from (20, 10) at (30, 0): 30 + 30 × (-13 + 2)
  // = -300 across and 15 × (13 + 2) = 225 down. The point lies on the lower left panel, and the
  // label gives the cell all the same.
  script->Run(Frame(-300, 225));
  EXPECT_EQ(screen.debugLabel->GetCaption(), u"7 | 12");
}

TEST_F(GameScreenInput, DisabledInputNeverActsOnTheMap) {
  OpenAtRest();
  InputManager::Instance().SetInputSwitch(false);
  script->Run({Frame(50, 40, true), Frame(50, 40), Frame(50, 40, false, true), Frame(50, 40)});
  // The switch belongs to the shared input manager, so it goes back on before the check, whatever
  // the check's outcome.
  InputManager::Instance().SetInputSwitch(true);
  EXPECT_EQ(commands->Take("OnCellAction"), Calls{});
}

TEST_F(GameScreenInput, NoBattleCommandsOnceTheBattleEnded) {
  OpenAtRest();
  // Only the running flag is cleared; the rest of the session stays, unlike in the test that
  // resets it. The flag alone has to stop hover, clicks, keys and scrolling.
  Session().battleRunning = false;
  script->Run({Frame(50, 40), Frame(50, 40, true), Frame(50, 40), Frame(0, 0).Hold({kKeyTab}), Frame(0, 0),
               Frame(0, 0).Hold({kKeyLeftControl}), Frame(0, 0)});
  EXPECT_EQ(commands->Take(), Calls{});
  EXPECT_EQ(View().GetScrollTarget(), Vector2f(0.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------------------------
using GameScreenPort = GameScreenFixture;

TEST_F(GameScreenPort, RestTimeAndBannerReachTheBattleScreen) {
  BattleSessionPort port;
  // The port may be called before any battle screen is set. Both calls then have no effect, and no
  // banner node is made.
  port.SetGameRestTime(1200000);
  size_t mark = Mark();
  port.ShowBanner(u"Alpha1 wins!");
  EXPECT_FALSE(OverControls(RegisteredSince(mark)));

  GameScreen& screen = Open();
  // The count is kept inside the screen, so a second pointer made from its address shares
  // ownership with the one that opened it.
  Session().gameScreen = IntrusivePtr<GameScreen>(&screen);
  port.SetGameRestTime(1200000);
  EXPECT_EQ(screen.restTimeMs, 1200000);
  mark = Mark();
  port.ShowBanner(u"Alpha1 wins!");
  SceneNode* banner = OverControls(RegisteredSince(mark));
  ASSERT_TRUE(banner);
  // A first keyframe at 0 means that the port shows its banner without a delay.
  EXPECT_EQ(KeyTimes(*banner, banner->Now()).front(), 0);
  // The session outlives the test body; a pointer left in it would keep this screen alive and let
  // later port calls reach it.
  Session().gameScreen = nullptr;
}

}  // namespace
}  // namespace qlx::test::game_screen_test
