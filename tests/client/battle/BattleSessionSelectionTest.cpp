/*
 * Checks how the session picks its active unit, by id through SelectUnit and in turn through
 * SelectNextUnit. Tables of cases redraw the same small battle, put the session into a known
 * state, make the call and compare the selected id, the visible selectors and the state tied to a
 * selection: action mode, paid weapon switch, route finder and scroll target. Further cases cover
 * a unit without a figure, the tutorial's first step, a side without points or units, and a
 * session after Reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameUnit.h"
#include "game/battle/RouteManager.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/XmlText.h"

namespace qlx::test::battle_session_selection_test {
namespace {

// Own units 7701 (3 points), 7702 (none left) and 7703 (2 points) on a 10 x 10 map, the enemy's 8801; 7702
// has no figure when the case asks for it.
class BattleSessionSelectionTest : public BattleFixture {
 protected:
  // The two numbers after the cell add up to the unit's points: 1 + 2 for 7701, 0 + 0 for 7702 and
  // 2 + 0 for 7703. Tables call this again for each row, so that no row inherits the selection of
  // the one before.
  void Draw(bool secondHasFigure = true) {
    DrawBattle(Rows(), {{7701, kOwnPlayer, CellPoint(2, 3), 1, 2},
                        {7702, kOwnPlayer, CellPoint(4, 4), 0, 0, 100, secondHasFigure},
                        {7703, kOwnPlayer, CellPoint(6, 5), 2, 0},
                        {8801, kEnemyPlayer, CellPoint(8, 8)}});
  }
  static std::vector<std::string> Rows() { return std::vector<std::string>(10, std::string(10, '.')); }
  // The ids of the own units whose selector shows.
  static std::vector<int64_t> Selected() {
    std::vector<int64_t> ids;
    // The enemy's 8801 is not looked at. A unit without a figure has no visual and counts as not
    // shown.
    for (const int64_t id : {7701, 7702, 7703}) {
      const VisualUnit* visual = VisualOf(id);
      if (visual != nullptr && visual->GetSelectorNode()) ids.push_back(id);
    }
    return ids;
  }
};

using BattleSessionSelection = BattleSessionSelectionTest;

TEST_F(BattleSessionSelection, SelectUnitTable) {
  // One call of SelectUnit: the state before it, its arguments and what must be left after it. The
  // last field tells whether this very call built a route finder.
  struct Case {
    const char* what;
    int64_t before;  // selected first (0: none)
    int64_t id;
    bool centre;
    bool ownTurn;
    bool result;
    int64_t selectedAfter;
    std::vector<int64_t> selectors;
    bool switchPaidAfter;
    bool centred;
    bool finderBuilt;
  };
  // A refused enemy or unknown id leaves even the old selector in place, and asking for the centre
  // does not scroll. Id 0 also returns false, yet it clears the selection and the paid switch.
  const std::vector<Case> cases = {
      {"id 0 deselects", 7701, 0, false, true, false, 0, {}, false, false, false},
      {"an enemy id changes nothing", 7701, 8801, true, true, false, 7701, {7701}, true, false, false},
      {"an unknown id changes nothing", 7701, 4242, true, true, false, 7701, {7701}, true, false, false},
      {"the same unit again keeps the paid switch",
       7701,
       7701,
       false,
       true,
       true,
       7701,
       {7701},
       true,
       false,
       true},
      {"another unit clears the paid switch",
       7701,
       7703,
       false,
       true,
       true,
       7703,
       {7703},
       false,
       false,
       true},
      {"with centre the view scrolls to it", 7701, 7703, true, true, true, 7703, {7703}, false, true, true},
      {"not the own turn: no route finder",
       7701,
       7703,
       false,
       false,
       true,
       7703,
       {7703},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw();
    BattleSession& session = Session();
    // The first selection comes before the state below is set, because a selection resets the mode
    // and may build a finder. Done later, it would wipe the values the row starts from.
    ASSERT_TRUE(session.SelectUnit(c.before, false));
    session.weaponSwitchPaid = true;
    session.actionMode = 4;
    // Emptied so that a finder found after the call can only come from it.
    session.routeFinder = nullptr;
    session.turnPlayerId = c.ownTurn ? kOwnPlayer : kEnemyPlayer;
    // The view is put at the origin, so a scroll target other than zero means that the call has
    // moved it.
    qlx::BattleMapView::Instance().CenterOnCell(Vector2f(0.0f, 0.0f), false);
    EXPECT_EQ(session.SelectUnit(c.id, c.centre), c.result);
    EXPECT_EQ(session.selectedUnitId, c.selectedAfter);
    EXPECT_EQ(Selected(), c.selectors);
    EXPECT_EQ(session.weaponSwitchPaid, c.switchPaidAfter);
    EXPECT_EQ(session.routeFinder != nullptr, c.finderBuilt);
    // A refused id and id 0 leave the mode; a selection resets it.
    EXPECT_EQ(session.actionMode, c.result ? 0 : 4);
    // Cell (6, 5) of a 10 x 10 map lies at (60, -15) in map space; the view aims at its negation.
    const Vector2f target = qlx::BattleMapView::Instance().GetScrollTarget();
    EXPECT_EQ(target, c.centred ? Vector2f(-60.0f, 15.0f) : Vector2f(0.0f, 0.0f));
  }
}

TEST_F(BattleSessionSelection, AnOwnUnitWithoutAFigureIsNotSelected) {
  Draw(false);
  BattleSession& session = Session();
  EXPECT_FALSE(session.SelectUnit(7702, true));
  // The id is taken, yet nothing shows it.
  EXPECT_EQ(session.selectedUnitId, 7702);
  EXPECT_EQ(Selected(), std::vector<int64_t>{});
}

// The gate needs all three at once: the script named tutorial1, step 0 and no spectator. Each
// later row changes one of them and the selection goes through.
TEST_F(BattleSessionSelection, TheTutorialGateRefusesTheFirstStepUnlessSpectating) {
  struct Case {
    const char* what;
    const char* script;
    int32_t step;
    bool spectator;
    bool result;
  };
  const Case cases[] = {
      {"tutorial, step 0", "tutorial1", 0, false, false},
      {"tutorial, step 0, spectator", "tutorial1", 0, true, true},
      {"tutorial, step 1", "tutorial1", 1, false, true},
      {"another script, step 0", "tutorial2", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw();
    BattleSession& session = Session();
    const IntrusivePtr<XMLElement> element =
        RootOfText(std::string("<script><name>") + c.script + "</name></script>");
    ASSERT_TRUE(element);
    session.script = MakeIntrusive<GameScript>(element.get());
    session.tutorialStep = c.step;
    session.isSpectator = c.spectator;
    EXPECT_EQ(session.SelectUnit(7701, false), c.result);
    // The gate refuses before the id is stored, so the selection stays at 0.
    EXPECT_EQ(session.selectedUnitId, c.result ? 7701 : 0);
  }
}

// Each row makes its calls in a row without a redraw, so every call starts from the unit the one
// before it has chosen. This shows the wrap from 7703 back to 7701.
TEST_F(BattleSessionSelection, SelectNextUnitTable) {
  struct Case {
    const char* what;
    int64_t selected;
    bool includeSpent;
    bool stay;
    std::vector<int64_t> sequence;  // selected after each call
  };
  // 7702 is the unit without points. With it selected and spent units left out, the search starts
  // over at 7701 and does not go on to 7703.
  const std::vector<Case> cases = {
      {"every unit in turn", 7701, true, false, {7702, 7703, 7701, 7702}},
      {"units without points are skipped", 7701, false, false, {7703, 7701, 7703}},
      {"stay keeps the selected unit", 7702, true, true, {7702, 7702}},
      {"nothing selected: the first candidate", 0, false, false, {7701}},
      {"a spent unit selected: the first candidate", 7702, false, false, {7701}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw();
    BattleSession& session = Session();
    // The result is not checked, as the row with id 0 gets false here by design.
    session.SelectUnit(c.selected, false);
    for (const int64_t expected : c.sequence) {
      EXPECT_TRUE(session.SelectNextUnit(c.includeSpent, c.stay));
      EXPECT_EQ(session.selectedUnitId, expected);
    }
  }
}

// When no own unit has points left, the call still succeeds and falls back to the first own unit,
// here from 7702 to 7701. With enemy units alone it fails and nothing is selected.
TEST_F(BattleSessionSelection, WithoutCandidatesTheFirstOwnUnitAndWithoutUnitsNothing) {
  DrawBattle(Rows(), {{7701, kOwnPlayer, CellPoint(2, 3), 0, 0}, {7702, kOwnPlayer, CellPoint(4, 4), 0, 0}});
  BattleSession& session = Session();
  ASSERT_TRUE(session.SelectUnit(7702, false));
  EXPECT_TRUE(session.SelectNextUnit(false, false));
  EXPECT_EQ(session.selectedUnitId, 7701);

  DrawBattle(Rows(), {{8801, kEnemyPlayer, CellPoint(8, 8)}});
  EXPECT_FALSE(Session().SelectNextUnit(true, false));
  EXPECT_EQ(Session().selectedUnitId, 0);
}

TEST_F(BattleSessionSelection, NoUnitManagerOrPlayerIsSafe) {
  BattleSession& session = Session();
  // Reset leaves no battle to search, so the three calls must return false instead of reaching for
  // units.
  session.Reset();
  EXPECT_FALSE(session.SelectUnit(7701, true));
  EXPECT_FALSE(session.SelectUnit(0, true));
  EXPECT_FALSE(session.SelectNextUnit(true, false));
}

}  // namespace
}  // namespace qlx::test::battle_session_selection_test
