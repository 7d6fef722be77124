#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {

// One protocol message of either server: a 16-bit command id and a body (null when there is none).
class DataGram : public Counted {
 public:
  explicit DataGram(int16_t commandId, IntrusivePtr<MemoryFile> messageBody = nullptr);

  // The body to write a request into, created empty on first use.
  MemoryFile& Body();
  // The body's size; 0 without a body.
  int32_t BodySize() const;
  // The bytes after the body's read position; 0 without a body.
  int32_t UnreadSize() const;

  // A new rewound stream holding the id and every byte of the body (whatever its read position); null
  // for a null message.
  static IntrusivePtr<MemoryFile> WritePayload(const IntrusivePtr<DataGram>& message);
  // The message of a received payload: null under 2 bytes; with more than 2 the body is the payload
  // itself, positioned after the id.
  static IntrusivePtr<DataGram> FromNetDatagram(const IntrusivePtr<MemoryFile>& payload);

  int16_t id;
  IntrusivePtr<MemoryFile> body;
};

}  // namespace qlx
