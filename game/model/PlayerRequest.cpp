/*
 * Creates requests with a running id and a receive time, fills them from a stream and tells when
 * they have run out. The receive time is set by the constructor and not by Read, so the lifetime
 * counts from the creation of the object.
 */
#include "game/model/PlayerRequest.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"

namespace qlx {

namespace {

// The process-wide request count; reset with the singletons.
struct PlayerRequestIds {
  // Each constructed request takes a number, even when Read then replaces its id with the one from
  // the stream.
  int32_t next = 1;
};

int64_t RequestNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

}  // namespace

PlayerRequest::PlayerRequest(int64_t senderIdValue, int32_t value1Value, int32_t value2Value,
                             uint32_t kindValue)
    : id(Singleton<PlayerRequestIds>::Instance().next++),
      senderId(senderIdValue),
      kind(kindValue),
      value1(value1Value),
      value2(value2Value),
      received(RequestNow()) {}

bool PlayerRequest::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Starts as a copy so that value1, value2, received and receiverId, which the record does not
  // carry, survive the final assignment.
  PlayerRequest read(*this);
  stream >> read.id >> read.senderId >> read.senderNick >> read.argument >> read.kind >> read.lifetime;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerRequest::Read: truncated record";
    return false;
  }
  *this = std::move(read);
  return true;
}

// The comparison is strict: received at 1000 with a lifetime of 60000, a request is still valid at
// 61000 and expired at 61001.
bool PlayerRequest::IsExpired() const {
  // In 64 bits: a hostile lifetime cannot overflow the sum.
  return received + static_cast<int64_t>(lifetime) < RequestNow();
}

}  // namespace qlx
