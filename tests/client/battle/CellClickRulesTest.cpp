/*
 * Runs the rules for clicks on the battle map on made-up facts, with no map or units behind them.
 * OwnTurnClick builds a click that starts a move, a case changes a few of its facts,
 * DecideCellClick gives the outcome, and Describe turns that into one line which is compared
 * whole. An effect too many therefore fails a case just as a missing one does. Neighbouring cases
 * often differ in a single fact, which shows the order of the rules. The last tests call the
 * helpers for reach, bag delay, adjacency and the acting unit directly.
 */
#include "client/battle/CellClickRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qlx::test {
namespace {

constexpr int64_t kActor = 7701;
constexpr int64_t kOther = 7702;
constexpr int64_t kEnemy = 8801;

// Own unit 7701 at (4, 4) with 4 common points selected on the own turn, a left click on (6, 4).
CellClickFacts OwnTurnClick() {
  // Fields not set here keep their defaults, on which the cases rely: a left click, no lock, no
  // mode, no item in hand, nothing on the cell, the weapon out of range.
  CellClickFacts facts;
  facts.cell = CellPoint(6, 4);
  facts.selectedUnitId = kActor;
  facts.ownTurn = true;
  facts.candidate = {true, kActor, 0, CellPoint(4, 4), 4, false};
  facts.routeFinderExists = true;
  facts.routePreviewValid = true;
  facts.cellValid = true;
  return facts;
}

// Relation is 0 for an own unit, 1 for an allied one and 2 for an enemy; the id does not decide
// it, and kOther also serves as an ally. The unit is present and has 4 common points.
ClickUnitFacts ClickUnit(int64_t id, int32_t relation, CellPoint cell, bool hurt = false) {
  return {true, id, relation, cell, 4, hurt};
}

// One outcome written as text: the request with its values, then every other effect.
std::string Describe(const CellClickOutcome& o) {
  // Indexed by the value of ClickRequest, so the order must follow the enum; a request added at
  // its end without a name here would read past the array.
  static const char* const kRequests[] = {"none",  "mapmark", "satellite", "teleport", "vampirism",
                                          "shoot", "optic",   "useitem",   "open",     "cellaction"};
  std::string text = kRequests[static_cast<int>(o.request)];
  if (o.request != ClickRequest::kNone) {
    text += "(" + std::to_string(o.actorId) + "," + std::to_string(o.targetId) + "," +
            std::to_string(o.requestCell.x) + "," + std::to_string(o.requestCell.y) + ")";
  }
  if (o.clearRoutePreview) text += " preview-off";
  if (o.dropFollower) text += " drop";
  if (o.rebuildRouteFinder) text += " rebuild";
  if (o.resetMode) text += " reset";
  // The flag decides, not the id: select:0 is a real effect, the deselection.
  if (o.selectChanged) text += " select:" + std::to_string(o.selectUnitId);
  if (o.text == ClickFloatingText::kChestFail) text += " chest_fail";
  if (o.text == ClickFloatingText::kActionFail) text += " action_fail";
  if (o.text != ClickFloatingText::kNone) {
    text += "@" + std::to_string(o.textCell.x) + "," + std::to_string(o.textCell.y);
  }
  if (o.inventoryUnitId != 0) text += " inventory:" + std::to_string(o.inventoryUnitId);
  if (o.startMove) text += " move";
  if (o.petWalks) text += " pet";
  return text;
}

TEST(CellClickRules, OneTableOfClicks) {
  struct Case {
    const char* name;
    std::function<void(CellClickFacts&)> setUp;
    std::string expected;
  };
  const Case cases[] = {
      {"plain left click on a free cell moves", [](CellClickFacts&) {}, "none move"},
      {"left click under the input lock", [](CellClickFacts& f) { f.inputLocked = true; }, "none"},
      {"right click under the input lock cancels the walk",
       [](CellClickFacts& f) {
         // The lock swallows a left click but lets the right one cancel a running walk.
         f.inputLocked = true;
         f.leftClick = false;
         f.followerRuns = true;
       },
       "none preview-off drop rebuild reset"},
      {"the follower's call under the input lock",
       [](CellClickFacts& f) {
         // The follower's own calls pass the lock, or a locked input would stop the walk it is
         // making.
         f.inputLocked = true;
         f.fromRoute = true;
       },
       "none move"},
      {"a popup on top", [](CellClickFacts& f) { f.otherScreenOnTop = true; }, "none"},
      {"map mark, left", [](CellClickFacts& f) { f.actionMode = 5; }, "mapmark(0,0,6,4) reset pet"},
      {"map mark, right",
       [](CellClickFacts& f) {
         f.actionMode = 5;
         f.leftClick = false;
       },
       "none reset"},
      {"satellite level 1",
       [](CellClickFacts& f) {
         f.actionMode = 8;
         f.satelliteLevel = 1;
       },
       "satellite(0,0,6,4) reset"},
      {"satellite level 0 ends, mode kept", [](CellClickFacts& f) { f.actionMode = 8; }, "none"},
      {"satellite on a foreign turn is an ordinary click",
       [](CellClickFacts& f) {
         f.actionMode = 8;
         f.satelliteLevel = 1;
         // Off the own turn the mode is passed over, not refused: the click goes on to the
         // ordinary rules and starts a move.
         f.ownTurn = false;
       },
       "none move"},
      {"teleport level 2, 7 common points, 3.6 away: too far",
       [](CellClickFacts& f) {
         f.actionMode = 6;
         f.teleportLevel = 2;
         f.candidate.commonPoints = 7;
         f.candidate.cell = CellPoint(0, 0);
         // √(3² + 2²) is about 3.61, just over the 3.5 that level 2 reaches. The refusal leaves
         // the mode on, so another target can still be clicked.
         f.cell = CellPoint(3, 2);
         f.target = ClickUnit(kOther, 0, CellPoint(3, 2));
       },
       "none"},
      {"teleport level 2, 7 common points, 3.16 away",
       [](CellClickFacts& f) {
         f.actionMode = 6;
         f.teleportLevel = 2;
         f.candidate.commonPoints = 7;
         f.candidate.cell = CellPoint(0, 0);
         // √10 is about 3.16, within 3.5. The request names the partner by id and leaves the cell
         // at 0,0.
         f.cell = CellPoint(3, 1);
         f.target = ClickUnit(kOther, 0, CellPoint(3, 1));
       },
       "teleport(7701,7702,0,0) reset"},
      {"teleport level 2, 5 common points",
       [](CellClickFacts& f) {
         f.actionMode = 6;
         f.teleportLevel = 2;
         // The distance is fine here; 5 points are one short of the 6 a teleport needs.
         f.candidate.commonPoints = 5;
         f.candidate.cell = CellPoint(0, 0);
         f.cell = CellPoint(3, 1);
         f.target = ClickUnit(kOther, 0, CellPoint(3, 1));
       },
       "none"},
      {"vampirism at a diagonal, one hurt",
       [](CellClickFacts& f) {
         f.actionMode = 7;
         f.vampirismLevel = 1;
         // A diagonal neighbour is √2 away, which vampirism still reaches; two cells straight, as
         // in the next case, is too far.
         f.cell = CellPoint(5, 5);
         f.target = ClickUnit(kOther, 0, CellPoint(5, 5), true);
       },
       "vampirism(7701,7702,0,0) reset"},
      {"vampirism at distance 2",
       [](CellClickFacts& f) {
         f.actionMode = 7;
         f.vampirismLevel = 1;
         f.target = ClickUnit(kOther, 0, CellPoint(6, 4), true);
       },
       "none"},
      {"vampirism with an enemy target is an ordinary click",
       [](CellClickFacts& f) {
         f.actionMode = 7;
         f.vampirismLevel = 1;
         // An enemy under the click takes it out of the mode's rule altogether, whereas an own
         // unit out of reach ends the click with nothing.
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4), true);
       },
       "none move"},
      {"right click with a follower",
       [](CellClickFacts& f) {
         f.leftClick = false;
         // With a walk under way the right click ends only the walk; the selection goes in a click
         // without a follower, as the next case shows.
         f.followerRuns = true;
       },
       "none preview-off drop rebuild reset"},
      {"right click without a follower deselects", [](CellClickFacts& f) { f.leftClick = false; },
       "none preview-off reset select:0"},
      {"nobody selected, empty cell",
       [](CellClickFacts& f) {
         f.selectedUnitId = 0;
         f.candidate = {};
       },
       "none"},
      {"another own unit without Ctrl is selected",
       [](CellClickFacts& f) { f.target = ClickUnit(kOther, 0, CellPoint(6, 4)); }, "none select:7702"},
      {"another own unit with Ctrl, not adjacent: its inventory",
       [](CellClickFacts& f) {
         f.ctrl = true;
         f.target = ClickUnit(kOther, 0, CellPoint(6, 4));
       },
       "none inventory:7702"},
      {"another own unit with Ctrl, adjacent: preview refused, nothing",
       [](CellClickFacts& f) {
         f.ctrl = true;
         // Ctrl does not open the inventory of a neighbour; the click falls through to the move,
         // which the refused preview stops.
         f.cell = CellPoint(5, 4);
         f.target = ClickUnit(kOther, 0, CellPoint(5, 4));
         f.routePreviewValid = false;
       },
       "none"},
      {"the own cell: inventory",
       [](CellClickFacts& f) {
         f.cell = CellPoint(4, 4);
         f.target = ClickUnit(kActor, 0, CellPoint(4, 4));
       },
       "none inventory:7701"},
      {"the own cell with a bag: open it",
       [](CellClickFacts& f) {
         f.cell = CellPoint(4, 4);
         f.target = ClickUnit(kActor, 0, CellPoint(4, 4));
         f.containerOnCell = true;
         f.containerIsBag = true;
         f.containerId = 9100;
       },
       "open(7701,9100,4,4) drop"},
      {"medikit on a neighbour",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kMedikit;
         f.cell = CellPoint(5, 5);
         f.target = ClickUnit(kOther, 0, CellPoint(5, 5));
         f.medikitItemId = 5500;
       },
       "useitem(7701,7702,5,5) reset"},
      {"medikit at distance 2",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kMedikit;
         f.target = ClickUnit(kOther, 0, CellPoint(6, 4));
         f.medikitItemId = 5500;
       },
       "none"},
      {"medikit on an enemy neighbour",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kMedikit;
         f.cell = CellPoint(5, 4);
         f.target = ClickUnit(kEnemy, 2, CellPoint(5, 4));
         f.medikitItemId = 5500;
       },
       "none"},
      {"medikit not in the container",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kMedikit;
         f.cell = CellPoint(5, 4);
         // No medikitItemId is set, so there is nothing to use and the mode ends, while a wrong
         // target above leaves it on.
         f.target = ClickUnit(kOther, 0, CellPoint(5, 4));
       },
       "none reset"},
      {"optic revealing nothing", [](CellClickFacts& f) { f.itemKind = ClickItemKind::kOptic; }, "none"},
      {"optic revealing something",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kOptic;
         f.opticRevealsCells = true;
       },
       "optic(7701,0,6,4) reset"},
      {"optic while busy: an ordinary move is refused too",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kOptic;
         f.opticRevealsCells = true;
         f.busy = true;
       },
       "none"},
      {"weapon on an enemy trap",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.foreignTrapsOnCell = true;
         f.weaponInRange = true;
         // The cost equals the actor's 4 common points, which is enough; 5 is refused further
         // down.
         f.weaponUseCost = 4;
       },
       "shoot(7701,0,6,4) reset"},
      {"weapon on an empty cell moves",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         // In range, but with nothing to shoot at on the cell, so an armed unit can still walk.
         f.weaponInRange = true;
       },
       "none move"},
      {"weapon on an enemy out of range",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         // An enemy on the cell makes the click a shot even when the shot is not possible: it is
         // refused and the mode ends, and the unit does not walk towards the enemy instead.
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
       },
       "none reset"},
      {"weapon on an enemy with too few points",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
         f.weaponInRange = true;
         f.weaponUseCost = 5;
       },
       "none reset"},
      {"weapon on an enemy without ammunition",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
         f.weaponInRange = true;
         // ammoCount stays 0, short of the 1 a shot takes. The cases that leave ammoPerShot alone
         // need no ammunition.
         f.ammoPerShot = 1;
       },
       "none reset"},
      {"weapon on an enemy with ammunition",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
         f.weaponInRange = true;
         f.ammoPerShot = 1;
         f.ammoCount = 30;
       },
       "shoot(7701,0,6,4) reset"},
      {"weapon on a cell off the map",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
         f.weaponInRange = true;
         f.cellValid = false;
       },
       "none reset"},
      {"Ctrl shot at an own unit with moderator rights",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.ctrl = true;
         f.moderatorRights = true;
         f.weaponInRange = true;
         f.target = ClickUnit(kOther, 0, CellPoint(6, 4));
       },
       "shoot(7701,0,6,4) reset"},
      {"Ctrl at an own unit without rights: inventory",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.ctrl = true;
         f.weaponInRange = true;
         f.target = ClickUnit(kOther, 0, CellPoint(6, 4));
       },
       "none inventory:7702"},
      {"Ctrl at an adjacent allied unit without rights: a move",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.ctrl = true;
         f.weaponInRange = true;
         // Adjacent, so Ctrl opens no inventory, and without the rights there is no shot: only the
         // move is left.
         f.cell = CellPoint(5, 4);
         f.target = ClickUnit(kOther, 1, CellPoint(5, 4));
       },
       "none move"},
      {"a shot while busy goes on and does not move",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.target = ClickUnit(kEnemy, 2, CellPoint(6, 4));
         f.weaponInRange = true;
         // Busy differs from a refused shot: the mode stays on, with no reset.
         f.busy = true;
       },
       "none"},
      {"the weapon of a foreign turn is no weapon click",
       [](CellClickFacts& f) {
         f.itemKind = ClickItemKind::kWeapon;
         f.ownTurn = false;
         f.foreignTrapsOnCell = true;
         f.weaponInRange = true;
       },
       "none move"},
      {"locked chest without the key",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 5);
         f.containerOnCell = true;
         f.containerId = 9001;
         f.containerLockedWithoutKey = true;
       },
       "none chest_fail@5,5"},
      {"chest with the key",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 5);
         f.containerOnCell = true;
         f.containerId = 9001;
       },
       "open(7701,9001,5,5) drop"},
      {"chest without common points walks",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 5);
         f.containerOnCell = true;
         f.containerId = 9001;
         // With 0 points the chest is not opened and the click counts as an ordinary move.
         f.candidate.commonPoints = 0;
       },
       "none move"},
      {"a bag elsewhere walks",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 5);
         f.containerOnCell = true;
         // A bag opens only from its own cell, unlike a chest, which opens from a neighbouring
         // one.
         f.containerIsBag = true;
         f.containerId = 9100;
       },
       "none move"},
      {"adjacent door",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 4);
         f.doorCoversCell = true;
         f.doorCell = CellPoint(5, 4);
         f.doorInteractive = true;
       },
       "cellaction(7701,0,5,4) drop"},
      {"door reached through its other cell",
       [](CellClickFacts& f) {
         f.cell = CellPoint(6, 4);
         f.doorCoversCell = true;
         // Adjacency is measured to the door's own cell: the clicked (6, 4) is two cells from the
         // actor, but (5, 4) is next to it, and the request carries (5, 4).
         f.doorCell = CellPoint(5, 4);
         f.doorInteractive = true;
       },
       "cellaction(7701,0,5,4) drop"},
      {"occupied door",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 4);
         f.doorCoversCell = true;
         f.doorCell = CellPoint(5, 4);
         f.doorInteractive = true;
         // A door in reach that cannot be worked gives a text on its cell, and no move in its
         // place.
         f.doorCellOccupied = true;
       },
       "none action_fail@5,4"},
      {"door that cannot be operated",
       [](CellClickFacts& f) {
         f.cell = CellPoint(5, 4);
         f.doorCoversCell = true;
         f.doorCell = CellPoint(5, 4);
       },
       "none action_fail@5,4"},
      {"distant chest: the walk starts (the act is the battle's)",
       [](CellClickFacts& f) {
         // (9, 9) is out of reach, so the rules only start the walk and leave the container's id
         // out of the outcome.
         f.cell = CellPoint(9, 9);
         f.containerOnCell = true;
         f.containerId = 9001;
       },
       "none move"},
      {"during the hold after a text: no move", [](CellClickFacts& f) { f.busy = true; }, "none"},
      {"refused preview: no move", [](CellClickFacts& f) { f.routePreviewValid = false; }, "none"},
      {"no route finder: no move", [](CellClickFacts& f) { f.routeFinderExists = false; }, "none"},
      {"an allied actor neither opens nor moves",
       [](CellClickFacts& f) {
         f.candidate.relation = 1;
         f.cell = CellPoint(5, 5);
         f.containerOnCell = true;
         f.containerId = 9001;
       },
       "none"},
      {"the follower's final call shoots at its own cell",
       [](CellClickFacts& f) {
         f.fromRoute = true;
         // A shot is not tied to a neighbouring cell: this one is four cells from the actor, and
         // weaponInRange stands for the distance check.
         f.cell = CellPoint(8, 4);
         f.itemKind = ClickItemKind::kWeapon;
         f.destructibleOnCell = true;
         f.weaponInRange = true;
       },
       "shoot(7701,0,8,4) reset"},
  };
  for (const Case& c : cases) {
    CellClickFacts facts = OwnTurnClick();
    c.setUp(facts);
    EXPECT_EQ(Describe(DecideCellClick(facts)), c.expected) << c.name;
  }
}

