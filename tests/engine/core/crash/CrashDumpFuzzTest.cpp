/*
 * Feeds the dump reader thousands of damaged dumps and passes if the process survives. Each round
 * builds a well-formed dump with random counts, then cuts it, flips bits, overwrites counts or
 * leaves it whole.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/fuzz/CrashDumpFuzzBody.h"

namespace {

// A well-formed dump with the given counts, then mutated: cut, bit flips, overwritten counts.
std::string SeedDump(std::mt19937& random) {
  // The explicit length keeps the zero bytes of the version, at which a plain C string would end.
  std::string bytes("QLXDUMP1\x01\x00\x00\x00", 12);
  // These 40 bytes follow the 12 above, so the register count lies at offset 52.
  bytes.append(8 + 4 * 4 + 8 * 2, '\x11');
  const uint32_t registers = random() % 30;
  bytes.append(reinterpret_cast<const char*>(&registers), 4);
  bytes.append(8 * registers, '\x22');
  const uint32_t frames = random() % 70;
  bytes.append(reinterpret_cast<const char*>(&frames), 4);
  bytes.append(8 * frames, '\x33');
  bytes.append(32, '\0');
  bytes.append(random() % 200, 'm');
  return bytes;
}

TEST(CrashDumpFuzz, SeededMutationsNeverCrash) {
  std::mt19937 random(20200618);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = SeedDump(random);
    switch (random() % 4) {
      case 0:
        bytes.resize(random() % (bytes.size() + 1));
        break;
      case 1:
        for (int flips = 1 + random() % 8; flips > 0; --flips)
          bytes[random() % bytes.size()] ^= 1 << (random() % 8);
        break;
      case 2:
        // The frame count lies at 56 + 8 * registers, so the second offset hits it when the random
        // number matches the register count and lands on other bytes otherwise.
        for (size_t at : {size_t{52}, size_t{56 + 8 * (random() % 30)}})
          if (at + 4 <= bytes.size()) bytes.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
        break;
      default:
        break;
    }
    qlx::fuzz::ReadDump(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  SUCCEED();
}

}  // namespace
