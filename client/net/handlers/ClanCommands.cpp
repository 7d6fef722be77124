#include "client/net/handlers/ClanCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterClanCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
