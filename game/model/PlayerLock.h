#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// One lock of the account: a penalty that can be lifted by paying its cost.
class PlayerLock : public Counted {
 public:
  PlayerLock(int64_t reference2Value, int64_t untilValue, int64_t sinceValue, int16_t kindValue,
             int32_t costValue, std::u16string textValue);

  // int64 reference1, reference2, until, since, int16 kind, int32 cost, wide string text. False (this
  // unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int64_t reference1 = 0;
  int64_t reference2 = 0;
  int64_t until = 0;  // file time
  int64_t since = 0;  // file time
  // 0: no cost; 1: timed. Names the key "$hierarchy.msg.lockkind" + kind, a format filled with text.
  int16_t kind = 0;
  int32_t cost = 0;
  std::u16string text;  // as received
};

}  // namespace qlx
