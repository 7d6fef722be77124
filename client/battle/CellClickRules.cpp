/*
 * Turns a snapshot of facts about one click into one outcome, without changing the battle itself.
 * DecideCellClick runs an ordered chain: input guards, the map mark, clan bonuses, the right
 * click, selection, item use, containers and doors, the inventory and last the walk. Most rules
 * return at once, so moving one changes which clicks the later ones see. The exception is a locked
 * container, whose refusal text travels on through the door and inventory rules. The helpers hold
 * no state, so equal facts give equal outcomes.
 */
#include "client/battle/CellClickRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qlx {

namespace {

constexpr int32_t kMapMarkMode = 5;
constexpr int32_t kTeleportMode = 6;
constexpr int32_t kVampirismMode = 7;
constexpr int32_t kSatelliteMode = 8;
constexpr int32_t kThrowMode = 3;
constexpr int32_t kOwnUnit = 0;
constexpr int32_t kEnemyUnit = 2;
// The battle value of the teleport bonus: the least common points it needs.
constexpr int32_t kTeleportBattleValue = 6;
// Level 1 reaches 2.5 cells, so a target two cells over and one up (2.24) is in reach, but one
// three cells away is not.
constexpr float kTeleportSlack = 1.5f;
constexpr float kVampirismReach = 1.6f;
constexpr float kMedikitReach = 1.5f;
// Fixed costs of opening a container and of a door's cell action.
constexpr int32_t kContainerCost = 1;
constexpr int32_t kDoorCost = 1;
constexpr int64_t kBagAfterDeathMs = 5000;

CellClickOutcome EndWithModeReset() {
  CellClickOutcome outcome;
  outcome.resetMode = true;
  return outcome;
}

// Builds a fresh outcome. Assigning it over an existing one drops every flag and text set before,
// so callers set resetMode or dropFollower after this call.
CellClickOutcome Request(ClickRequest request, int64_t actor, int64_t target, CellPoint cell) {
  CellClickOutcome outcome;
  outcome.request = request;
  outcome.actorId = actor;
  outcome.targetId = target;
  outcome.requestCell = cell;
  return outcome;
}

// Step 5: the clan bonuses of a left click on the own turn; nothing when the click goes on.
bool DecideClanBonus(const CellClickFacts& facts, CellClickOutcome& outcome) {
  if (!facts.leftClick || !facts.ownTurn) return false;
  // Satellite mode uses up the click even at level 0: the outcome is then empty and the mode stays
  // on.
  if (facts.actionMode == kSatelliteMode) {
    if (facts.satelliteLevel >= 1) {
      outcome = Request(ClickRequest::kSatellite, 0, 0, facts.cell);
      outcome.resetMode = true;
    }
    return true;
  }
  const ClickUnitFacts& from = facts.candidate;
  const ClickUnitFacts& to = facts.target;
  // Without two different own units this is no bonus click. False lets the ordinary rules run, so
  // in teleport mode a click on an empty cell can still start a walk.
  if (!from.present || !to.present || from.id == to.id || from.relation != kOwnUnit ||
      to.relation != kOwnUnit) {
    return false;
  }
  const float distance = CellDistance(from.cell, to.cell);
  if (facts.actionMode == kTeleportMode) {
    // Out of reach, the click still ends here, but with an empty outcome: the mode stays on and
    // another unit can be clicked.
    if (TeleportReaches(facts.teleportLevel, distance, from.commonPoints)) {
      outcome = Request(ClickRequest::kTeleport, from.id, to.id, CellPoint(0, 0));
      outcome.resetMode = true;
    }
    return true;
  }
  if (facts.actionMode == kVampirismMode) {
    if (VampirismReaches(facts.vampirismLevel, distance, from.hurt || to.hurt)) {
      outcome = Request(ClickRequest::kVampirism, from.id, to.id, CellPoint(0, 0));
      outcome.resetMode = true;
    }
    return true;
  }
  return false;
}

// The cell's own conditions come before the test for a unit, because traps and destructible
// objects make a shot on a cell where nobody stands.
bool IsShot(const CellClickFacts& facts) {
  if (facts.actionMode == kThrowMode || facts.foreignTrapsOnCell || facts.destructibleOnCell) return true;
  if (!facts.target.present) return false;
  return facts.target.relation == kEnemyUnit || (facts.ctrl && facts.moderatorRights);
}

// Decides only whether the shot is requested; the caller ends the click either way. A weapon with
// ammoPerShot 0 passes without ammunition.
bool ShotChecksPass(const CellClickFacts& facts, const ClickUnitFacts& actor) {
  return facts.weaponInRange && facts.weaponUseCost <= actor.commonPoints && facts.cellValid &&
         (facts.ammoPerShot == 0 || facts.ammoCount > 0);
}

}  // namespace

