#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelHooks.h"

namespace qlx {

// The game model's questions answered from the game client's state.
class GameClientHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override;
  // The offset of the time synchroniser; 0 before reply 13.
  int64_t ServerTimeOffset() override;
  // The size of a map setting of the battle's map data; (0, 0) for an unknown id.
  std::pair<uint16_t, uint16_t> MapSettingSize(uint16_t settingId) override;
  // The game client's clan-name cache.
  IntrusivePtr<ClanTagBlock> ClanTags() override;
  // From the own player; 0 before its record arrives.
  uint32_t PlayerFlags() override;
  int16_t PlayerClanId() override;
  // The clan is among the own clan's hostile clans.
  bool IsEnemyClan(int16_t clanId) override;
  // The chat's expansion of a message text.
  std::u16string ExpandMessageText(const std::u16string& text) override;
  // The battle's hot items; false without a battle.
  bool IsMarkedInBattle(int64_t stuffId) override;
};

}  // namespace qlx
