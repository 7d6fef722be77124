/*
 * Closes the game connection before reading its byte counters, so the logged totals are taken
 * after the disconnect.
 */
#include "client/app/OnApplicationQuit.h"

#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool OnApplicationQuit() {
  GameClient& client = GameClient::Instance();
  client.Disconnect();
  LogLine(LogLevel::Info) << "Incoming data size: " << client.GetReceivedBytes();
  LogLine(LogLevel::Info) << "Outcoming data size: " << client.GetSentBytes();
  return true;
}

}  // namespace qlx
