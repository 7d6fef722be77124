#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the account commands (104-110, 129) to the table.
void RegisterAccountCommands(CommandHandlers& table);

}  // namespace qlx
