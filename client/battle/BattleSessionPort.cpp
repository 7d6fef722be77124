#include "client/battle/BattleSessionPort.h"

#include "client/battle/BattleSession.h"
#include "client/net/DataGram.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnitManager.h"

namespace qlx {

namespace {
BattleSession& Session() { return BattleSession::Instance(); }
}  // namespace

bool BattleSessionPort::IsRunning() { return Session().battleRunning; }
void BattleSessionPort::QueuePacket(const IntrusivePtr<DataGram>& message) { Session().QueuePacket(message); }
void BattleSessionPort::Update() { Session().Update(); }
void BattleSessionPort::Reset() { Session().Reset(); }
void BattleSessionPort::ClearPacketQueue() { Session().ClearPacketQueue(); }
void BattleSessionPort::CloseOverlayScreens() { Session().CloseOverlayScreens(); }
int64_t BattleSessionPort::GetStartTime() { return Session().battleStartTime; }
void BattleSessionPort::LockInput(int32_t ms) { Session().LockInput(ms); }
void BattleSessionPort::WaitForServer(int32_t ms) { Session().WaitForServer(ms); }
uint8_t BattleSessionPort::GetWeaponSwitchFlag() { return Session().weaponSwitchPaid ? 1 : 0; }
void BattleSessionPort::SetWeaponSwitchFlag(uint8_t flag) { Session().weaponSwitchPaid = flag != 0; }
uint16_t BattleSessionPort::GetWeaponValue() { return Session().actionItemProto; }
int64_t BattleSessionPort::GetTurnOwner() { return Session().turnPlayerId; }
void BattleSessionPort::SetTurnOwner(int64_t playerId) { Session().turnPlayerId = playerId; }
bool BattleSessionPort::GetOverlayFlag() { return Session().overlayFlag; }
void BattleSessionPort::SetOverlayFlag(bool on) { Session().overlayFlag = on; }
int32_t BattleSessionPort::GetMapMarkCount() { return Session().mapMarksSent; }
void BattleSessionPort::SetMapMarkCount(int32_t count) { Session().mapMarksSent = count; }
int32_t BattleSessionPort::GetActionMode() { return Session().pendingClanBonus; }
int64_t BattleSessionPort::GetGameId() { return Session().gameParams.id; }
uint16_t BattleSessionPort::GetGameFlags() { return Session().gameParams.options; }
IntrusivePtr<GameUnitManager> BattleSessionPort::Units() { return Session().unitManager; }

void BattleSessionPort::ClearPendingAction() { Session().ClearPendingAction(); }
IntrusivePtr<GameTurnManager> BattleSessionPort::TurnManager() { return Session().turnManager; }
int32_t BattleSessionPort::GetUsedClanBonus() { return Session().usedClanBonus; }
void BattleSessionPort::SetUsedClanBonus(int32_t value) { Session().usedClanBonus = value; }
int16_t BattleSessionPort::GetDangerZoneDepth() { return Session().dangerZoneDepth; }
int64_t BattleSessionPort::GetSelectedUnitId() { return Session().selectedUnitId; }

}  // namespace qlx
