#pragma once

#include <cstdint>
#include <map>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The amounts of each ability kind a player owns, kept at 0 or above.
class AbilityStorage : public Counted {
 public:
  // A uint16 count, then per pair a uint8 kind and an int16 amount; a later pair of a kind wins. False
  // (this unchanged, the stream's flag set) for a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The owned amount plus the kind's base amount.
  int32_t GetValue(int32_t kind) const;
  // A present kind gets the delta, clamped to 0..32767; an absent kind is added only for a positive delta.
  void Add(int32_t kind, int16_t delta);

  const std::map<int32_t, int16_t>& GetAmounts() const { return amounts_; }

 private:
  std::map<int32_t, int16_t> amounts_;
};

}  // namespace qlx
