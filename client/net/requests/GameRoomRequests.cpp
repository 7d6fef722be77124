/*
 * Builds and sends the requests for creating, joining, running and leaving a game. Each function
 * makes a message with its id, writes its fields in the order of the layout and returns the
 * client's answer. Leaving is the one request with a condition of its own, a minimum time since
 * the start of a running battle. Rules about who may act or which slots are valid are not tested
 * here.
 */
#include "client/net/requests/GameRoomRequests.h"

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/tasks/Core.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

namespace {

constexpr int16_t kCreateGame = 401;
constexpr int16_t kJoinGame = 404;
constexpr int16_t kGameParams = 405;
constexpr int16_t kKickPlayer = 406;
constexpr int16_t kMoveSlot = 407;
constexpr int16_t kToggleSlot = 408;
constexpr int16_t kStartGame = 409;
constexpr int16_t kLeaveGame = 501;
constexpr int16_t kReadyState = 503;
// A running battle can be left this long after its start.
constexpr int64_t kLeaveAfterStartMs = 5000;

// Calls Body() before SendCreateGame and SendGameParams pass the body member directly to a Write.
IntrusivePtr<DataGram> NewGameRoomRequest(int16_t id) {
  auto message = MakeIntrusive<DataGram>(id);
  message->Body();
  return message;
}

bool SendGameRoomRequest(const IntrusivePtr<DataGram>& message) {
  return GameClient::Instance().Send(message);
}

}  // namespace

bool SendCreateGame(const GameParams& params) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kCreateGame);
  params.Write(message->body);
  return SendGameRoomRequest(message);
}

bool SendJoinGame(int64_t gameId, const std::string& password) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kJoinGame);
  // The game id precedes the password, which is written even when it is empty.
  message->Body() << gameId << password;
  return SendGameRoomRequest(message);
}

bool SendGameParams(const GameParamsHeader& header) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kGameParams);
  header.Write(message->body);
  return SendGameRoomRequest(message);
}

bool SendKickPlayer(const std::string& nick, bool ban) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kKickPlayer);
  message->Body() << nick << ban;
  return SendGameRoomRequest(message);
}

bool SendMoveSlot(uint8_t from, uint8_t to) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kMoveSlot);
  // Source slot first, then target; swapping the two would turn the move around.
  message->Body() << from << to;
  return SendGameRoomRequest(message);
}

bool SendToggleSlot(uint8_t slot, bool open) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kToggleSlot);
  message->Body() << slot << open;
  return SendGameRoomRequest(message);
}

bool SendStartGame() { return SendGameRoomRequest(NewGameRoomRequest(kStartGame)); }

bool SendLeaveGame(bool fromMenu) {
  BattlePort& battle = BattlePortRegistry::Get();
  // The delay applies to a running battle alone; outside one, the request goes out at once.
  if (battle.IsRunning()) {
    const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
    // With a start time of 20000, a call at 24999 is refused and one at 25000 goes through.
    if (now < battle.GetStartTime() + kLeaveAfterStartMs) return false;
  }
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kLeaveGame);
  message->Body() << fromMenu;
  return SendGameRoomRequest(message);
}

bool SendReadyState(uint8_t state) {
  IntrusivePtr<DataGram> message = NewGameRoomRequest(kReadyState);
  // The state is passed on as given, without a range test.
  message->Body() << state;
  return SendGameRoomRequest(message);
}

}  // namespace qlx
