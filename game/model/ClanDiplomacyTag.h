#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The diplomatic state of a clan towards another clan. States 2 and 4 carry a time; −1 (only in a
// single-entry update) means the entry is removed.
class ClanDiplomacyTag : public Counted {
 public:
  ClanDiplomacyTag() = default;
  ClanDiplomacyTag(int16_t clanId, int8_t state, int64_t time) : clanId(clanId), state(state), time(time) {}

  // int16 clan id, int8 state, int64 time only for states 2 and 4 (else time 0). False (this unchanged)
  // on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int16_t clanId = 0;
  int8_t state = 0;
  int64_t time = 0;  // file time
};

}  // namespace qlx
