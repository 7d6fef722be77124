#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The server's dynamic values of one area: its player count and owner.
struct AreaState {
  uint16_t areaId = 0;
  int16_t players = 0;
  uint16_t ownerClanId = 0;
  uint16_t ownerCount = 0;  // 0 when there is no owner

  // uint16 area id, int16 players, uint16 owner, then uint16 owner count only when the owner is not 0.
  // False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
};

}  // namespace qlx
