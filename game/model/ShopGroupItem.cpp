/*
 * Reads one group price record of the face part and prices it by the same rounding rule as
 * ShopItem, which keeps group and colour prices consistent when a cart adds them.
 */
#include "game/model/ShopGroupItem.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopItem.h"

namespace qlx {

ShopGroupItem::~ShopGroupItem() = default;

bool ShopGroupItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t readGroupId = 0;
  int32_t readPrice = 0;
  int8_t readMark = 0;
  stream >> readGroupId >> readPrice >> readMark;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopGroupItem::Read: truncated record";
    return false;
  }
  // Nothing is stored before the error check, so the old record survives a failed read.
  groupId = readGroupId;
  price = readPrice;
  mark = readMark;
  return true;
}

int32_t ShopGroupItem::GetPrice(float factor) const { return ApplyPriceFactor(price, factor); }

}  // namespace qlx
