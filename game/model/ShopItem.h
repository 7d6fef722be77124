#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The shown price under a discount factor: prices of 1 or less and factors above 0.99 (or not a number)
// keep the price; otherwise floor(price x factor + 0.5) formed in float, at least 1.
int32_t ApplyPriceFactor(int32_t price, float factor);

// A priced entry of a shop part: a prototype, face element or ability id.
class ShopItem : public Counted {
 public:
  ~ShopItem() override;

  // uint16 id, int32 price, int8 mark and, in the face part only, int16 days. False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file, bool face);
  int32_t GetPrice(float factor) const { return ApplyPriceFactor(price, factor); }

  uint16_t id = 0;
  int32_t price = 0;
  int32_t mark = 0;
  int16_t days = 0;  // face part: how long a bought element lasts
};

}  // namespace qlx
