/*
 * Reads a priced shop entry and defines the discount rounding that item, colour and group prices
 * all go through. A change to the rounding here therefore changes every discounted price.
 */
#include "game/model/ShopItem.h"

#include <cmath>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

int32_t ApplyPriceFactor(int32_t price, float factor) {
  // The negated comparison also catches a factor that is not a number.
  if (price <= 1 || !(factor <= 0.99f)) return price;
  // In float throughout: 5 at 0.9f is 4.5f and rounds up to 5, where double would give 4.
  const float product = static_cast<float>(price) * factor;
  const float rounded = std::floor(product + 0.5f);
  // A discount never makes a priced entry free: 2 at 0.1f rounds to 0 and is returned as 1.
  if (!(rounded >= 1.0f)) return 1;
  if (!(rounded < 2147483648.0f)) return price;
  return static_cast<int32_t>(rounded);
}

ShopItem::~ShopItem() = default;

bool ShopItem::Read(const IntrusivePtr<BaseFile>& file, bool face) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t readId = 0;
  int32_t readPrice = 0;
  int8_t readMark = 0;
  int16_t readDays = 0;
  stream >> readId >> readPrice >> readMark;
  // Outside the face part the field is absent from the stream, and days becomes 0.
  if (face) stream >> readDays;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopItem::Read: truncated record";
    return false;
  }
  id = readId;
  price = readPrice;
  mark = readMark;
  days = readDays;
  return true;
}

}  // namespace qlx
