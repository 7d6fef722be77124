#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the shop and market commands to the table.
void RegisterShopCommands(CommandHandlers& table);

}  // namespace qlx
