/*
 * Holds the owned amount for each ability kind, loaded from a stream and changed by deltas. Base
 * amounts are kept out of the map and added when a value is asked for, so they are neither stored
 * nor affected by Add.
 */
#include "game/model/AbilityStorage.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// Amounts every player has without owning any: storagesize, friend, ignore, infolength.
int32_t BaseAmountOf(int32_t kind) {
  switch (kind) {
    case 2:
      return 50;
    case 3:
      return 10;
    case 4:
      return 20;
    case 10:
      return 80;
    default:
      return 0;
  }
}

}  // namespace

bool AbilityStorage::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t count = 0;
  stream >> count;
  // Pairs collect in a local map that replaces the member after the whole record has been read, so
  // a truncated record cannot leave a mixture of old and new amounts.
  std::map<int32_t, int16_t> read;
  // Pairs are read one by one: the count never sizes anything.
  for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
    uint8_t kind = 0;
    int16_t amount = 0;
    stream >> kind >> amount;
    if (!stream.HasReadError()) read[kind] = amount;
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "AbilityStorage::Read: truncated record";
    return false;
  }
  amounts_ = std::move(read);
  return true;
}

int32_t AbilityStorage::GetValue(int32_t kind) const {
  const auto found = amounts_.find(kind);
  // Owning 3 of kind 3 gives 3 + 10 = 13; owning none gives 10.
  return (found == amounts_.end() ? 0 : found->second) + BaseAmountOf(kind);
}

void AbilityStorage::Add(int32_t kind, int16_t delta) {
  const auto found = amounts_.find(kind);
  if (found == amounts_.end()) {
    if (delta > 0) amounts_.emplace(kind, delta);
    return;
  }
  // Added in 32 bits so the sum cannot wrap before the clamp: 32000 + 1000 gives 33000 and is
  // stored as 32767, while 5 - 8 is stored as 0.
  const int32_t sum = int32_t{found->second} + int32_t{delta};
  found->second = static_cast<int16_t>(std::clamp(sum, 0, 32767));
}

}  // namespace qlx
