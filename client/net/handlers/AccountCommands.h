#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class CommandHandlers;
class DataGram;

// Adds the handlers of the account commands (104-110, 129) to the table.
void RegisterAccountCommands(CommandHandlers& table);

// 104: whether the nick has a player, the account record and the login data's three values; with a
// player, no lock and a pending enter, request 103 goes out at once, else the main menu shows the state.
bool HandleAccountState(const IntrusivePtr<DataGram>& message);
// 105: the masked parts of the own player's data (player, storage, units, their containers), all or none.
bool HandlePlayerData(const IntrusivePtr<DataGram>& message);
// 106: a status other than 2 ends the session with that exit reason; 2 shows the ban and exits to the
// loader when its popup closes.
bool HandleLocationStatus(const IntrusivePtr<DataGram>& message);
// 107: another player's card, unless an approval, popup or clan screen is on top.
bool HandlePlayerInfo(const IntrusivePtr<DataGram>& message);
// 108: the account flags, money, counters and attack values of the own player.
bool HandleMoneyChanged(const IntrusivePtr<DataGram>& message);
// 110: one of the own team units anew.
bool HandleUnitData(const IntrusivePtr<DataGram>& message);
// 129: closes the open activities and confirms when no battle runs.
bool HandleConfirmRequest(const IntrusivePtr<DataGram>& message);

}  // namespace qlx
