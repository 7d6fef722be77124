#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/AwardCounters.h"
#include "game/model/ClanFeatures.h"
#include "game/model/GameResultSummary.h"
#include "game/model/Player.h"

namespace qlx {

class BaseFile;

// One player's entry in a running battle: battle flags, team, colour index, remaining turn time (ms),
// connection status (2 disconnected, 3 spectator), the player's record and, after the battle, the result
// and award counters.
class PlayerItem : public Counted {
 public:
  // The battle passes null and lets Read create the player.
  explicit PlayerItem(IntrusivePtr<Player> record);
  ~PlayerItem() override;

  // uint8 flags, int8 team, int8 colour, int32 time left, int8 status, a new player record, then a bool and,
  // when set, the result summary and the award counters. The new record and the result replace the old only
  // when all of it was read; false (this unchanged) otherwise.
  bool Read(const IntrusivePtr<BaseFile>& file);

  uint8_t battleFlags = 0;
  int8_t team = 0;
  int8_t colour = 0;
  int32_t timeLeft = 0;
  int32_t status = 0;
  IntrusivePtr<Player> player;
  ClanFeatures clanFeatures;  // not part of the stream
  GameResultSummary result;
  std::vector<std::u16string> notes;  // filled by the battle
  AwardCounters awards;
  // Battle working values.
  int16_t capturedFlags = -1;  // −1 until set
  int32_t flagsNeeded = 12;
  uint8_t battleByte = 0;
  CellPoint mapMark{-1, -1};  // (−1, −1): none
  float battleFactorA = 1.0f;
  float battleFactorB = 1.0f;
  int32_t battleValueA = 0;
  int32_t battleValueB = 3000;
  int32_t battleValueC = 0;
};

}  // namespace qlx
