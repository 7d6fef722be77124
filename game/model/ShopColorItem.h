#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A priced face element colour of the face part.
class ShopColorItem : public Counted {
 public:
  ~ShopColorItem() override;

  // uint8 colour id, uint32 colour value, int32 price, int8 mark (10 bytes). False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  int32_t GetPrice(float factor) const;

  uint8_t colorId = 0;
  uint32_t colorValue = 0;  // ARGB of the swatch
  int32_t price = 0;
  int32_t mark = 0;
};

}  // namespace qlx
