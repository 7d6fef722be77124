#pragma once

// Frames written by hand from the wire format, with scramble key 0x5C and checksum multiplier 40503
// (PinnedParams): the guard that both the client's and the test peer's framing answer to.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/client/net/FramingTestSupport.h"

namespace qlx::test {

struct GoldenFrame {
  const char* name;
  Bytes payload;
  uint8_t flags;  // the flags asked for when packing
  Bytes wire;
};

// 6A ^ 5C = 36, 00 ^ 5C = 5C; sum 0x92 * 40503 = 0x5A3B5E -> 5E 3B; flags 1 | 4.
// Checksum only: sum 3 * 40503 = 121509 = 0x1DAA5 -> A5 DA.
inline const std::vector<GoldenFrame>& GoldenFrames() {
  static const std::vector<GoldenFrame> frames = {
      {"Command106", {0x6A, 0x00}, 7, {0x12, 0x05, 0x02, 0x00, 0x00, 0x00, 0x5E, 0x3B, 0x36, 0x5C}},
      {"KeepAlive", {}, 0x80, {0x12, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"EmptyWithFlags7", {}, 7, {0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"PlainNoFlags", {0x01, 0x02}, 0, {0x12, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02}},
      {"ChecksumOnly", {0x01, 0x02}, 1, {0x12, 0x01, 0x02, 0x00, 0x00, 0x00, 0xA5, 0xDA, 0x01, 0x02}},
  };
  return frames;
}

// Payload 6A 00 01 02 03 scrambled to 36 5C 5D 5E 5F, wrapped in a zlib stream with one stored block:
// header 78 01, block 01 (final, stored), LEN 05 00, NLEN FA FF, the bytes, Adler-32 04 B5 01 AD.
// Byte sum of the 16 bytes is 1419; 1419 * 40503 = 0x36CFADD -> DD FA.
inline const Bytes kStoredBlockFrame = {0x12, 0x07, 0x10, 0x00, 0x00, 0x00, 0xDD, 0xFA,  // header
                                        0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF,  // zlib + stored block
                                        0x36, 0x5C, 0x5D, 0x5E, 0x5F,              // scrambled bytes
                                        0x04, 0xB5, 0x01, 0xAD};                   // Adler-32
inline const Bytes kStoredBlockPayload = {0x6A, 0x00, 0x01, 0x02, 0x03};

inline std::string GoldenFrameName(const testing::TestParamInfo<GoldenFrame>& info) {
  return info.param.name;
}

// GoogleTest shows a frame by its name, not its bytes.
inline void PrintTo(const GoldenFrame& frame, std::ostream* out) { *out << frame.name; }

}  // namespace qlx::test
