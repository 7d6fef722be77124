#include "client/battle/BattleSession.h"
#include "game/battle/GameUnit.h"
#include "game/model/PlayerItem.h"

namespace qlx {

bool BattleSession::OnPlayerQuit(int64_t) { return false; }

bool BattleSession::SetPlayerFlags(int64_t, uint8_t) { return false; }

bool BattleSession::SetPlayerStatus(int64_t, int32_t) { return false; }

bool BattleSession::OnTurnChanged(int64_t, int32_t, int16_t) { return false; }

void BattleSession::UpdatePlayerMark(const IntrusivePtr<PlayerItem>&) {}

void BattleSession::ShowDangerousZoneHint(const IntrusivePtr<GameUnit>&, bool) {}

}  // namespace qlx
