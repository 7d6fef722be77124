#pragma once

#include <cstdint>

#include "client/net/FramingParams.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {

// One framed datagram in memory: the header fields and the payload (never null).
class NetDatagram {
 public:
  static constexpr uint8_t kSignature = 18;
  static constexpr int32_t kHeaderSize = 8;
  static constexpr int32_t MinCompressSize = 60;  // shorter payloads are never compressed

  // Flag bits.
  static constexpr uint8_t kChecksum = 0x01;
  static constexpr uint8_t kCompressed = 0x02;
  static constexpr uint8_t kScrambled = 0x04;
  static constexpr uint8_t kKeepAlive = 0x80;

  // Takes the payload, or a new empty one when null, and rewinds it.
  explicit NetDatagram(IntrusivePtr<MemoryFile> payload = nullptr);

  // Packs in place for sending with the requested bits: scramble, compress (from MinCompressSize on),
  // length, checksum, keep-alive.
  void prepare_to_send(uint8_t flags, const FramingParams& params = CurrentFramingParams());
  // 0 on success, 3 when the checksum does not match, 4 when the payload cannot be inflated.
  int32_t Unpack(const FramingParams& params = CurrentFramingParams());
  // Unpack for the length bytes as received, read where they lie into a new payload (the header fields
  // already set): the same results as reading them into the payload and calling Unpack, in fewer passes.
  // After a failure the datagram is only fit to be dropped.
  int32_t UnpackFrom(const uint8_t* bytes, const FramingParams& params = CurrentFramingParams());

  uint8_t signature = kSignature;
  uint8_t flags = 0;
  int32_t length = 0;
  uint16_t checksum = 0;
  IntrusivePtr<MemoryFile> payload;
};

}  // namespace qlx
