#include "client/net/GameClientHooks.h"

#include "client/net/GameClient.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

bool GameClientHooks::IsOnMarket(int64_t) { return false; }

int64_t GameClientHooks::ServerTimeOffset() {
  const GameClient* client = Singleton<GameClient>::Peek();
  if (client == nullptr || !client->GetTimeSynchronizer()) return 0;
  return client->GetTimeSynchronizer()->GetOffset();
}

}  // namespace qlx
