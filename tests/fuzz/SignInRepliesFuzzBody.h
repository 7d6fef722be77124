#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/net/AutorizationClient.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx::fuzz {

// The first byte picks the reply (0: 7, 1: 15, 2: 13, by its value modulo 3); the rest is its body. The
// reply goes to the real handler from a clean state; the answer is false when the handler left a partial
// result (records without the status that goes with them).
inline bool CheckSignInReply(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  static constexpr int16_t kIds[] = {7, 15, 13};
  const int16_t id = kIds[data[0] % 3];
  GameClient& client = GameClient::Instance();
  client.ResetPlayerState();
  client.GetAccount().Clear();
  client.GetAccountLocks().Clear();
  LoginData& login = client.GetLoginData();
  login.ResetSession();
  auto payload = MakeIntrusive<MemoryFile>();
  payload->Write(&id, 2);
  if (size > 1) payload->Write(data + 1, static_cast<int32_t>(size - 1));
  const IntrusivePtr<DataGram> message = DataGram::FromNetDatagram(payload);
  if (id == 13) {
    client.ProcessDatagram(message);
    const bool entered = client.GetState() == GameClient::kEntered;
    return entered == static_cast<bool>(client.GetTimeSynchronizer()) &&
           (entered || client.GetAccount().nick.empty() || message->UnreadSize() > 0);
  }
  AutorizationClient::Instance().ProcessDatagram(message);
  if (id == 7) {
    const bool listed = login.nicks->GetCount() > 0 || login.servers.GetCount() > 0;
    return login.loginStatus == 0 || !listed;
  }
  // A chosen nick comes only with a list of exactly that nick.
  return login.chosenNick.empty() ||
         (login.nicks->GetCount() == 1 && login.nicks->GetAt(0)->nick == login.chosenNick);
}

}  // namespace qlx::fuzz
