#include "client/battle/BattleSession.h"

namespace qlx {

bool BattleSession::UseToolbarItem(uint16_t, bool) { return false; }

bool BattleSession::EnterThrowMode() { return false; }

bool BattleSession::SwitchWeapon() { return false; }

bool BattleSession::UseBonus(int32_t) { return false; }

}  // namespace qlx
