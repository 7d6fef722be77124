/*
 * Checks the crash dump reader against a dump assembled byte by byte, so the layout is pinned
 * without help from a writer. The good dump must give back its values; damaged copies must be
 * refused with one log line and no registers or frames. A last test flips single bits in
 * everything before the map text and limits how much may be read. The fixed offsets in the tests
 * depend on the layout built here.
 */
#include "engine/core/crash/CrashDump.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

// A version-1 dump written out by hand: 2 registers, 1 frame, a stamp and a map line.
std::string HandWrittenDump() {
  // The length is given because many fields hold zero bytes, which would end a plain C string
  // early. Numbers are little-endian: 39 30 is 0x3039, or 12345.
  std::string bytes("QLXDUMP1", 8);
  bytes += std::string("\x01\x00\x00\x00", 4);                  // version
  bytes += std::string("\x00\x80\x3e\xd5\xde\xb1\x9d\x01", 8);  // file time
  bytes += std::string("\x39\x30\x00\x00", 4);                  // pid 12345
  bytes += std::string("\x3a\x30\x00\x00", 4);                  // tid 12346
  bytes += std::string("\x08\x00\x00\x00", 4);                  // SIGFPE
  bytes += std::string("\x01\x00\x00\x00", 4);                  // FPE_INTDIV
  bytes += std::string("\x00\x00\x00\x00\x00\x00\x00\x00", 8);  // data address
  bytes += std::string("\x34\x12\x40\x00\x00\x00\x00\x00", 8);  // instruction address 0x401234
  // The register count, at offset 52. Two registers of 8 bytes follow, which puts the frame count
  // at 72.
  bytes += std::string("\x02\x00\x00\x00", 4);
  bytes += std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
  bytes += std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8);
  bytes += std::string("\x01\x00\x00\x00", 4);
  bytes += std::string("\x38\x12\x40\x00\x00\x00\x00\x00", 8);
  std::string stamp = "Jun 18 2020 10:56:48";
  // The stamp field is 32 bytes wide: 20 characters of text and 12 zero bytes, which the reader
  // must strip.
  stamp.resize(32, '\0');
  bytes += stamp;
  bytes += "00400000-00401000 r-xp 00000000 08:01 42 /games/crash_child\n";
  return bytes;
}

TEST(CrashDump, ReadsAHandWrittenDump) {
  CrashDump dump;
  ASSERT_TRUE(ReadCrashDump(HandWrittenDump(), dump));
  EXPECT_EQ(dump.version, 1u);
  EXPECT_EQ(dump.processId, 12345u);
  EXPECT_EQ(dump.threadId, 12346u);
  EXPECT_EQ(dump.signal, 8);
  EXPECT_EQ(dump.code, 1);
  EXPECT_EQ(dump.instructionAddress, 0x401234u);
  EXPECT_EQ(dump.registers, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(dump.frames, (std::vector<uint64_t>{0x401238}));
  EXPECT_EQ(dump.buildStamp, "Jun 18 2020 10:56:48");
  EXPECT_EQ(dump.maps, "00400000-00401000 r-xp 00000000 08:01 42 /games/crash_child\n");
}

TEST(CrashDump, RefusesBrokenDumpsWithOneLine) {
  const std::string good = HandWrittenDump();
  std::string wrong_magic = good;
  wrong_magic[3] = 'X';
  std::string wrong_version = good;
  // Offset 8 is the low byte of the version, right after the eight magic bytes.
  wrong_version[8] = 2;
  std::string huge_registers = good;
  // At 8 bytes each this asks for 2^34 bytes, which is 0 in 32-bit arithmetic, so a size check
  // done in 32 bits would let it through.
  huge_registers.replace(52, 4, std::string("\x00\x00\x00\x80", 4));  // 2^31 registers
  std::string huge_frames = good;
  huge_frames.replace(72, 4, std::string("\xff\xff\xff\x7f", 4));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"magic only", good.substr(0, 8)},
      {"cut in the header", good.substr(0, 30)},
      {"cut in the registers", good.substr(0, 70)},
      {"cut in the stamp", good.substr(0, 100)},
      {"wrong magic", wrong_magic},
      {"wrong version", wrong_version},
      {"2^31 registers", huge_registers},
      {"huge frame count", huge_frames},
  };
  for (const auto& c : cases) {
    // A new recording for each case, so the count below covers this dump alone.
    auto log = AttachRecordingLog();
    CrashDump dump;
    EXPECT_FALSE(ReadCrashDump(c.bytes, dump)) << c.name;
    EXPECT_EQ(log->CountLinesWith("ReadCrashDump: "), 1u) << c.name;
    EXPECT_TRUE(dump.registers.empty() && dump.frames.empty()) << c.name;
  }
}

TEST(CrashDump, SurvivesEveryBitFlip) {
  const std::string good = HandWrittenDump();
  // 116 bytes is everything before the map text: 84 up to the end of the one frame, and 32 for the
  // stamp.
  for (size_t bit = 0; bit < 8 * 116; ++bit) {
    std::string flipped = good;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    CrashDump dump;
    // Either answer is allowed, as a flip in the process id, say, still leaves a readable dump.
    // What must hold is that a damaged count can't yield a huge list.
    if (ReadCrashDump(flipped, dump)) {
      EXPECT_LE(dump.registers.size() + dump.frames.size(), 128u);
    }
  }
}

}  // namespace
}  // namespace qlx
