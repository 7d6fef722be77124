#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// One nick of the account as the authorization server lists it.
class AccountNick : public Counted {
 public:
  // string nick, uint16 flags, int16 state; the full form adds int64, int64, int64 and int32. False on a
  // short read (the fields read so far stay).
  bool Read(const IntrusivePtr<BaseFile>& file, bool shortForm);

  std::string nick;
  // Bit 0: male; bits 1 and 2 (mask 6): highlighted, not counted against the limit of ordinary nicks.
  uint16_t flags = 0;
  // 0: a fresh nick (only such a nick may be deleted).
  int16_t state = 0;
  int64_t value1 = 0;
  int64_t value2 = 0;
  int64_t value3 = 0;
  int32_t value4 = 0;
};

}  // namespace qlx
