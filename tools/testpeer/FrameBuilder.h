#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/FramingParams.h"

namespace qlx::testpeer {

using Bytes = std::vector<uint8_t>;

// The frame layout as the servers write it, kept apart from the client's own packing so that each
// side checks the other.
inline constexpr uint8_t kFrameSignature = 0x12;
inline constexpr size_t kFrameHeaderSize = 8;  // signature, flags, int32 length, uint16 checksum
inline constexpr size_t kMinCompressSize = 60;
inline constexpr uint8_t kFrameChecksum = 0x01;
inline constexpr uint8_t kFrameCompressed = 0x02;
inline constexpr uint8_t kFrameScrambled = 0x04;
inline constexpr uint8_t kFrameKeepAlive = 0x80;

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
// The byte sum (modulo 65536) times the multiplier, low 16 bits.
uint16_t FrameChecksum(const Bytes& payload, uint16_t multiplier);
// The wire bytes of the payload packed with the flags, then the overrides applied.
Bytes BuildFrame(const Bytes& payload, uint8_t flags, const FrameOverrides& overrides = {},
                 const FramingParams& params = CurrentFramingParams());
// "0A FF ..." (upper case, blank between bytes).
std::string ToHex(const uint8_t* data, size_t size);

}  // namespace qlx::testpeer
