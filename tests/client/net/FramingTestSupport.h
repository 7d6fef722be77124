#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "client/net/FramingParams.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test {

using Bytes = std::vector<uint8_t>;

// The framing values the hand-written vectors were made with.
inline FramingParams PinnedParams() {
  FramingParams params;
  params.scrambleKey = 0x5C;
  params.checksumMultiplier = 40503;
  params.maxDatagramSize = 100000;
  params.inflateCap = 16 * 1024 * 1024;
  return params;
}

// The same bytes for the same seed.
inline Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(generator());
  return bytes;
}

// Payload sizes for pack-and-parse tables: empty, one byte, both sides of the compression threshold, and
// one near the size limit; the rows are named "Size<n>Flags<f>".
inline const std::vector<size_t> kRoundTripSizes = {0, 1, 59, 60, 100000};
inline std::string SizeAndFlagsName(const testing::TestParamInfo<std::tuple<size_t, uint8_t>>& info) {
  return "Size" + std::to_string(std::get<0>(info.param)) + "Flags" + std::to_string(std::get<1>(info.param));
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace qlx::test
