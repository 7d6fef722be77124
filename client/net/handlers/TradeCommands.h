#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the trade commands to the table.
void RegisterTradeCommands(CommandHandlers& table);

}  // namespace qlx
