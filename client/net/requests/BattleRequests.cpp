/*
 * Builds and sends the requests of a battle. Most functions first test ownership, a running battle
 * or the turn, then stream their fields in a fixed order and pass the message to SendBattleAction.
 * That helper applies the input lock, the reply wait and the reset of the weapon-switch flag to
 * the shared battle port, then gives the message to the game client. A call refused by its own
 * checks returns false before it changes any battle state. The end of the tutorial and map marks
 * go straight to the client and skip these effects.
 */
#include "client/net/requests/BattleRequests.h"

#include <utility>

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "engine/core/files/ByteStream.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

constexpr int16_t kMoveRoute = 509;
constexpr int16_t kEndTurn = 513;
constexpr int16_t kCellAction = 514;
constexpr int16_t kOpenContainer = 515;
constexpr int16_t kChangeStuff = 516;
constexpr int16_t kInventoryChange = 518;
constexpr int16_t kSwitchWeapon = 519;
constexpr int16_t kShoot = 520;
constexpr int16_t kUseOptic = 521;
constexpr int16_t kUseItem = 522;
constexpr int16_t kUseBonus = 523;
constexpr int16_t kPlantTrap = 524;
constexpr int16_t kMapMark = 526;
constexpr int16_t kUseClanBonus = 527;

// Marks a route step (as opposed to other uses of request 509).
constexpr uint8_t kRouteMarker = 255;
// Route points and their count travel as bytes; 255 is the tutorial's point.
constexpr int32_t kMaxRouteCount = 255;
// One below the largest byte, so that an ordinary route point can't be mistaken for the tutorial's
// 255.
constexpr int16_t kMaxRoutePoint = 254;
constexpr uint8_t kTutorialPoint = 255;
// Kind 2: the common and the move points; kind 0: a step.
constexpr int32_t kAllActionPoints = 2;
// Passed to GetActionCost to price one step of a route.
constexpr int32_t kStepCost = 0;

struct ModeFlag {
  int32_t mode;
  uint8_t flag;
};
constexpr ModeFlag kShotModeFlags[] = {{7, 1}, {12, 2}, {16, 4}};

// Looks the mode up in the table: 12 matches the second entry and gives 2, while a mode not
// listed, such as 5, gives 0.
uint8_t ShotFlagOf(int32_t mode) {
  for (const ModeFlag& entry : kShotModeFlags) {
    if (entry.mode == mode) return entry.flag;
  }
  return 0;
}

// Calls Body() before a caller can use the body member directly, as SendChangeStuff does with
// Write.
IntrusivePtr<DataGram> NewBattleRequest(int16_t id) {
  auto message = MakeIntrusive<DataGram>(id);
  message->Body();
  return message;
}

bool IsOwn(int64_t unitId) { return GameClient::Instance().IsOwnUnit(unitId); }

// The side effects every sent battle action shares: locks, waits and the switch flag.
struct ActionEffects {
  // For both durations 0 means that the battle port is not called at all. Callers name just the
  // fields that differ from these defaults.
  int32_t inputLockMs = 0;
  int32_t replyWaitMs = 0;
  bool clearSwitchFlag = true;
};

// The effects are applied before the send and are not taken back when the client returns false.
bool SendBattleAction(const IntrusivePtr<DataGram>& message, const ActionEffects& effects) {
  BattlePort& battle = BattlePortRegistry::Get();
  if (effects.inputLockMs != 0) battle.LockInput(effects.inputLockMs);
  if (effects.replyWaitMs != 0) battle.WaitForServer(effects.replyWaitMs);
  if (effects.clearSwitchFlag) battle.SetWeaponSwitchFlag(0);
  return GameClient::Instance().Send(message);
}

// Checks both ends of the range, since the coordinates are later cast to a byte: an unchecked 256
// would arrive as 0 and -1 as 255.
bool RoutePointFits(const CellPoint& point) {
  return point.x >= 0 && point.x <= kMaxRoutePoint && point.y >= 0 && point.y <= kMaxRoutePoint;
}

}  // namespace

bool SendMoveRoute(int64_t unitId, std::vector<CellPoint> route, int32_t count) {
  if (!IsOwn(unitId) || count <= 0 || count > kMaxRouteCount) return false;
  // One unfit point refuses the whole route, before any message exists.
  for (const CellPoint& point : route) {
    if (!RoutePointFits(point)) return false;
  }
  const IntrusivePtr<GameUnitManager> units = BattlePortRegistry::Get().Units();
  // Without a unit manager the unit counts as not found, and the request is refused.
  const IntrusivePtr<GameUnit> unit = units ? units->FindActiveUnit(unitId) : nullptr;
  if (!unit) return false;
  // The cost is widened to 32 bits before it is multiplied. With a step cost of 3 and a count of 4
  // the unit needs 12 points: 11 are refused, 12 pass.
  if (unit->GetActionPoints(kAllActionPoints) <
      static_cast<int32_t>(unit->GetActionCost(kStepCost)) * count) {
    return false;
  }
  IntrusivePtr<DataGram> message = NewBattleRequest(kMoveRoute);
  MemoryFile& body = message->Body();
  body << unitId << kRouteMarker << static_cast<uint8_t>(count);
  // The exchange moves the points into a temporary that lives as long as the loop and leaves route
  // empty, so route must not be read after this.
  for (const CellPoint& point : std::exchange(route, {})) {
    body << static_cast<uint8_t>(point.x) << static_cast<uint8_t>(point.y);
  }
  return SendBattleAction(message, {.inputLockMs = 1500});
}

