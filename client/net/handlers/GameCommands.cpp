#include "client/net/handlers/GameCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterGameCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
