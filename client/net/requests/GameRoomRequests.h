#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class GameParams;
class GameParamsHeader;

// Requests of the game list and the pre-game room. Each answers whether the game client sent it.

// 401: creates a game with the parameters.
bool SendCreateGame(const GameParams& params);
// 404: joins the game with its password.
bool SendJoinGame(int64_t gameId, const std::string& password);
// 405: the host's changed parameters.
bool SendGameParams(const GameParamsHeader& header);
// 406: removes the player from the room, banned when ban is set.
bool SendKickPlayer(const std::string& nick, bool ban);
// 407: the host moves a player between slots.
bool SendMoveSlot(uint8_t from, uint8_t to);
// 408: the host opens or closes an empty slot.
bool SendToggleSlot(uint8_t slot, bool open);
// 409: starts the game.
bool SendStartGame();
// 501: leaves the game (fromMenu: from the battle menu); in a running battle refused until 5000 ms
// after its start.
bool SendLeaveGame(bool fromMenu);
// 503: the ready state (2 ready, 0 not ready).
bool SendReadyState(uint8_t state);

}  // namespace qlx
