#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// A request of another player waiting for the signed-in player's approval.
class PlayerRequest : public Counted {
 public:
  // The id is the next of a process-wide count starting at 1; received is the system timer's time now.
  PlayerRequest(int64_t senderIdValue, int32_t value1Value, int32_t value2Value, uint32_t kindValue);

  // int32 id, int64 senderId, string senderNick, int16 argument, uint32 kind, int32 lifetime. False (this
  // unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // True when received plus lifetime lies before the system timer's time now.
  bool IsExpired() const;
  bool IsKind2() const { return kind == 2; }

  int32_t id = 0;
  int64_t senderId = 0;
  std::string senderNick;  // as received
  int16_t argument = 0;
  uint32_t kind = 0;
  int32_t lifetime = 60000;  // ms
  int32_t value1 = 0;
  int32_t value2 = 0;
  int64_t received = 0;    // ms of the system timer
  int64_t receiverId = 0;  // the signed-in player the request reached; not on the wire
};

}  // namespace qlx
