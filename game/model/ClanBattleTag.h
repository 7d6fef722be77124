#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class PlayerTagBlock;

// One fame record of a clan: a battle against a clan, an outpost battle or a penalty, with its score,
// score modifiers and the players of both sides.
class ClanBattleTag : public Counted {
 public:
  // Area 2 and two empty sides.
  ClanBattleTag();
  ~ClanBattleTag() override;

  // int64 date, int16 area, int16 opponent, uint8 modifiers, int16 score, then the two sides' player
  // blocks. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // No opponent clan and a score not above 0.
  bool IsPenalty() const { return opponentClanId == 0 && score <= 0; }
  // The date on the local clock; 0 stays 0.
  int64_t GetLocalTime() const;
  // The lobby's hint: a penalty, the points against the opponent clan (showClan) or the battle result.
  std::u16string BuildHint(bool showClan) const;

  int64_t date = 0;  // server file time
  int16_t areaId = 2;
  int16_t opponentClanId = 0;  // 0: not a battle against a clan
  int16_t score = 0;
  // Bits 0, 2, 3 and 5–7 each add a hint line.
  uint8_t modifiers = 0;
  std::array<IntrusivePtr<PlayerTagBlock>, 2> sides;
};

}  // namespace qlx
