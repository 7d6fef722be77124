#include "client/net/DatagramChecksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace qlx;
using Bytes = std::vector<uint8_t>;

Bytes AllOnes(size_t count) { return Bytes(count, 0xFF); }

// 0, 1, … 250, 0, 1, …
Bytes Ramp(size_t count) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
  return bytes;
}

// Adler-32 values as zlib gives them. Runs of 0xFF are the largest sums; the lengths sit on both sides of
// the block size (32) and of the longest run summed before reducing (5536, 5552).
TEST(DatagramChecksum, CopyScrambledAdler32GivesZlibsAdler32) {
  const struct {
    Bytes bytes;
    uint32_t adler;
  } cases[] = {
      {{}, 0x00000001},
      {{'W', 'i', 'k', 'i', 'p', 'e', 'd', 'i', 'a'}, 0x11E60398},
      {AllOnes(31), 0xEE3E1EE2},
      {AllOnes(32), 0x0E2E1FE1},
      {AllOnes(63), 0xD8C83EC2},
      {AllOnes(64), 0x18983FC1},
      {AllOnes(5536), 0xAFD08B9C},
      {AllOnes(5552), 0xF18F9B8C},
      {AllOnes(5553), 0x8E299C8B},
      {AllOnes(70000), 0x2A286E81},
      {Ramp(1), 0x00010001},
      {Ramp(33), 0x17810211},
      {Ramp(100), 0x8B7C1357},
      {Ramp(1024), 0x64B8EB0A},
      {Ramp(5600), 0x5E4E949C},
      {Ramp(70000), 0x4EE37EE9},
  };
  for (const auto& c : cases) {
    Bytes copy(c.bytes.size(), 0x11);
    EXPECT_EQ(CopyScrambledAdler32(c.bytes.data(), copy.data(), c.bytes.size(), 0), c.adler)
        << c.bytes.size();
    EXPECT_EQ(copy, c.bytes) << c.bytes.size();
  }
}

// The key applies to the copy only; the sums are over the bytes as they were.
TEST(DatagramChecksum, CopyScrambledAdler32ScramblesTheCopy) {
  for (const size_t count : {5u, 32u, 100u, 70000u}) {
    const Bytes ones = AllOnes(count);
    Bytes copy(count);
    const uint32_t plain = CopyScrambledAdler32(ones.data(), copy.data(), count, 0);
    EXPECT_EQ(CopyScrambledAdler32(ones.data(), copy.data(), count, 0x5C), plain) << count;
    EXPECT_EQ(copy, Bytes(count, 0xA3)) << count;
  }
  const Bytes ramp = Ramp(300);
  Bytes copy(ramp.size());
  CopyScrambledAdler32(ramp.data(), copy.data(), ramp.size(), 0x5C);
  EXPECT_EQ(copy[0], 0x5C);
  EXPECT_EQ(copy[31], 0x43);
  EXPECT_EQ(copy[32], 0x7C);
  EXPECT_EQ(copy[299], 0x6C);  // 48 ^ 0x5C
}

// A sum carried over from the first part of the bytes gives the sum of the whole.
TEST(DatagramChecksum, CopyScrambledAdler32CarriesOn) {
  const Bytes ramp = Ramp(70000);
  Bytes copy(ramp.size());
  for (const size_t split : {1u, 31u, 1000u, 5552u, 69999u}) {
    const uint32_t head = CopyScrambledAdler32(ramp.data(), copy.data(), split, 0);
    EXPECT_EQ(CopyScrambledAdler32(ramp.data() + split, copy.data() + split, ramp.size() - split, 0, head),
              0x4EE37EE9u)
        << split;
  }
}

}  // namespace
