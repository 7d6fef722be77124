/*
 * Checks what the session does when the server reports a new turn, a player leaving, or a player's
 * changed flags, status or map mark. OnTurnChanged is the centre: it stores the turn owner, the
 * remaining time and the danger zone depth, then updates selection, sounds, overlays, objective
 * text and zone hints. The text and zone rules it draws on are first tested alone as plain
 * functions and then again through the session. The fixture draws a small battle with units placed
 * so that each zone rule has one that meets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/ColouredNick.h"
#include "client/battle/DangerZoneRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/VisualMark.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/ViewZone.h"
#include "game/model/ClanFeatures.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::battle_session_turn_packets_test {
namespace {

// The colour number is a 32-bit value in decimal with the alpha byte on top: 4278255360 is
// 0xFF00FF00, opaque green. The indices 14, 127 and -1 all give 4294967295, opaque white. Complete
// tags inside the nick are removed, while a lone brace such as the one in "x}" stays.
TEST(ColouredNick, TheTeamColourAroundTheStrippedNick) {
  struct Case {
    const char* nick;
    int32_t colour;
    const char* expected;
  };
  const Case cases[] = {
      {"Enemy9", 0, "#{!4278255360}Enemy9#{!}"},  {"Enemy9", 13, "#{!4293132062}Enemy9#{!}"},
      {"Enemy9", 14, "#{!4294967295}Enemy9#{!}"}, {"Enemy9", 127, "#{!4294967295}Enemy9#{!}"},
      {"Enemy9", -1, "#{!4294967295}Enemy9#{!}"}, {"x}#{:www|evil}#{!0xFF000000}", 1, "#{!4281112062}x}#{!}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick);
    const std::u16string built = BuildColouredNick(Utf8ToWide(c.nick), c.colour);
    EXPECT_EQ(WideToUtf8(built), c.expected);
  }
}

// The checks have an order. Off the map gives -1 whatever else holds; ground 6 then gives 0 for
// any owner, in the band or not; after that only an own unit inside the band gives 1.
TEST(DangerZoneRules, ZoneStateTable) {
  struct Case {
    bool onMap;
    int32_t ground;
    bool inBand;
    bool own;
    int32_t state;
  };
  const Case cases[] = {
      {true, 6, true, true, 0},   {true, 6, false, false, 0}, {true, 0, true, true, 1},
      {true, 2, true, false, -1}, {true, 0, false, true, -1}, {false, 6, true, true, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DangerZoneState(c.onMap, c.ground, c.inBand, c.own), c.state)
        << c.onMap << c.ground << c.inBand << c.own;
}

// The values fit 50 less two and a half per level, with the loss cut to a whole number: level 1
// loses 2 and gives 48, level 2 loses 5 and gives 45. Level 20 reaches 0 and higher levels stay
// there. Without permission, or at a level of 0 or less, the full 50 applies.
TEST(DangerZoneRules, PercentTable) {
  struct Case {
    bool allowed;
    int32_t level;
    int32_t percent;
  };
  const Case cases[] = {{false, 2, 50}, {true, 0, 50}, {true, -3, 50}, {true, 1, 48}, {true, 2, 45},
                        {true, 10, 25}, {true, 20, 0}, {true, 21, 0},  {true, 127, 0}};
  for (const Case& c : cases) EXPECT_EQ(DangerPercent(c.allowed, c.level), c.percent) << c.allowed << c.level;
}

// A 20 x 20 battle: own units 7701 at (5, 5) (3 points) and 7702 at (0, 5) (in a depth-2 band), 7703 on
// checkpoint ground at (1, 1); the enemy's 8801 at (19, 10) and 8802 off the map; texts from a table.
class BattleSessionTurnPacketsTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    texts = std::make_unique<ScopedTokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.Game.playerquit", u"%s left"},
                                                 {u"Screen.Game.CanCollectItems", u"Collect"},
                                                 {u"gamehint.otherturn", u"Turn of %s"},
                                                 {u"gamehint.youturn", u"Your turn"},
                                                 {u"gamehint.objective", u"Goal: "},
                                                 {u"gamehint.waitturn", u" Wait."},
                                                 {u"gamehint.dangerouszone", u"%d"}});
    std::vector<std::string> rows(20, std::string(20, '.'));
    // Marks (1, 1) as checkpoint ground, on which unit 7703 stands.
    rows[1][1] = 'c';
    DrawBattle(rows, {{7701, kOwnPlayer, CellPoint(5, 5), 1, 2},
                      {7702, kOwnPlayer, CellPoint(0, 5)},
                      {7703, kOwnPlayer, CellPoint(1, 1)},
                      {8801, kEnemyPlayer, CellPoint(19, 10)},
                      {8802, kEnemyPlayer, CellPoint(-1, -1)}});
    // A seasoned player unless a case says otherwise.
    GameClient::Instance().GetPlayer()->statistics[5] = 3;
    Core::Instance().SetActive(true);
    // Cleared last, so that the counts in the tests contain no sound from drawing the battle.
    sounds->played.clear();
  }
  void TearDown() override {
    // One test leaves the window inactive, and the state belongs to the global core, so it is set
    // back before the next test.
    Core::Instance().SetActive(true);
    BattleFixture::TearDown();
    texts.reset();
  }

  // Counts exact matches of the path, which lets a test tell a sound played once from one that was
  // repeated.
  size_t Played(const std::string& sound) const {
    return static_cast<size_t>(std::count(sounds->played.begin(), sounds->played.end(), sound));
  }
  static IntrusivePtr<GUIComponent> Component(const std::string& name) {
    return Session().gameScreen->GetComponent(name);
  }
  static std::string Objective() { return WideToUtf8(Component("objective")->GetCaption()); }

  std::unique_ptr<ScopedTokenLocalizer> texts;
};

using BattleSessionTurnPackets = BattleSessionTurnPacketsTest;

// The depth starts at 0. The change to 2 sounds once and repeating 2 adds nothing; -5, 32767 and 0
// are three more changes, which makes 4 in total.
TEST_F(BattleSessionTurnPackets, TheCounterSoundsOnlyWhenItChanges) {
  BattleSession& session = Session();
  session.OnTurnChanged(kEnemyPlayer, 30000, 2);
  EXPECT_EQ(session.dangerZoneDepth, 2);
  EXPECT_EQ(Played("/sound/leave.ogg"), 1u);

  // These three belong to a single turn. They are cleared even when neither the player nor the
  // counter differs from the last call.
  session.usedClanBonus = 4;
  session.pendingClanBonus = 5;
  session.opticViewZones.push_back(ViewZone{});
  session.OnTurnChanged(kEnemyPlayer, 30000, 2);
  EXPECT_EQ(Played("/sound/leave.ogg"), 1u);
  EXPECT_EQ(session.usedClanBonus, -1);
  EXPECT_EQ(session.pendingClanBonus, -1);
  EXPECT_TRUE(session.opticViewZones.empty());

  // The counter is stored as it comes, with no clamping, even for a negative value or the largest
  // 16-bit one.
  for (const int16_t counter : {int16_t{-5}, int16_t{32767}, int16_t{0}}) {
    EXPECT_TRUE(session.OnTurnChanged(kEnemyPlayer, 30000, counter));
    EXPECT_EQ(session.dangerZoneDepth, counter);
  }
  EXPECT_EQ(Played("/sound/leave.ogg"), 4u);
}

TEST_F(BattleSessionTurnPackets, TheOwnTurn) {
  BattleSession& session = Session();
  // The turn starts with the enemy and nothing is selected, so both the change of owner and the
  // automatic selection become visible.
  session.turnPlayerId = kEnemyPlayer;
  session.selectedUnitId = 0;
  const int32_t before = Session().gameScreen->messageCount;
  EXPECT_TRUE(session.OnTurnChanged(kOwnPlayer, 45000, 0));
  EXPECT_EQ(session.turnPlayerId, kOwnPlayer);
  EXPECT_EQ(own->timeLeft, 45000);
  // Shields the player from clicks meant for the previous turn's view: input stays locked for 500
  // ms on the system clock.
  EXPECT_EQ(session.inputLockUntil, SystemNow() + 500);
  EXPECT_EQ(Played("/sound/startround.ogg"), 1u);
  // The first own unit with points, centred.
  EXPECT_EQ(session.selectedUnitId, 7701);
  EXPECT_EQ(session.gameScreen->messageCount, before + 1);
  EXPECT_FALSE(GameClient::Instance().HasWindowAttention());
  EXPECT_TRUE(session.gameScreen->hud.endTurnButton->IsEnabled());
  EXPECT_FALSE(session.gameScreen->hud.cinema->IsEnabled());
  EXPECT_TRUE(session.routeFinder);
  // The objective line is for newcomers, and the fixture's player has 3 in the statistic that
  // decides it.
  EXPECT_FALSE(Component("objective")->IsVisible());

  // The next own turn keeps the selection; while inactive the window asks for attention.
  Core::Instance().SetActive(false);
  // Unit 7702 is chosen by hand because the automatic choice would be 7701, so the check below can
  // tell a kept selection from a new one.
  session.SelectUnit(7702, false);
  session.OnTurnChanged(kOwnPlayer, 45000, 0);
  EXPECT_EQ(session.selectedUnitId, 7702);
  EXPECT_TRUE(GameClient::Instance().HasWindowAttention());
}

TEST_F(BattleSessionTurnPackets, AnotherPlayersTurnNamesThePlayerInItsColour) {
  BattleSession& session = Session();
  ASSERT_TRUE(session.SelectUnit(7701, false));
  // A 0 here makes the player a newcomer, without which the objective line would stay hidden.
  GameClient::Instance().GetPlayer()->statistics[5] = 0;
  enemy->colour = 0;
  const int32_t before = session.gameScreen->messageCount;
  EXPECT_TRUE(session.OnTurnChanged(kEnemyPlayer, 30000, 0));
  EXPECT_EQ(enemy->timeLeft, 30000);
  EXPECT_EQ(Played("/sound/startround.ogg"), 0u);
  EXPECT_EQ(session.gameScreen->messageCount, before + 1);
  // The line is joined from three texts of the table: the goal prefix, the turn text with the
  // coloured nick in place of %s, and the waiting suffix.
  EXPECT_EQ(Objective(), "Goal: Turn of #{!4278255360}Enemy9#{!} Wait.");
  EXPECT_TRUE(Component("objective")->IsVisible());
  EXPECT_FALSE(Component("debugmsg")->IsVisible());
  EXPECT_FALSE(session.gameScreen->hud.endTurnButton->IsEnabled());
  EXPECT_TRUE(session.gameScreen->hud.cinema->IsEnabled());
}

// Repeats the nick rules through the whole turn change. The colour is held as a signed byte here,
// so -1 and 127 are values it can really take, and each must end in white.
TEST_F(BattleSessionTurnPackets, BadColourBytesAndNicksBuildSafeText) {
  BattleSession& session = Session();
  GameClient::Instance().GetPlayer()->statistics[5] = 0;
  enemy->player->nick = "x}#{:www|evil}#{!0xFF000000}";
  const struct {
    int8_t colour;
    const char* objective;
  } cases[] = {{14, "Goal: Turn of #{!4294967295}x}#{!} Wait."},
               {127, "Goal: Turn of #{!4294967295}x}#{!} Wait."},
               {-1, "Goal: Turn of #{!4294967295}x}#{!} Wait."}};
  for (const auto& c : cases) {
    enemy->colour = c.colour;
    EXPECT_TRUE(session.OnTurnChanged(kEnemyPlayer, 30000, 0));
    EXPECT_EQ(Objective(), c.objective) << int(c.colour);
    EXPECT_EQ(Objective().find("www"), std::string::npos);
  }
}

// A player counts as a newcomer while statistic 5 is 0 and either statistic 8 is below 20 or
// statistic 6 is 0. So 0, 19, 4 qualifies by the first condition and 0, 20, 0 by the second, while
// 0, 20, 1 meets neither.
TEST_F(BattleSessionTurnPackets, TheNewcomerTable) {
  struct Case {
    const char* what;
    int32_t stat5;
    int32_t stat8;
    int32_t stat6;
    bool newcomer;
  };
  const Case cases[] = {
      {"nothing won, few battles", 0, 19, 4, true},
      {"nothing won, twenty battles, nothing finished", 0, 20, 0, true},
      {"nothing won, twenty battles, something finished", 0, 20, 1, false},
      {"something won", 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player& player = *GameClient::Instance().GetPlayer();
    player.statistics[5] = c.stat5;
    player.statistics[8] = c.stat8;
    player.statistics[6] = c.stat6;
    // Both components start each case in the state a seasoned player sees. A newcomer case must
    // then change both, and nothing is left over from the case before.
    Component("objective")->SetVisible(false);
    Component("objective")->SetCaptionText(u"");
    Component("debugmsg")->SetVisible(true);
    Session().OnTurnChanged(kOwnPlayer, 30000, 0);
    EXPECT_EQ(Objective(), c.newcomer ? "Goal: Your turn" : "");
    EXPECT_EQ(Component("objective")->IsVisible(), c.newcomer);
    EXPECT_EQ(Component("debugmsg")->IsVisible(), !c.newcomer);
  }
}

TEST_F(BattleSessionTurnPackets, TheTutorialShowsNoHintsAndTheMarkModeSurvivesOnlyOtherPlayersTurns) {
  BattleSession& session = Session();
  // Game type 0 is the tutorial. The statistic set next would otherwise bring up the newcomer's
  // objective line, so its absence is due to the game type.
  session.gameParams.gameType = 0;
  GameClient::Instance().GetPlayer()->statistics[5] = 0;
  session.actionMode = 5;
  const int32_t before = session.gameScreen->messageCount;
  EXPECT_TRUE(session.OnTurnChanged(kOwnPlayer, 30000, 0));
  EXPECT_EQ(session.gameScreen->messageCount, before);
  EXPECT_EQ(Played("/sound/startround.ogg"), 0u);
  EXPECT_EQ(Objective(), "");
  // A turn of the own player closes the overlays, which leaves every mode.
  EXPECT_EQ(session.actionMode, 0);

  // Mode 3 does not survive the step from the own turn to the enemy's.
  session.actionMode = 3;
  session.OnTurnChanged(kEnemyPlayer, 30000, 0);
  EXPECT_EQ(session.actionMode, 0);
  // From another player's turn to another's: only the mark mode stays.
  session.actionMode = 5;
  // The turn was the enemy's already, so no own turn is involved. Mode 5 stays here, while the
  // same step with mode 3 ends in 0.
  session.OnTurnChanged(kEnemyPlayer, 30000, 0);
  EXPECT_EQ(session.actionMode, 5);
  session.actionMode = 3;
  session.OnTurnChanged(kEnemyPlayer, 30000, 0);
  EXPECT_EQ(session.actionMode, 0);
}

// The missing manager is noticed before anything is written: the counter 3 is not stored and the
// turn owner does not move.
TEST_F(BattleSessionTurnPackets, WithoutATurnManagerNothingHappens) {
  BattleSession& session = Session();
  session.turnManager = nullptr;
  session.turnPlayerId = kEnemyPlayer;
  EXPECT_FALSE(session.OnTurnChanged(kOwnPlayer, 30000, 3));
  EXPECT_EQ(session.dangerZoneDepth, 0);
  EXPECT_EQ(session.turnPlayerId, kEnemyPlayer);
  EXPECT_FALSE(session.OnPlayerQuit(kEnemyPlayer));
  EXPECT_FALSE(session.SetPlayerFlags(kEnemyPlayer, 4));
  EXPECT_FALSE(session.SetPlayerStatus(kEnemyPlayer, 2));
  // Depth 2 would normally give 7702 its bubble even when nobody asks twice, so the missing bubble
  // is due to the missing manager.
  session.dangerZoneDepth = 2;
  session.ShowDangerousZoneHint(UnitOf(7702), true);
  EXPECT_FALSE(VisualOf(7702)->GetHintBubble());
  EXPECT_TRUE(sounds->played.empty());
}

// The owner's id is stored even if no such player is found, because the turn has left the previous
// player in any case. Only the message, which needs a player to name, is left out. The id 0 is
// accepted in the same way.
TEST_F(BattleSessionTurnPackets, AnUnknownTurnPlayerStillTakesTheTurn) {
  BattleSession& session = Session();
  const int32_t before = session.gameScreen->messageCount;
  EXPECT_TRUE(session.OnTurnChanged(4242, 30000, 0));
  EXPECT_EQ(session.turnPlayerId, 4242);
  EXPECT_EQ(session.gameScreen->messageCount, before);
  EXPECT_TRUE(session.OnTurnChanged(0, 30000, 0));
  EXPECT_EQ(session.turnPlayerId, 0);
}

TEST_F(BattleSessionTurnPackets, PlayerQuit) {
  BattleSession& session = Session();
  // The mark is set beforehand so that the quit can be seen to take it back to (-1, -1).
  enemy->mapMark = CellPoint(3, 3);
  enemy->player->nick = "x}#{:www|evil}#{!0xFF000000}";
  const int32_t before = session.gameScreen->messageCount;
  EXPECT_TRUE(session.OnPlayerQuit(kEnemyPlayer));
  EXPECT_EQ(session.gameScreen->messageCount, before + 1);
  EXPECT_EQ(enemy->mapMark, CellPoint(-1, -1));
  // The fixture's own pointer keeps the player object readable after the manager has let go of it.
  EXPECT_FALSE(session.turnManager->FindPlayer(kEnemyPlayer));
  // One team left on the own turn: the objective, and 5 s off the own time.
  EXPECT_EQ(Objective(), "Collect");
  EXPECT_TRUE(Component("objective")->IsVisible());
  EXPECT_FALSE(Component("debugmsg")->IsVisible());
  EXPECT_EQ(own->timeLeft, 55000);
  // The player is no longer in the manager, so a repeated packet returns false and takes no second
  // 5 s.
  EXPECT_FALSE(session.OnPlayerQuit(kEnemyPlayer));
  EXPECT_FALSE(session.OnPlayerQuit(0));
  EXPECT_EQ(own->timeLeft, 55000);
}

// The penalty depends on the teams left and the game type, not on whose turn it is. Only the
// objective text needs the own turn.
TEST_F(BattleSessionTurnPackets, PlayerQuitWithOneTeamLeft) {
  struct Case {
    const char* what;
    int8_t gameType;
    int64_t turn;
    const char* objective;
    int32_t ownTime;
  };
  const Case cases[] = {
      {"own turn", 1, kOwnPlayer, "Collect", 50000},
      {"another turn: the time only", 1, 99, "", 50000},
      {"the tutorial: untouched", 0, kOwnPlayer, "", 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The enemy quits, then the own ally: one team is left both times, so the penalty comes twice.
    DrawBattle(std::vector<std::string>(20, std::string(20, '.')), {}, {}, {{99, "Ally", kOwnTeam, 2}});
    BattleSession& session = Session();
    session.gameParams.gameType = c.gameType;
    session.turnPlayerId = c.turn;
    EXPECT_TRUE(session.OnPlayerQuit(kEnemyPlayer));
    // The first quit already leaves one team, the player and the ally: 60000 becomes 55000, and
    // the ally's quit brings it to 50000. The tutorial takes nothing off.
    EXPECT_EQ(own->timeLeft, c.gameType == 0 ? 60000 : 55000);
    EXPECT_TRUE(session.OnPlayerQuit(99));
    EXPECT_EQ(Objective(), c.objective);
    EXPECT_EQ(own->timeLeft, c.ownTime);
  }
}

// Ids that match no player, 0 among them, return false.
TEST_F(BattleSessionTurnPackets, FlagsAndStatusAreStored) {
  BattleSession& session = Session();
  EXPECT_TRUE(session.SetPlayerFlags(kEnemyPlayer, 4));
  EXPECT_EQ(enemy->battleFlags, 4);
  EXPECT_TRUE(session.SetPlayerStatus(kEnemyPlayer, 2));
  EXPECT_EQ(enemy->status, 2);
  for (const int64_t id : {int64_t{0}, int64_t{4242}}) {
    EXPECT_FALSE(session.SetPlayerFlags(id, 4)) << id;
    EXPECT_FALSE(session.SetPlayerStatus(id, 2)) << id;
  }
}

// Checkpoint ground gives a highlight without a bubble, and an own unit in the band gets both. An
// enemy in the band gets neither, and cells off the map are accepted and give nothing, even as far
// out as (300, 300).
TEST_F(BattleSessionTurnPackets, TheDangerousZoneHintTable) {
  struct Case {
    const char* what;
    int64_t unit;
    CellPoint cell;
    int32_t bleeding;
    bool allowed;
    int32_t highlight;  // -1 none, 0 the unit's, 1 the damaged cell
    bool bubble;
  };
  const Case cases[] = {
      {"checkpoint ground", 7703, {1, 1}, 0, false, 0, false},
      {"own unit in the band", 7702, {0, 5}, 0, false, 1, true},
      {"own unit inside", 7701, {5, 5}, 0, false, -1, false},
      {"enemy in the band", 8801, {19, 10}, 0, false, -1, false},
      {"enemy off the map", 8802, {-1, -1}, 0, false, -1, false},
      {"own unit far off the map", 7701, {300, 300}, 0, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleSession& session = Session();
    session.dangerZoneDepth = 2;
    const IntrusivePtr<GameUnit> unit = UnitOf(c.unit);
    // The unit is moved first because the hint is worked out from the cell it stands on at the
    // time of the call.
    unit->MoveTo(c.cell, -1);
    session.ShowDangerousZoneHint(unit, false);
    const VisualUnit* visual = VisualOf(c.unit);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetHighlightNode() != nullptr, c.highlight != -1);
    EXPECT_EQ(visual->GetHintBubble() != nullptr, c.bubble);
  }
}

TEST_F(BattleSessionTurnPackets, TheDangerBubble) {
  BattleSession& session = Session();
  session.dangerZoneDepth = 2;
  const IntrusivePtr<GameUnit> unit = UnitOf(7702);
  session.ShowDangerousZoneHint(unit, false);
  const IntrusivePtr<SceneNode> first = VisualOf(7702)->GetHintBubble();
  ASSERT_TRUE(first);
  // The bubble hangs under the unit's visual root, so its position is relative to the unit and it
  // moves along with it.
  EXPECT_EQ(*first->GetPosition(), Vector3f(0.0f, -80.0f, -20.0f));
  EXPECT_EQ(first->GetLayer(), 7);
  EXPECT_EQ(first->GetParent(), IntrusivePtr<HierarchyNode>(VisualOf(7702)->GetRoot().get()));

  // Made once unless forced.
  session.ShowDangerousZoneHint(unit, false);
  EXPECT_EQ(VisualOf(7702)->GetHintBubble(), first);
  // Forcing builds a new bubble even though the state is the same. The old one must be expired, or
  // two would show over one unit.
  session.ShowDangerousZoneHint(unit, true);
  const IntrusivePtr<SceneNode> second = VisualOf(7702)->GetHintBubble();
  EXPECT_NE(second, first);
  EXPECT_EQ(first->GetDeathTime(), 1);

  // Leaving the band drops it; an enemy's state is its own.
  unit->MoveTo(CellPoint(5, 6), -1);
  session.ShowDangerousZoneHint(unit, false);
  EXPECT_FALSE(VisualOf(7702)->GetHintBubble());
  EXPECT_EQ(second->GetDeathTime(), 1);

  // Passing no unit is allowed and has to return without touching one.
  session.ShowDangerousZoneHint(nullptr, true);
}

// The turn change itself goes through the units with the new depth, so no separate hint call is
// needed. Each unit is checked for the rule it was placed for.
TEST_F(BattleSessionTurnPackets, TheTurnShowsTheBandUnderEveryLiveUnit) {
  BattleSession& session = Session();
  session.OnTurnChanged(kEnemyPlayer, 30000, 2);
  EXPECT_TRUE(VisualOf(7702)->GetHintBubble());
  EXPECT_TRUE(VisualOf(7702)->GetHighlightNode());
  EXPECT_TRUE(VisualOf(7703)->GetHighlightNode());
  EXPECT_FALSE(VisualOf(7701)->GetHighlightNode());
  EXPECT_FALSE(VisualOf(8801)->GetHintBubble());
}

TEST_F(BattleSessionTurnPackets, TheMarkFollowsThePlayer) {
  BattleSession& session = Session();
  // Looks the mark up without creating one, and gives null if the player has none.
  const auto markOf = [&session](int64_t player) -> IntrusivePtr<VisualMark> {
    const auto found = session.markManager->GetMarks().find(player);
    return found != session.markManager->GetMarks().end() ? found->second : nullptr;
  };
  // The cell is written to the player first, because UpdatePlayerMark reads it from there.
  enemy->mapMark = CellPoint(4, 4);
  session.UpdatePlayerMark(enemy);
  const IntrusivePtr<VisualMark> mark = markOf(kEnemyPlayer);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->GetCell(), CellPoint(4, 4));
  EXPECT_EQ(session.markManager->FindShownMarkAt(CellPoint(4, 4)), mark);
  // The player's next mark moves the same one.
  enemy->mapMark = CellPoint(7, 2);
  session.UpdatePlayerMark(enemy);
  // A player has one mark object, which is moved. The old cell must then find nothing, or a stale
  // mark could still be picked there.
  EXPECT_EQ(markOf(kEnemyPlayer), mark);
  EXPECT_EQ(mark->GetCell(), CellPoint(7, 2));
  EXPECT_FALSE(session.markManager->FindShownMarkAt(CellPoint(4, 4)));
  session.UpdatePlayerMark(nullptr);
  EXPECT_EQ(session.markManager->GetMarks().size(), 1u);
  // Without a mark manager the mark stays where it was.
  const IntrusivePtr<MarkManager> marks = session.markManager;
  session.markManager = nullptr;
  enemy->mapMark = CellPoint(1, 1);
  session.UpdatePlayerMark(enemy);
  EXPECT_EQ(mark->GetCell(), CellPoint(7, 2));
  session.markManager = marks;
}

TEST_F(BattleSessionTurnPackets, TheTurnChangeClosesAQuestionLeftOpen) {
  UseSamplePopupLayouts();
  BattleSession& session = Session();
  // The question is opened during the own turn, so the turn change takes away the very turn it
  // asks about.
  ASSERT_EQ(session.turnPlayerId, kOwnPlayer);
  ShowQuestionPopup(u"End the turn?", "GameScreen", nullptr);
  ASSERT_TRUE(GUIManager::Instance().IsPopupOnTop());
  EXPECT_TRUE(session.OnTurnChanged(kEnemyPlayer, 30000, 0));
  EXPECT_FALSE(GUIManager::Instance().FindTopPopup());
  EXPECT_EQ(GUIManager::Instance().GetTopScreen(), session.gameScreen);
}

// The subtraction of 5000 must not wrap round. From INT32_MIN + 4999 it would pass the limit by
// one and is held at INT32_MIN, while INT32_MIN + 5000 reaches the limit exactly. The time may go
// below zero: 0 becomes -5000.
TEST_F(BattleSessionTurnPackets, TheLastTeamPenaltyStopsAtTheLowestTime) {
  struct Case {
    int32_t before;
    int32_t after;
  };
  const Case cases[] = {{INT32_MIN + 4999, INT32_MIN},
                        {INT32_MIN, INT32_MIN},
                        {INT32_MIN + 5000, INT32_MIN},
                        {INT32_MAX, INT32_MAX - 5000},
                        {0, -5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Each case needs the enemy back in the battle, as the quit below removes that player and a
    // second quit would do nothing.
    DrawBattle(std::vector<std::string>(20, std::string(20, '.')), {});
    own->timeLeft = c.before;
    EXPECT_TRUE(Session().OnPlayerQuit(kEnemyPlayer));
    EXPECT_EQ(own->timeLeft, c.after);
  }
}

}  // namespace
}  // namespace qlx::test::battle_session_turn_packets_test
