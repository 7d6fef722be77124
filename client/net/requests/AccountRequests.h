#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class ClanMedalList;
class UnitOutfitArray;

// Requests of the account, the lobby and the storage. Each answers whether the game client sent it.

// 101: the new squad (three names and outfits).
bool SendMakeTeam(const UnitOutfitArray& squad);
// 102: deletes the player, confirmed by the code.
bool SendDeletePlayer(const std::string& code);
// 103: enters the location with the nick's player id and the machine identifier.
bool SendEnterLocation(int64_t playerId);
// 109: pays to lift the account lock.
bool SendUnlockAccount();
// 112: opens the shop; refused while the client is busy.
bool SendOpenShop();
// 116: the away level (0 present, 1 and 2 idle); a level other than 0 closes the activities first.
bool SendAwayState(uint8_t level);
// 129: confirms the server's question.
bool SendConfirm();
// 130: the clan's medals as arranged on the award board.
bool SendArrangeAwards(int16_t clanId, const ClanMedalList& medals);
// 201: moves to another area (-1 when the shop is left).
bool SendChangeArea(int16_t area);
// 209: the storage and, per team unit, its slot ids and container; refused while a battle runs. A slot
// whose item is gone from the unit's container or does not fit the slot is emptied in the unit first.
bool SendStorageChange();
// 211: the answer (0 cancelled, 1 declined, 2 accepted) to a player's request.
bool SendRequestAnswer(int32_t requestId, int32_t answer);

}  // namespace qlx
