#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the lobby commands (201-212) to the table.
void RegisterLobbyCommands(CommandHandlers& table);

}  // namespace qlx