// Teleport reaches level + 1.5 cells, the limit included, from level 1 and with at least 6 points:
// level 2 reaches 3.5 but not 3.6. The limits used (2.5, 3.5 and 6.5) are exact as floats, so the
// comparison at the edge does not depend on rounding.
TEST(CellClickRules, ClanBonusReach) {
  struct Case {
    int32_t level;
    float distance;
    int32_t points;
    bool teleport;
  };
  const Case cases[] = {
      {2, 3.5f, 7, true},  {2, 3.5f, 5, false}, {2, 3.6f, 7, false}, {0, 1.0f, 9, false},
      {1, 2.5f, 6, true},  {1, 2.6f, 6, false}, {5, 6.0f, 6, true},  {5, 6.5f, 7, true},
      {5, 7.0f, 7, false}, {5, 7.0f, 6, false}, {1, 1.0f, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TeleportReaches(c.level, c.distance, c.points), c.teleport)
        << c.level << " " << c.distance << " " << c.points;
  }
  EXPECT_TRUE(VampirismReaches(1, 1.4142f, true));
  EXPECT_FALSE(VampirismReaches(1, 1.4142f, false));
  EXPECT_FALSE(VampirismReaches(0, 1.0f, true));
  // Unlike teleport, the reach does not grow by a cell per level: level 3 still stops short of
  // 2.0.
  EXPECT_TRUE(VampirismReaches(3, 1.6f, true));
  EXPECT_FALSE(VampirismReaches(3, 2.0f, true));
}

