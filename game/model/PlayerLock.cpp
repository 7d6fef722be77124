/*
 * Constructs an account lock from given values or loads it from a stream, going through a copy so
 * that a failed read leaves the lock as it was.
 */
#include "game/model/PlayerLock.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

// There is no parameter for reference1; it stays 0 until Read supplies it.
PlayerLock::PlayerLock(int64_t reference2Value, int64_t untilValue, int64_t sinceValue, int16_t kindValue,
                       int32_t costValue, std::u16string textValue)
    : reference2(reference2Value),
      until(untilValue),
      since(sinceValue),
      kind(kindValue),
      cost(costValue),
      text(std::move(textValue)) {}

bool PlayerLock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  PlayerLock read(*this);
  // The order of these reads is the stream layout and must not change.
  stream >> read.reference1 >> read.reference2 >> read.until >> read.since >> read.kind >> read.cost >>
      read.text;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerLock::Read: truncated record";
    return false;
  }
  *this = std::move(read);
  return true;
}

}  // namespace qlx
