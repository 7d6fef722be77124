/*
 * Reads one colour price record of the face part and gives its price through the rounding rule
 * shared with ShopItem, so colours, groups and items are discounted alike.
 */
#include "game/model/ShopColorItem.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopItem.h"

namespace qlx {

ShopColorItem::~ShopColorItem() = default;

bool ShopColorItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint8_t readColorId = 0;
  uint32_t readColorValue = 0;
  int32_t readPrice = 0;
  int8_t readMark = 0;
  stream >> readColorId >> readColorValue >> readPrice >> readMark;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopColorItem::Read: truncated record";
    return false;
  }
  // Assigned after the error check, so a record cut short cannot leave new and old values mixed.
  colorId = readColorId;
  colorValue = readColorValue;
  price = readPrice;
  mark = readMark;
  return true;
}

int32_t ShopColorItem::GetPrice(float factor) const { return ApplyPriceFactor(price, factor); }

}  // namespace qlx
