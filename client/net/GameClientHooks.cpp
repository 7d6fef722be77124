#include "client/net/GameClientHooks.h"

#include "client/net/GameClient.h"
#include "engine/core/base/Singleton.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"

namespace qlx {

bool GameClientHooks::IsOnMarket(int64_t) { return false; }

int64_t GameClientHooks::ServerTimeOffset() {
  const GameClient* client = Singleton<GameClient>::Peek();
  if (client == nullptr || !client->GetTimeSynchronizer()) return 0;
  return client->GetTimeSynchronizer()->GetOffset();
}

std::pair<uint16_t, uint16_t> GameClientHooks::MapSettingSize(uint16_t settingId) {
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(settingId);
  if (!setting) return {0, 0};
  return {static_cast<uint16_t>(setting->width), static_cast<uint16_t>(setting->height)};
}

}  // namespace qlx
