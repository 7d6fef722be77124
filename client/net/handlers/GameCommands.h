#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;
class GameParamsHeader;
class GameParamsHeaderList;

// Adds the handlers of the game list, pre-game and battle start commands (402, 403, 505) to the table.
void RegisterGameCommands(CommandHandlers& table);

// 402: the open lobby's game set, whole or changed; new games are announced in the chat.
bool HandleGameList(const IntrusivePtr<DataGram>& message);
// 403: the joined game's header and slots for the pre-game room.
bool HandleGameHeader(const IntrusivePtr<DataGram>& message);
// 505: the battle's start data; switches to the battle screen.
bool HandleBattleStarted(const IntrusivePtr<DataGram>& message);

// Puts the header into the set at its place in the lobby's order.
void InsertGameHeader(GameParamsHeaderList& games, const IntrusivePtr<GameParamsHeader>& header);

}  // namespace qlx
