#include "client/net/handlers/BattleItemCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterBattleItemCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
