#include "client/net/handlers/LobbyCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterLobbyCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