bool IsShotTarget(const CellClickFacts& facts) { return IsShot(facts); }

// Returns a reference into facts, so facts must outlive it. A selected unit that is out of play
// gives a candidate with present false; there is no fallback to the unit on the cell.
const ClickUnitFacts& SelectClickActor(const CellClickFacts& facts) {
  return facts.selectedUnitId != 0 ? facts.candidate : facts.target;
}

// Diagonals count, and so does the cell itself, so callers that need a true neighbour must also
// compare the cells.
bool IsAdjacentCell(CellPoint a, CellPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

float CellDistance(CellPoint a, CellPoint b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

bool TeleportReaches(int32_t level, float distance, int32_t commonPoints) {
  if (level < 1) return false;
  const float points = static_cast<float>(commonPoints);
  // The points cap the reach as well as paying the cost. Level 3 with 10 points reaches 4.5 cells,
  // and a distance of 4.2 costs max(4, 6) = 6. With 5 points even a neighbour is refused, since
  // the least cost is 6.
  if (distance > std::min(static_cast<float>(level) + kTeleportSlack, points)) return false;
  return std::max(static_cast<int32_t>(distance), kTeleportBattleValue) <= commonPoints;
}

bool VampirismReaches(int32_t level, float distance, bool eitherHurt) {
  return level >= 1 && distance <= kVampirismReach && eitherHurt;
}

int64_t BagDropDelay(int64_t leaveTime, bool died, int64_t now) {
  if (leaveTime <= 0 || !died) return 0;
  // A death at 10000 seen at 12000 leaves 3000 ms; at 16000 the difference is -1000 and counts as
  // 0.
  return std::max<int64_t>(0, leaveTime + kBagAfterDeathMs - now);
}

CellClickOutcome DecideCellClick(const CellClickFacts& facts) {
  CellClickOutcome outcome;
  // The lock holds back direct left clicks only. Right clicks and clicks from a route pass it, but
  // not the next check.
  if (facts.leftClick && !facts.fromRoute && facts.inputLocked) return outcome;
  if (facts.otherScreenOnTop) return outcome;
  // Stands before the turn and actor checks, so a mark needs neither. A right click here just
  // leaves the mode and keeps the selection.
  if (facts.actionMode == kMapMarkMode) {
    outcome.resetMode = true;
    if (facts.leftClick) {
      outcome.request = ClickRequest::kMapMark;
      outcome.requestCell = facts.cell;
      outcome.petWalks = true;
    }
    return outcome;
  }
  // True means the click is used up, even when the outcome is still empty.
  if (DecideClanBonus(facts, outcome)) return outcome;

  const ClickUnitFacts& actor = SelectClickActor(facts);
  if (!actor.present) return outcome;
  const ClickUnitFacts& target = facts.target;

  if (!facts.leftClick) {
    outcome.clearRoutePreview = true;
    outcome.resetMode = true;
    // A right click stops a running follower first and keeps the selection; the next one, with no
    // follower, deselects.
    if (facts.followerRuns) {
      outcome.dropFollower = true;
      outcome.rebuildRouteFinder = true;
    } else {
      outcome.selectChanged = true;
      outcome.selectUnitId = 0;
    }
    return outcome;
  }

  const bool ownActor = actor.relation == kOwnUnit;
  // Outside the own turn, or with a foreign actor, the item counts as none, which switches off all
  // the item rules below.
  const ClickItemKind kind = ownActor && facts.ownTurn ? facts.itemKind : ClickItemKind::kNone;
  const bool medikit = kind == ClickItemKind::kMedikit;
  // Medikit clicks skip selection, or own units could not be healed. The selected unit passes too,
  // so that a click on it can reach the container under it or its inventory.
  if (!facts.ctrl && !medikit && target.present && target.relation == kOwnUnit &&
      target.id != facts.selectedUnitId) {
    outcome.selectChanged = true;
    outcome.selectUnitId = target.id;
    return outcome;
  }
  // Allied units may be healed. A bad target ends the click without resetting the mode; a diagonal
  // neighbour at 1.41 is still inside the reach of 1.5.
  if (medikit && (!target.present || target.relation == kEnemyUnit ||
                  CellDistance(actor.cell, target.cell) >= kMedikitReach)) {
    return outcome;
  }
  if (kind == ClickItemKind::kOptic && !facts.opticRevealsCells) return outcome;

  // While busy, a shot click is not swallowed but falls through to the container, door and
  // inventory rules; the walk at the end has its own busy check.
  if (kind == ClickItemKind::kWeapon && IsShot(facts) && !facts.busy) {
    outcome = EndWithModeReset();
    // A failed check leaves the reset without a request, so the weapon mode ends although nothing
    // is fired.
    if (ShotChecksPass(facts, actor)) {
      outcome.request = ClickRequest::kShoot;
      outcome.actorId = facts.selectedUnitId;
      outcome.requestCell = facts.cell;
    }
    return outcome;
  }
  if (kind == ClickItemKind::kOptic && !facts.busy) {
    outcome = Request(ClickRequest::kUseOptic, facts.selectedUnitId, 0, facts.cell);
    outcome.resetMode = true;
    return outcome;
  }
  if (medikit && !facts.busy) {
    if (facts.medikitItemId != 0) {
      outcome = Request(ClickRequest::kUseItem, facts.selectedUnitId, target.id, facts.cell);
      outcome.targetId = target.id;
    }
    outcome.resetMode = true;
    return outcome;
  }

  if (ownActor) {
    // A bag opens only from its own cell, other containers from a neighbouring one too. With the
    // actor at (4,4), a bag at (4,5) is passed over and the click can become a walk onto it.
    if (facts.containerOnCell && IsAdjacentCell(facts.cell, actor.cell) &&
        actor.commonPoints >= kContainerCost && (!facts.containerIsBag || facts.cell == actor.cell)) {
      // No return here: a door on the same cell still gets its turn, and the text stops the walk
      // further down.
      if (facts.containerLockedWithoutKey) {
        outcome.text = ClickFloatingText::kChestFail;
        outcome.textCell = facts.cell;
      } else {
        outcome = Request(ClickRequest::kOpenContainer, facts.selectedUnitId, facts.containerId, facts.cell);
        outcome.dropFollower = true;
        return outcome;
      }
    }
    if (facts.doorCoversCell &&
        (IsAdjacentCell(facts.doorCell, actor.cell) || IsAdjacentCell(facts.cell, actor.cell)) &&
        actor.commonPoints >= kDoorCost) {
      // Saved because Request overwrites the whole outcome. A door that works brings the chest's
      // text back; a door that fails replaces it with its own.
      const ClickFloatingText earlier = outcome.text;
      const CellPoint earlierCell = outcome.textCell;
      if (facts.doorInteractive && !facts.doorCellOccupied) {
        outcome = Request(ClickRequest::kCellAction, facts.selectedUnitId, 0, facts.doorCell);
        outcome.dropFollower = true;
      } else {
        outcome.text = ClickFloatingText::kActionFail;
        outcome.textCell = facts.doorCell;
      }
      // A chest's refusal shown on the way stays shown.
      if (earlier != ClickFloatingText::kNone && outcome.text == ClickFloatingText::kNone) {
        outcome.text = earlier;
        outcome.textCell = earlierCell;
      }
      return outcome;
    }
  }

  // Other own units get here mainly with Ctrl held, as a plain click has already selected them. An
  // adjacent one is left out and the click goes on to the walk.
  if (target.present && target.relation == kOwnUnit &&
      (!IsAdjacentCell(target.cell, actor.cell) || target.cell == actor.cell)) {
    CellClickOutcome inventory;
    inventory.text = outcome.text;
    inventory.textCell = outcome.textCell;
    inventory.inventoryUnitId = target.id;
    return inventory;
  }

  // A refusal text holds the battle, so no walk starts behind it.
  if (ownActor && facts.routeFinderExists && !facts.busy && outcome.text == ClickFloatingText::kNone &&
      facts.routePreviewValid) {
    outcome.startMove = true;
  }
  return outcome;
}

}  // namespace qlx
