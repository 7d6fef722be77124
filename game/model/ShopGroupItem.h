#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A priced face element group of the face part.
class ShopGroupItem : public Counted {
 public:
  ~ShopGroupItem() override;

  // uint16 group id, int32 price, int8 mark (7 bytes). False (this unchanged) on a truncated record or a
  // failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  int32_t GetPrice(float factor) const;

  uint16_t groupId = 0;
  int32_t price = 0;
  int32_t mark = 0;
};

}  // namespace qlx
