#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A player's last three network addresses with their times.
class PlayerAddressLog {
 public:
  struct Entry {
    uint32_t address = 0;  // IPv4; its bytes in the order received are the dotted parts
    int64_t time = 0;
    bool operator==(const Entry&) const = default;
  };

  void Clear() { entries = {}; }
  // 3 × (uint32 address, int64 time). False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // 0 for an index outside 0..2.
  uint32_t GetAddress(int32_t index) const;
  // "a.b.c.d" from the bytes in the order received; empty for an index outside 0..2.
  std::string GetDottedAddress(int32_t index) const;

  std::array<Entry, 3> entries{};
};

}  // namespace qlx
