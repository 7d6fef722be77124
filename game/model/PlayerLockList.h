#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerLock.h"

namespace qlx {

class BaseFile;

// The account's locks and the amount sent with them.
class PlayerLockList {
 public:
  void Clear();
  // int32 total, uint16 count, then the locks. False (this unchanged) on a truncated record or a failed
  // stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The sum of the costs above 0, saturated at INT32_MAX.
  int32_t SumAmounts() const;

  std::vector<IntrusivePtr<PlayerLock>> locks;
  int32_t total = 0;
};

}  // namespace qlx
