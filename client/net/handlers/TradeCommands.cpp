#include "client/net/handlers/TradeCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterTradeCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
