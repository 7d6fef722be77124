/*
 * Answers false without sending when the game client is not connected, and otherwise hands back
 * Send's own result.
 */
#include "client/net/SendLogout.h"

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"

namespace qlx {

bool SendLogout() {
  GameClient& client = GameClient::Instance();
  if (!client.IsConnected()) return false;
  return client.Send(MakeIntrusive<DataGram>(static_cast<int16_t>(106)));
}

}  // namespace qlx
