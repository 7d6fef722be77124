#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A player's 18 award counters and flags, by award id; a non-zero flag marks the award for the screens.
struct AwardCounters {
  std::array<uint16_t, 18> counters{};
  std::array<uint8_t, 18> flags{};

  void Clear();
  // The same as Clear, for a reset of the holder's state.
  void Zero();
  void Assign(const AwardCounters& other);
  // 18 uint16 counters, a bool, and the 18 flag bytes when it is true (else the flags stay). False (this
  // unchanged, the stream's flag set) for a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  bool AnyFlag() const;
  // The counter times the award's factor, floor(v + 0.5), saturated; 0 for NaN or an id outside 0..17.
  int32_t GetScaledValue(int32_t id) const;
  // The highest level 1..4 whose threshold the scaled value reaches, else 0; 0 for a value ≤ 0.
  int32_t GetLevel(int32_t id) const;
};

}  // namespace qlx
