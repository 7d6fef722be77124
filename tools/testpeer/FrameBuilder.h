#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/net/FramingParams.h"

namespace qlx::testpeer {

using Bytes = std::vector<uint8_t>;

// Deliberate faults for a frame: each set field replaces what packing produced.
struct FrameOverrides {
  std::optional<uint8_t> signature;
  std::optional<uint8_t> flags;
  std::optional<int32_t> length;
  std::optional<uint16_t> checksum;
  bool corruptZlib = false;  // the payload becomes a broken zlib stream with bit 1 set (checksum kept valid)
};

// A payload of a command: the id (uint16, little-endian) and the body.
Bytes CommandPayload(uint16_t id, const Bytes& body);
// The wire bytes of the payload packed with the flags, then the overrides applied.
Bytes BuildFrame(const Bytes& payload, uint8_t flags, const FrameOverrides& overrides = {},
                 const FramingParams& params = CurrentFramingParams());
// "0A FF ..." (upper case, blank between bytes).
std::string ToHex(const uint8_t* data, size_t size);

}  // namespace qlx::testpeer
