#pragma once

namespace qlx {

class CommandHandlers;

// Adds the handlers of the battle item commands to the table.
void RegisterBattleItemCommands(CommandHandlers& table);

}  // namespace qlx