bool SendTutorialFinished() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  IntrusivePtr<DataGram> message = NewBattleRequest(kMoveRoute);
  // Has the layout of a route message with a count of 1 and a single point. Without a player the
  // unit id is 0.
  message->Body() << (player ? player->unitIds[0] : int64_t{0}) << kRouteMarker << static_cast<uint8_t>(1)
                  << kTutorialPoint << kTutorialPoint;
  return GameClient::Instance().Send(message);
}

bool SendEndTurn() {
  BattlePort& battle = BattlePortRegistry::Get();
  if (!GameClient::Instance().IsOwnPlayer(battle.GetTurnOwner())) return false;
  // The flag is read before the next line clears it; reversing the two would leave the overlays
  // open.
  if (battle.GetOverlayFlag()) battle.CloseOverlayScreens();
  battle.SetOverlayFlag(false);
  // Giving up the turn here, before the send, is what makes the owner test at the top refuse a
  // repeated call.
  battle.SetTurnOwner(0);
  return SendBattleAction(NewBattleRequest(kEndTurn), {});
}

bool SendCellAction(int64_t unitId, CellPoint cell) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kCellAction);
  message->Body() << unitId << cell;
  return SendBattleAction(message, {.inputLockMs = 1000});
}

bool SendOpenContainer(int64_t unitId, int64_t mapItemId) {
  if (!IsOwn(unitId) || !BattlePortRegistry::Get().IsRunning()) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kOpenContainer);
  message->Body() << unitId << mapItemId;
  // Both durations are set, and the switch flag is cleared by default.
  return SendBattleAction(message, {.inputLockMs = 7000, .replyWaitMs = 7000});
}

bool SendChangeStuff(int64_t unitId, const GameContainer& first, const GameContainer& second) {
  if (!IsOwn(unitId) || !BattlePortRegistry::Get().IsRunning()) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kChangeStuff);
  message->Body() << unitId;
  // Writes the first container, then the second. If either fails, the function leaves before
  // SendBattleAction, so no effect is applied.
  if (!first.Write(message->body) || !second.Write(message->body)) return false;
  return SendBattleAction(message, {});
}

// A running battle is the sole condition tested up front; the unit's ownership is not looked at
// here.
bool SendInventoryChange(int64_t unitId, const std::array<int64_t, 3>& slotIds, const GameContainer& first,
                         const GameContainer& second) {
  if (!BattlePortRegistry::Get().IsRunning()) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kInventoryChange);
  message->Body() << unitId;
  // The slot ids stand between the unit id and the two containers.
  WriteInt64Triple(message->body, slotIds);
  if (!first.Write(message->body) || !second.Write(message->body)) return false;
  return SendBattleAction(message, {});
}

bool SendSwitchWeapon(int64_t unitId) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kSwitchWeapon);
  message->Body() << unitId;
  // The flag has to be kept explicitly, because clearing it is the default for a sent action.
  return SendBattleAction(message, {.replyWaitMs = 1500, .clearSwitchFlag = false});
}

bool SendShoot(int64_t unitId, CellPoint cell) {
  if (!IsOwn(unitId)) return false;
  BattlePort& battle = BattlePortRegistry::Get();
  IntrusivePtr<DataGram> message = NewBattleRequest(kShoot);
  // The weapon value and the action mode are read from the battle at the moment of sending, so the
  // caller must have set them before this call.
  message->Body() << unitId << cell << battle.GetWeaponValue() << ShotFlagOf(battle.GetActionMode());
  return SendBattleAction(message, {.inputLockMs = 500, .replyWaitMs = 1500});
}

bool SendUseOptic(int64_t unitId, CellPoint cell) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kUseOptic);
  message->Body() << unitId << cell << BattlePortRegistry::Get().GetWeaponValue();
  return SendBattleAction(message, {});
}

bool SendUseItem(int64_t unitId, int64_t itemId, int64_t targetId) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kUseItem);
  message->Body() << unitId << itemId << targetId;
  // Sets a reply wait but no input lock.
  return SendBattleAction(message, {.replyWaitMs = 1500});
}

bool SendUseBonus(int64_t unitId, int32_t bonusIndex) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kUseBonus);
  message->Body() << unitId << bonusIndex;
  return SendBattleAction(message, {.replyWaitMs = 1500});
}

bool SendPlantTrap(int64_t unitId, int64_t trapId) {
  if (!IsOwn(unitId)) return false;
  IntrusivePtr<DataGram> message = NewBattleRequest(kPlantTrap);
  message->Body() << unitId << trapId;
  return SendBattleAction(message, {.replyWaitMs = 1500});
}

bool SendMapMark(CellPoint cell) {
  BattlePort& battle = BattlePortRegistry::Get();
  if (!battle.IsRunning()) return false;
  // The mark is counted before the send, whatever the client then returns.
  battle.SetMapMarkCount(battle.GetMapMarkCount() + 1);
  IntrusivePtr<DataGram> message = NewBattleRequest(kMapMark);
  message->Body() << cell;
  // Sent directly, because SendBattleAction would clear the switch flag by default.
  return GameClient::Instance().Send(message);
}

bool SendUseClanBonus(uint8_t kind, int64_t unitId, int64_t targetId, CellPoint cell) {
  IntrusivePtr<DataGram> message = NewBattleRequest(kUseClanBonus);
  // The kind comes first, ahead of the unit, target and cell. No ownership or battle test precedes
  // it.
  message->Body() << kind << unitId << targetId << cell;
  return SendBattleAction(message, {.replyWaitMs = 1500});
}

}  // namespace qlx
