#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class Stuff;

// Names of the prize sources, by source.
inline constexpr std::array<std::string_view, 6> PrizeSourceNames = {
    "Medal", "Shopping", "Tournament place #1", "Tournament place #2", "Online Activity", "Clan Award"};

// The name of a prize source; empty outside 0..5.
std::string_view PrizeSourceName(int32_t source);

// A prize notification for the reward screen.
class PrizeNotify : public Counted {
 public:
  PrizeNotify(int32_t sourceValue, int32_t awardIdValue, int32_t awardLevelValue);
  ~PrizeNotify() override;

  // int16 source, int32 awardId, int32 awardLevel, int64 stuffId, int16 abilityKind, int16 abilityCount,
  // int32 money, int16 experience (28 bytes). False (this unchanged) on a truncated record or a failed
  // stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int32_t source = -1;     // -1: nothing
  int32_t awardId = 0;     // the award (source 0) or clan award (source 5)
  int32_t awardLevel = 0;  // the award level (source 0) or clan id (source 5)
  int64_t stuffId = 0;
  int32_t abilityKind = -1;
  int16_t abilityCount = 0;
  int32_t money = 0;
  int16_t experience = 0;
  // Put here by the reward screen from the account's storage.
  IntrusivePtr<Stuff> stuff;
};

}  // namespace qlx
