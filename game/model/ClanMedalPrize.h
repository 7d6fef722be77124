#pragma once

#include <cstdint>
#include <vector>

#include "game/model/ClanMedalPrizeItem.h"

namespace qlx {

// One prize of a clan award: a condition and its rewards.
struct ClanMedalPrize {
  int32_t condition = 0;
  std::vector<ClanMedalPrizeItem> items;
};

}  // namespace qlx
