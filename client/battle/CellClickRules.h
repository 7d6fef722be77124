#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"

namespace qlx {

// One unit as the click rules see it.
struct ClickUnitFacts {
  bool present = false;
  int64_t id = 0;
  // 0 own, 1 allied, 2 enemy.
  int32_t relation = 2;
  CellPoint cell{-1, -1};
  int32_t commonPoints = 0;
  bool hurt = false;
};

// The kind of the action mode's item.
enum class ClickItemKind : uint8_t { kNone, kWeapon, kMedikit, kOptic };

// Everything the click rules read, gathered from the battle beforehand. Facts about "the actor" are
// taken for the unit SelectClickActor names.
struct CellClickFacts {
  CellPoint cell{-1, -1};
  bool leftClick = true;
  bool fromRoute = false;
  bool inputLocked = false;
  bool otherScreenOnTop = false;
  bool ctrl = false;
  int32_t actionMode = 0;
  int64_t selectedUnitId = 0;
  bool ownTurn = false;
  // The selected unit while in play, and the live unit on the cell.
  ClickUnitFacts candidate;
  ClickUnitFacts target;
  // Clan bonus levels of the turn player.
  int32_t satelliteLevel = 0;
  int32_t teleportLevel = 0;
  int32_t vampirismLevel = 0;
  bool followerRuns = false;
  // Game time not past the hold, or a follower runs.
  bool busy = false;
  // The kind of the mode's item; kNone unless the actor is own and the turn is the own player's.
  ClickItemKind itemKind = ClickItemKind::kNone;
  bool opticRevealsCells = false;
  bool foreignTrapsOnCell = false;
  bool destructibleOnCell = false;
  bool moderatorRights = false;
  // The shot's checks.
  bool weaponInRange = false;
  int32_t weaponUseCost = 0;
  bool cellValid = false;
  int32_t ammoPerShot = 0;
  int32_t ammoCount = 0;
  // The medikit item in the actor's container; 0 none.
  int64_t medikitItemId = 0;
  // A container on the cell.
  bool containerOnCell = false;
  int64_t containerId = 0;
  bool containerIsBag = false;
  bool containerLockedWithoutKey = false;
  // A door covering the cell in its current footprint.
  bool doorCoversCell = false;
  CellPoint doorCell{-1, -1};
  bool doorInteractive = false;
  // A container or a unit stands on the door's cell.
  bool doorCellOccupied = false;
  bool routeFinderExists = false;
  bool routePreviewValid = false;
};

enum class ClickRequest : uint8_t {
  kNone,
  kMapMark,
  kSatellite,
  kTeleport,
  kVampirism,
  kShoot,
  kUseOptic,
  kUseItem,
  kOpenContainer,
  kCellAction
};

enum class ClickFloatingText : uint8_t { kNone, kChestFail, kActionFail };

// What one click does, in the order the battle carries it out: route preview, follower, request,
// mode, selection, text, inventory, move.
struct CellClickOutcome {
  ClickRequest request = ClickRequest::kNone;
  int64_t actorId = 0;
  int64_t targetId = 0;
  // The cell the request carries.
  CellPoint requestCell{-1, -1};
  bool clearRoutePreview = false;
  bool dropFollower = false;
  bool rebuildRouteFinder = false;
  bool resetMode = false;
  // Select this unit with centring (0: deselect) when selectChanged is set.
  bool selectChanged = false;
  int64_t selectUnitId = 0;
  ClickFloatingText text = ClickFloatingText::kNone;
  CellPoint textCell{-1, -1};
  int64_t inventoryUnitId = 0;
  bool startMove = false;
  bool petWalks = false;
};

// The acting unit: the selected one when a unit is selected, else the unit on the cell.
const ClickUnitFacts& SelectClickActor(const CellClickFacts& facts);

bool IsAdjacentCell(CellPoint a, CellPoint b);
float CellDistance(CellPoint a, CellPoint b);

// Teleport between two own units at `distance` with `commonPoints` at clan level `level`.
bool TeleportReaches(int32_t level, float distance, int32_t commonPoints);
// Vampirism between two own units; `eitherHurt`: at least one of them is hurt.
bool VampirismReaches(int32_t level, float distance, bool eitherHurt);

// The delay of a bag dropped where a unit left `now - leaveTime` ms ago: 5 s after a death, at once
// after a leaver or without a recent unit (leaveTime 0).
int64_t BagDropDelay(int64_t leaveTime, bool died, int64_t now);

// The cell is a shot target: throw mode, foreign traps, a destructible object, an enemy, or any unit with
// Ctrl and moderator rights.
bool IsShotTarget(const CellClickFacts& facts);

// The click rules, in order; the first rule that ends the click decides.
CellClickOutcome DecideCellClick(const CellClickFacts& facts);

}  // namespace qlx
