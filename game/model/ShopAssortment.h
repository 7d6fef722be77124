#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class ShopItem;
class ShopPart;

// What the shop sells: a text and up to three parts by part kind (0 items, 1 faces and outfits,
// 2 abilities), any of them absent.
class ShopAssortment : public Counted {
 public:
  static constexpr int32_t kPartCount = 3;
  static constexpr int32_t kFacePart = 1;

  ShopAssortment();
  // Reads the body of the assortment message; see IsValid.
  explicit ShopAssortment(const IntrusivePtr<BaseFile>& file);
  ~ShopAssortment() override;

  // int32 value, wide string text, int16 n, n parts (part 1 with face items). Parts after the third are
  // read as item parts and dropped with a warning; a count below 0 reads none. A failed read leaves the
  // assortment empty and not valid.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // False after a failed read.
  bool IsValid() const { return valid_; }

  // Null outside 0..2 or for an absent part.
  IntrusivePtr<ShopPart> GetPart(int32_t partIndex) const;
  // Null for an absent part; the part's look-up otherwise (which warns when it finds nothing).
  IntrusivePtr<ShopItem> FindItem(int32_t partIndex, uint16_t id) const;

  int32_t leadingValue = 0;  // carried by the message, not used
  std::u16string text;       // as received
  std::array<IntrusivePtr<ShopPart>, kPartCount> parts;

 private:
  bool valid_ = true;
};

}  // namespace qlx
