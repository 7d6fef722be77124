/*
 * Passes a shot record to the battle session and returns its answer unchanged.
 */
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"

namespace qlx {

bool BattleSessionPort::OnShot(const ShotRecord& record) { return BattleSession::Instance().OnShot(record); }

}  // namespace qlx
