#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanRankItem.h"

namespace qlx {

class ClanBattleTagBlock;

// One row of a clan rank table as the fame table draws it.
struct RankRow {
  IntrusivePtr<ClanRankItem> item;
  int32_t place = 0;  // 0-based
  bool topRow = false;
  std::u16string streakMarkup;
  std::u16string colour;  // a colour value such as "0xFFFFFF00"
  std::u16string displayName;
  std::u16string relationIcon;
  std::u16string awardIcons;
};

// Text, height in pixels and hint of a row of the clan fame table; the item's extra value is its bonus.
// viewerClanId is the own clan (0 none); battles is the own clan's fame record block, or null.
void ClanFameRowText(const RankRow& row, int32_t& height, std::u16string& text, std::u16string& hint,
                     int16_t viewerClanId, const ClanBattleTagBlock* battles);

}  // namespace qlx
