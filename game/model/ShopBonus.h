#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A timed shop bonus: a discount in percent (kinds 0..3) or an unlocked id (kinds 4..6).
class ShopBonus : public Counted {
 public:
  ~ShopBonus() override;

  // int8 kind, int8 extra, uint16 value, int64 expiry (12 bytes). False (this unchanged) on a truncated
  // record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  bool IsDiscount() const { return kind >= 0 && kind <= 3; }
  // 1 - min(value, 99) / 100 for a discount, else 1.
  float GetPriceFactor() const;
  // Sets all three to 0, then for kinds 4, 5 and 6 the stuff, outfit or feature id to the value; true
  // for those kinds.
  bool GetUnlocks(uint16_t& stuffId, uint16_t& outfitId, uint16_t& featureId) const;
  // The expiry lies before the local time now.
  bool IsExpired() const;

  int32_t kind = -1;
  int32_t extra = 0;  // carried, not interpreted
  uint16_t value = 0;
  int64_t expiry = 0;  // file time
};

}  // namespace qlx
