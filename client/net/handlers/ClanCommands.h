#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the clan commands to the table.
void RegisterClanCommands(CommandHandlers& table);

}  // namespace qlx
