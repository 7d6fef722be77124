#include "client/net/handlers/ShopCommands.h"

#include "client/net/CommandHandlers.h"

namespace qlx {

void RegisterShopCommands(CommandHandlers& table) { (void)table; }

}  // namespace qlx
