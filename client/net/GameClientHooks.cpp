/*
 * Answers the game model's hooks by passing them on to whoever holds the state: the game client,
 * the map data, the chat's text expansion or the battle port. Nothing is stored here, so an answer
 * holds only for the moment of the call. The hooks over the game client take it through Peek and
 * give a neutral answer (false, 0 or null) while that is null.
 */
#include "client/net/GameClientHooks.h"

#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ExpandMessageText.h"
#include "engine/core/base/Singleton.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"

namespace qlx {

bool GameClientHooks::IsOnMarket(int64_t stuffId) {
  const GameClient* client = Singleton<GameClient>::Peek();
  return client != nullptr && client->IsOnMarket(stuffId);
}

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

IntrusivePtr<ClanTagBlock> GameClientHooks::ClanTags() {
  const GameClient* client = Singleton<GameClient>::Peek();
  return client != nullptr ? client->GetClanTags() : nullptr;
}

uint32_t GameClientHooks::PlayerFlags() {
  const GameClient* client = Singleton<GameClient>::Peek();
  return client != nullptr && client->GetPlayer() ? client->GetPlayer()->flags : 0;
}

int16_t GameClientHooks::PlayerClanId() {
  const GameClient* client = Singleton<GameClient>::Peek();
  return client != nullptr && client->GetPlayer() ? client->GetPlayer()->clanId : 0;
}

bool GameClientHooks::IsEnemyClan(int16_t clanId) {
  const GameClient* client = Singleton<GameClient>::Peek();
  return client != nullptr && client->IsHostileClan(clanId);
}

std::u16string GameClientHooks::ExpandMessageText(const std::u16string& text) {
  // The leading :: picks the free function; the bare name would find this member and call itself
  // without end.
  return ::qlx::ExpandMessageText(text);
}

bool GameClientHooks::IsMarkedInBattle(int64_t stuffId) {
  return BattlePortRegistry::Get().IsMarkedInBattle(stuffId);
}

}  // namespace qlx
