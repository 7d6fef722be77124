#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A player's result of a finished battle: units, damage, outcome, experience, duration, experience
// modifiers and money. 39 bytes on the wire.
struct GameResultSummary {
  static constexpr int32_t kWireSize = 39;

  int16_t unitsKilled = 0;
  int16_t unitsLost = 0;
  int32_t damageTaken = 0;
  int32_t damageGiven = 0;
  int32_t reserved1 = 0;
  int32_t outcome = 0;    // uint8 on the wire: 1 won, 2 lost, others aborted
  int32_t reserved2 = 0;  // uint8 on the wire
  int32_t experience = 0;
  int64_t elapsed = 0;
  int8_t reserved3 = 0;
  uint16_t expModifiers = 0;  // one bit per experience modifier
  int16_t money = 0;
  float reserved4 = 0.0f;

  // The 13 fields in order. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
};

}  // namespace qlx
