#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the battle commands to the table.
void RegisterBattleCommands(CommandHandlers& table);

}  // namespace qlx
