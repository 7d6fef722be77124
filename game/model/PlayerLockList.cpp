/*
 * Loads the account's locks with a separately sent total, replacing both only after each lock has
 * been read, and sums the locks' costs.
 */
#include "game/model/PlayerLockList.h"

#include <limits>
#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

void PlayerLockList::Clear() {
  locks.clear();
  total = 0;
}

bool PlayerLockList::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int32_t readTotal = 0;
  uint16_t count = 0;
  stream >> readTotal >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerLockList::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<PlayerLock>> read;
  for (uint32_t i = 0; i < count; ++i) {
    // These arguments are only initial values; a successful Read overwrites them all.
    auto lock = MakeIntrusive<PlayerLock>(0, 0, 0, 2, 0, std::u16string());
    if (!lock->Read(file)) return false;
    read.push_back(std::move(lock));
  }
  locks = std::move(read);
  total = readTotal;
  return true;
}

int32_t PlayerLockList::SumAmounts() const {
  // Sums in 64 bits, skips costs of 0 or less and caps the result: two costs of 2000000000 give
  // 2147483647.
  int64_t sum = 0;
  for (const auto& lock : locks) {
    if (lock->cost > 0) sum += lock->cost;
  }
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(sum > kMax ? kMax : sum);
}

}  // namespace qlx
