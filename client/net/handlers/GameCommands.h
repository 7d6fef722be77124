#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the game-list and game-start commands (402, 403, 505) to the table.
void RegisterGameCommands(CommandHandlers& table);

}  // namespace qlx
