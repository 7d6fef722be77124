#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the lobby commands (201-212) to the table.
void RegisterLobbyCommands(CommandHandlers& table);

// 201: the own area, the location's player list and its chat history; switches to the lobby when it is
// not open.
bool HandlePlayerList(const IntrusivePtr<DataGram>& message);
// 202: tags of the location's players replaced or inserted; the own tag's silence end goes to the player.
bool HandlePlayerTagUpdate(const IntrusivePtr<DataGram>& message);
// 203: a player left the location.
bool HandlePlayerLeftList(const IntrusivePtr<DataGram>& message);
// 204: a chat line of any channel.
bool HandleChatMessage(const IntrusivePtr<DataGram>& message);
// 205: the player counts and owners of the areas.
bool HandleLocationInfo(const IntrusivePtr<DataGram>& message);
// 207: the current tournament and the own standing in it.
bool HandleTournaments(const IntrusivePtr<DataGram>& message);
// 208: the own area's outpost state.
bool HandleBlockpostInfo(const IntrusivePtr<DataGram>& message);
// 210: a player list of one kind (location, friends, ignored, clan).
bool HandlePlayerListEntry(const IntrusivePtr<DataGram>& message);
// 211: another player's request, for the approval queue; answers what the queue answers.
bool HandlePlayerRequest(const IntrusivePtr<DataGram>& message);
// 212: one item of the storage or a unit's container read anew, removed or created.
bool HandleStuffUpdate(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
