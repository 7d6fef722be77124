/*
 * Reads the shop's parts from a stream and looks items up in them. Read empties the object first,
 * decodes into locals and fills the object at the very end, so after a failure the look-ups find
 * no part and return null.
 */
#include "game/model/ShopAssortment.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"

namespace qlx {

ShopAssortment::ShopAssortment() = default;

// The result of Read is dropped here; callers ask IsValid instead.
ShopAssortment::ShopAssortment(const IntrusivePtr<BaseFile>& file) { Read(file); }

ShopAssortment::~ShopAssortment() = default;

bool ShopAssortment::Read(const IntrusivePtr<BaseFile>& file) {
  leadingValue = 0;
  text.clear();
  parts = {};
  valid_ = false;
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int32_t readValue = 0;
  std::u16string readText;
  int16_t count = 0;
  stream >> readValue >> readText >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopAssortment::Read: truncated record";
    return false;
  }
  std::array<IntrusivePtr<ShopPart>, kPartCount> readParts;
  for (int32_t i = 0; i < count; ++i) {
    auto part = MakeIntrusive<ShopPart>();
    // Parts beyond the third are decoded too, which moves the stream past them: with a count of 5,
    // parts 3 and 4 are read and then dropped. A failure in one of them still fails the whole
    // read.
    if (!part->Read(file, i == kFacePart)) return false;  // logged there
    if (i < kPartCount) readParts[static_cast<size_t>(i)] = std::move(part);
  }
  if (count > kPartCount)
    LogLine(LogLevel::Warning) << "ShopAssortment: extra parts ignored: " << count - kPartCount;
  leadingValue = readValue;
  text = std::move(readText);
  parts = std::move(readParts);
  valid_ = true;
  return true;
}

IntrusivePtr<ShopPart> ShopAssortment::GetPart(int32_t partIndex) const {
  if (partIndex < 0 || partIndex >= kPartCount) return nullptr;
  return parts[static_cast<size_t>(partIndex)];
}

IntrusivePtr<ShopItem> ShopAssortment::FindItem(int32_t partIndex, uint16_t id) const {
  const IntrusivePtr<ShopPart> part = GetPart(partIndex);
  return part ? part->FindItem(id) : nullptr;
}

}  // namespace qlx
