#include "client/net/handlers/AccountCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterAccountCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
