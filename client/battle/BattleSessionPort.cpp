/*
 * Passes calls on to the one BattleSession and keeps no state of its own. Getters read the
 * session's fields directly, setters write them, and events go to the session method that handles
 * them. A few methods do more than forward: they narrow a number, copy only part of a structure,
 * or drop the call when the session has no game screen. Some names differ from the session field
 * behind them, so check the body before relying on a name.
 */
#include "client/battle/BattleSessionPort.h"

#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/net/DataGram.h"
#include "engine/core/files/MemoryFile.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameParams.h"

namespace qlx {

namespace {
// The session is looked up anew for each use, so no reference to it is kept between calls.
BattleSession& PortSession() { return BattleSession::Instance(); }
}  // namespace

bool BattleSessionPort::IsRunning() { return PortSession().battleRunning; }
void BattleSessionPort::QueuePacket(const IntrusivePtr<DataGram>& message) {
  PortSession().QueuePacket(message);
}
void BattleSessionPort::Update() { PortSession().Update(); }
void BattleSessionPort::Reset() { PortSession().Reset(); }
void BattleSessionPort::ClearPacketQueue() { PortSession().ClearPacketQueue(); }
void BattleSessionPort::CloseOverlayScreens() { PortSession().CloseOverlayScreens(); }
int64_t BattleSessionPort::GetStartTime() { return PortSession().battleStartTime; }
void BattleSessionPort::LockInput(int32_t ms) { PortSession().LockInput(ms); }
void BattleSessionPort::WaitForServer(int32_t ms) { PortSession().WaitForServer(ms); }
uint8_t BattleSessionPort::GetWeaponSwitchFlag() { return PortSession().weaponSwitchPaid ? 1 : 0; }
// Any value but 0 sets the flag, and the getter gives back only 0 or 1: storing 2 reads back as 1.
void BattleSessionPort::SetWeaponSwitchFlag(uint8_t flag) { PortSession().weaponSwitchPaid = flag != 0; }
// This is the prototype of the item chosen for the current action. It need not be a weapon, since
// GatherCellFacts also finds medikits and optics through the same field.
uint16_t BattleSessionPort::GetWeaponValue() { return PortSession().actionItemProto; }
int64_t BattleSessionPort::GetTurnOwner() { return PortSession().turnPlayerId; }
void BattleSessionPort::SetTurnOwner(int64_t playerId) { PortSession().turnPlayerId = playerId; }
bool BattleSessionPort::GetOverlayFlag() { return PortSession().overlayFlag; }
void BattleSessionPort::SetOverlayFlag(bool on) { PortSession().overlayFlag = on; }
int32_t BattleSessionPort::GetMapMarkCount() { return PortSession().mapMarksSent; }
void BattleSessionPort::SetMapMarkCount(int32_t count) { PortSession().mapMarksSent = count; }
// Reads pendingClanBonus, a different field from the actionMode that GatherCellFacts and
// ShowRoutePreview test.
int32_t BattleSessionPort::GetActionMode() { return PortSession().pendingClanBonus; }
int64_t BattleSessionPort::GetGameId() { return PortSession().gameParams.id; }
void BattleSessionPort::SetGameHeader(const GameParamsHeader& header) {
  // The cast to the base type limits the assignment to the header, so the other fields of
  // gameParams keep their values.
  static_cast<GameParamsHeader&>(PortSession().gameParams) = header;
}
// Returning by value copies just the header part of gameParams, so changes to the result do not
// reach the session.
GameParamsHeader BattleSessionPort::GetGameHeader() { return PortSession().gameParams; }
uint16_t BattleSessionPort::GetGameFlags() { return PortSession().gameParams.options; }
int32_t BattleSessionPort::GetGameType() { return PortSession().gameParams.gameType; }
// The result can be null, as the session's own methods test unitManager before using it; callers
// have to do the same.
IntrusivePtr<GameUnitManager> BattleSessionPort::Units() { return PortSession().unitManager; }

void BattleSessionPort::ClearPendingAction() { PortSession().ClearPendingAction(); }
IntrusivePtr<GameTurnManager> BattleSessionPort::TurnManager() { return PortSession().turnManager; }
int32_t BattleSessionPort::GetUsedClanBonus() { return PortSession().usedClanBonus; }
void BattleSessionPort::SetUsedClanBonus(int32_t value) { PortSession().usedClanBonus = value; }
int16_t BattleSessionPort::GetDangerZoneDepth() { return PortSession().dangerZoneDepth; }
int64_t BattleSessionPort::GetSelectedUnitId() { return PortSession().selectedUnitId; }

// The session's answer is handed back unchanged, here and in the other bool handlers below.
bool BattleSessionPort::OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& objects) {
  return PortSession().OnMapObjectsChanged(objects);
}
bool BattleSessionPort::ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size,
                                     const std::vector<CellPoint>& cells) {
  return PortSession().ShowMapMarks(playerId, origin, size, cells);
}

// Only stores the reference to the body; nothing is read from it here.
void BattleSessionPort::SetStartData(const IntrusivePtr<MemoryFile>& body) { PortSession().startBody = body; }
bool BattleSessionPort::IsMarkedInBattle(int64_t stuffId) { return PortSession().IsMarkedInBattle(stuffId); }
void BattleSessionPort::SetGameRestTime(int64_t ms) {
  // Without a game screen the time is dropped, not kept for a screen that opens later. The banner
  // and the current unit below behave the same way.
  if (const IntrusivePtr<GameScreen>& screen = PortSession().gameScreen) screen->restTimeMs = ms;
}
void BattleSessionPort::ShowBanner(const std::u16string& text) {
  if (const IntrusivePtr<GameScreen>& screen = PortSession().gameScreen) screen->ShowBanner(text, 0);
}

void BattleSessionPort::UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit) {
  PortSession().UpdateTutorialSteps(unit);
}

void BattleSessionPort::OnTutorialEquip(const IntrusivePtr<GameUnit>& unit) {
  PortSession().OnTutorialEquip(unit);
}

bool BattleSessionPort::OnPlayerQuit(int64_t playerId) { return PortSession().OnPlayerQuit(playerId); }
bool BattleSessionPort::SetPlayerFlags(int64_t playerId, uint8_t flags) {
  return PortSession().SetPlayerFlags(playerId, flags);
}
bool BattleSessionPort::SetPlayerStatus(int64_t playerId, int32_t status) {
  return PortSession().SetPlayerStatus(playerId, status);
}
bool BattleSessionPort::OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter) {
  return PortSession().OnTurnChanged(playerId, turnTime, turnCounter);
}
void BattleSessionPort::UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player) {
  PortSession().UpdatePlayerMark(player);
}
void BattleSessionPort::ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force) {
  PortSession().ShowDangerousZoneHint(unit, force);
}
void BattleSessionPort::SetActionMode(int32_t mode, int32_t itemProtoId) {
  // The session takes a 16-bit prototype, so a value outside 0 to 65535 becomes 0, which the click
  // code treats as no item. Without the check, 70000 would wrap to 4464 and name some other item.
  const bool fits = itemProtoId >= 0 && itemProtoId <= 0xFFFF;
  PortSession().SetActionMode(mode, fits ? static_cast<uint16_t>(itemProtoId) : uint16_t{0});
}
void BattleSessionPort::SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) {
  if (const IntrusivePtr<GameScreen>& screen = PortSession().gameScreen) screen->SetCurrentUnit(unit);
}
void BattleSessionPort::ShowRoutePreview(bool on) {
  // The port only ever clears; a preview needs the points the session knows.
  if (!on) PortSession().ShowRoutePreview(0);
}

}  // namespace qlx