// The bag of a dead unit waits until 5000 ms after the leave time: 8000 + 5000 − 10000 = 3000. A
// moment already past gives 0 and not a negative delay, as does a unit that did not die.
TEST(CellClickRules, BagDelay) {
  struct Case {
    int64_t leaveTime;
    bool died;
    int64_t now;
    int64_t delay;
  };
  const Case cases[] = {
      {8000, true, 10000, 3000}, {8000, false, 10000, 0},    {0, true, 10000, 0},
      {5000, true, 10000, 0},    {10000, true, 10000, 5000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BagDropDelay(c.leaveTime, c.died, c.now), c.delay) << c.leaveTime << " " << c.died;
  }
}

TEST(CellClickRules, AdjacencyAndActor) {
  // The cell itself counts as adjacent, so a rule that needs a true neighbour has to rule it out
  // on its own.
  EXPECT_TRUE(IsAdjacentCell(CellPoint(4, 4), CellPoint(4, 4)));
  EXPECT_TRUE(IsAdjacentCell(CellPoint(4, 4), CellPoint(5, 3)));
  EXPECT_FALSE(IsAdjacentCell(CellPoint(4, 4), CellPoint(6, 4)));
  EXPECT_FALSE(IsAdjacentCell(CellPoint(-1, -1), CellPoint(1, 1)));
  CellClickFacts facts;
  facts.target = ClickUnit(kOther, 0, CellPoint(1, 1));
  EXPECT_EQ(SelectClickActor(facts).id, kOther);
  // Once a unit is selected the clicked one no longer stands in as the actor; the candidate was
  // left empty, so there is none.
  facts.selectedUnitId = kActor;
  EXPECT_FALSE(SelectClickActor(facts).present);
}

}  // namespace
}  // namespace qlx::test
