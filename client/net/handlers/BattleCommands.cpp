#include "client/net/handlers/BattleCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterBattleCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
