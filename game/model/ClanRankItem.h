#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

inline constexpr int32_t kClanTopTables = 11;

// One clan's values in the eleven clan top tables.
class ClanRankItem : public Counted {
 public:
  // uint16 clanId, 11 × (uint16, int32), uint16 extra. False (this unchanged) on a truncated record or a
  // failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  uint16_t clanId = 0;
  std::array<uint16_t, kClanTopTables> shortValues{};
  std::array<int32_t, kClanTopTables> values{};
  uint16_t extra = 0;
};

}  // namespace qlx
