/*
 * Decodes one timed bonus and answers what it is worth. The kind taken in by Read steers the rest:
 * it selects a price factor, one unlocked id or neither. Neither GetPriceFactor nor GetUnlocks
 * looks at the expiry, so a caller has to ask IsExpired first.
 */
#include "game/model/ShopBonus.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx {

namespace {

constexpr int32_t kUnlockStuff = 4;
constexpr int32_t kUnlockOutfit = 5;
constexpr int32_t kUnlockFeature = 6;

}  // namespace

ShopBonus::~ShopBonus() = default;

bool ShopBonus::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int8_t readKind = 0;
  int8_t readExtra = 0;
  uint16_t readValue = 0;
  int64_t readExpiry = 0;
  stream >> readKind >> readExtra >> readValue >> readExpiry;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopBonus::Read: truncated record";
    return false;
  }
  // The fields change only once the whole record has arrived, so a short stream leaves the old
  // bonus intact.
  kind = readKind;
  extra = readExtra;
  value = readValue;
  expiry = readExpiry;
  return true;
}

float ShopBonus::GetPriceFactor() const {
  if (!IsDiscount()) return 1.0f;
  // The cap keeps the factor above zero: 30 gives about 0.7, while 100 and 65535 both give about
  // 0.01.
  return 1.0f - static_cast<float>(std::min<int32_t>(value, 99)) / 100.0f;
}

bool ShopBonus::GetUnlocks(uint16_t& stuffId, uint16_t& outfitId, uint16_t& featureId) const {
  stuffId = 0;
  outfitId = 0;
  featureId = 0;
  switch (kind) {
    case kUnlockStuff:
      stuffId = value;
      return true;
    case kUnlockOutfit:
      outfitId = value;
      return true;
    case kUnlockFeature:
      featureId = value;
      return true;
    default:
      return false;
  }
}

bool ShopBonus::IsExpired() const { return expiry < static_cast<int64_t>(GetFileTimeNow(true)); }

}  // namespace qlx
