#pragma once

#include <cstdint>

namespace qlx {

// One reward of a clan award prize.
struct ClanMedalPrizeItem {
  static constexpr int32_t kClanBonus = 0;
  static constexpr int32_t kMoney = 1;
  static constexpr int32_t kExperience = 2;
  static constexpr int32_t kAbility = 3;
  static constexpr int32_t kArtifact = 4;
  static constexpr int32_t kStuff = 5;

  int32_t kind = -1;
  // Feature index (clan bonus), ability kind (ability) or item prototype id (stuff).
  int32_t value = -1;
  int32_t count = 1;  // never below 1
  int32_t maxcount = 0;
  int32_t rank = 1;  // artifacts: 1..15
  // 0 clan, 1 leader, 2 all, 3 toppaid#, 4 topattack#; −1 none.
  int32_t targetKind = -1;
  int32_t targetNumber = 0;

  bool operator==(const ClanMedalPrizeItem&) const = default;
};

}  // namespace qlx
