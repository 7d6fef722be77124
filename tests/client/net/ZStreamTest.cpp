/*
 * Runs inflation and deflation between byte buffers and memory files and checks both the result
 * code and the bytes left in the destination. The streams at the top feed a table of rows, some
 * cut short or with a byte changed, and each row runs once from memory and once through a source
 * file. The tests after the table vary cap and reserve together, apply the XOR key, check the
 * capacity taken for short output and make round trips through DeflateStream.
 */
#include "client/net/ZStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;
using qlx::test::BytesOf;
using Bytes = std::vector<uint8_t>;

// zlib streams of "hello", 5000 'a' and 1024 'b' (level 6).
const Bytes kHello = {0x78, 0x9C, 0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0x00, 0x06, 0x2C, 0x02, 0x15};
const Bytes kFiveThousandA = {0x78, 0x9C, 0xED, 0xC1, 0x31, 0x01, 0x00, 0x00, 0x00, 0xC2,
                              0xA0, 0xAC, 0xEB, 0x5F, 0xC2, 0x14, 0x7E, 0x40, 0x01, 0x00,
                              0x00, 0x00, 0x00, 0x6F, 0x03, 0x4B, 0x6F, 0x66, 0xF2};
const Bytes kThousandTwentyFourB = {0x78, 0x9C, 0x4B, 0x4A, 0x1A, 0x05, 0xA3, 0x60, 0x14,
                                    0x8C, 0x54, 0x00, 0x00, 0xF5, 0xF0, 0x88, 0x10};

// "hello" in stored blocks (deflate's form for bytes it cannot shrink): one final block; two blocks; a
// stored block then a final fixed-code block.
const Bytes kStoredHello = {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0x68,
                            0x65, 0x6C, 0x6C, 0x6F, 0x06, 0x2C, 0x02, 0x15};
// The table changes bytes of these streams by index, so a stream that is edited here needs its
// With and WithoutLast arguments checked too.
const Bytes kStoredHelloTwoBlocks = {0x78, 0x01, 0x00, 0x02, 0x00, 0xFD, 0xFF, 0x68, 0x65, 0x01, 0x03,
                                     0x00, 0xFC, 0xFF, 0x6C, 0x6C, 0x6F, 0x06, 0x2C, 0x02, 0x15};
const Bytes kStoredThenFixedHello = {0x78, 0x01, 0x00, 0x02, 0x00, 0xFD, 0xFF, 0x68, 0x65,
                                     0xCB, 0xC9, 0xC9, 0x07, 0x00, 0x06, 0x2C, 0x02, 0x15};

// The count must not exceed the size, or the end would lie before the beginning. A zlib stream
// ends in a four-byte check, so a count of 4 removes exactly that and leaves the compressed data
// whole.
Bytes WithoutLast(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.end() - count); }

// The bytes with the one at index changed to value.
Bytes With(Bytes bytes, size_t index, uint8_t value) {
  // The index is not checked and must lie inside the bytes. The parameter is a copy, so the shared
  // streams stay as they are and calls can be nested to change two bytes.
  bytes[index] = value;
  return bytes;
}

// The stream followed by two bytes that are not part of it.
Bytes WithTrailingBytes(Bytes bytes) {
  bytes.insert(bytes.end(), {0xDE, 0xAD});
  return bytes;
}

// One call and what it must leave behind. The output is compared on failure as well, so a failing
// row also states which bytes survive.
struct InflateRow {
  const char* name;
  Bytes stream;
  int32_t reserve;  // the destination's capacity before the call (rounded up to at least 1024; 0: none)
  // Inclusive: 5000 bytes of output pass with a cap of 5000.
  int64_t maxOutput;
  int32_t result;
  Bytes output;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InflateRow. Without it a failing row would be printed as raw object bytes.
void PrintTo(const InflateRow& row, std::ostream* out) { *out << row.name; }

// Reserve 0 takes the way through the stack room and any other value the reserved room, so many
// streams appear with both. The rows for the preset dictionary, the window and the method change
// the second header byte along with the meaning of the header: zlib wants the two bytes, read as
// one big-endian number, to be a multiple of 31, and 0x7820 is 31 * 992. Otherwise they would fail
// for the same reason as BadHeader, where 0x789D is no multiple.
std::vector<InflateRow> InflateRows() {
  const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
  // A stream cut short answers Z_BUF_ERROR and keeps what was decoded, so "hello" without its
  // check still arrives whole. A corrupt one answers Z_DATA_ERROR and loses the room being filled:
  // with the last check byte of the 5000 'a' changed, reserve 16 (rounded up to 1024) keeps 1024
  // bytes and reserve 0 keeps 4096.
  return {
      {"EndsInTheFirstRoom", kHello, 64, 1000, 0, hello},
      {"EndsInTheStackRoom", kHello, 0, 1000, 0, hello},
      {"FillsTheFirstRoomExactly", kThousandTwentyFourB, 1024, 1 << 20, 0, Bytes(1024, 'b')},
      // Past the first room the stream goes on with its window from the heap, matches reaching back
      // across the rooms.
      {"PassesTheFirstRoom", kFiveThousandA, 16, 1 << 20, 0, Bytes(5000, 'a')},
      {"PassesTheStackRoom", kFiveThousandA, 0, 1 << 20, 0, Bytes(5000, 'a')},
      {"EndsAtTheCap", kFiveThousandA, 16, 5000, 0, Bytes(5000, 'a')},
      {"EndsAtTheCapFromTheStack", kFiveThousandA, 0, 5000, 0, Bytes(5000, 'a')},
      {"CutShortInTheFirstRoom", WithoutLast(kHello, 4), 64, 1000, Z_BUF_ERROR, hello},
      {"CutShortInTheStackRoom", WithoutLast(kHello, 4), 0, 1000, Z_BUF_ERROR, hello},
      {"CutShortAfterGrowing", WithoutLast(kFiveThousandA, 4), 16, 1 << 20, Z_BUF_ERROR, Bytes(5000, 'a')},
      {"CutShortPastTheStackRoom", WithoutLast(kFiveThousandA, 4), 0, 1 << 20, Z_BUF_ERROR, Bytes(5000, 'a')},
      {"NoInput", {}, 64, 1000, Z_BUF_ERROR, {}},
      {"NoInputNoRoom", {}, 0, 1000, Z_BUF_ERROR, {}},
      {"BadHeader", {0x78, 0x9D, 0xCB, 0x48}, 64, 1000, Z_DATA_ERROR, {}},
      {"BadHeaderNoRoom", {0x78, 0x9D, 0xCB, 0x48}, 0, 1000, Z_DATA_ERROR, {}},
      {"BadCheck", With(kHello, 12, 0x16), 0, 1000, Z_DATA_ERROR, {}},
      {"BadCheckInTheFirstRoom", With(kHello, 12, 0x16), 64, 1000, Z_DATA_ERROR, {}},
      // The rooms filled before the check keep their bytes.
      {"BadCheckAfterGrowing", With(kFiveThousandA, 28, 0xF3), 16, 1 << 20, Z_DATA_ERROR, Bytes(1024, 'a')},
      {"BadCheckPastTheStackRoom", With(kFiveThousandA, 28, 0xF3), 0, 1 << 20, Z_DATA_ERROR,
       Bytes(4096, 'a')},
      {"BytesAfterTheEnd", WithTrailingBytes(kHello), 0, 1000, 0, hello},
      {"Stored", kStoredHello, 0, 1000, 0, hello},
      {"StoredIntoTheFirstRoom", kStoredHello, 64, 1000, 0, hello},
      {"StoredTwoBlocks", kStoredHelloTwoBlocks, 0, 1000, 0, hello},
      {"StoredThenFixedCodes", kStoredThenFixedHello, 0, 1000, 0, hello},
      {"StoredWithBytesAfterTheEnd", WithTrailingBytes(kStoredHello), 0, 1000, 0, hello},
      {"StoredAtTheCap", kStoredHello, 0, 5, 0, hello},
      {"StoredPastTheCap", kStoredHello, 0, 4, Z_BUF_ERROR, {}},
      {"StoredPastTheCapIntoTheFirstRoom", kStoredHello, 64, 4, Z_BUF_ERROR, {}},
      {"StoredWithoutItsCheck", WithoutLast(kStoredHello, 4), 0, 1000, Z_BUF_ERROR, hello},
      {"StoredCheckCutShort", WithoutLast(kStoredHello, 1), 64, 1000, Z_BUF_ERROR, hello},
      {"StoredCutInTheBlock", WithoutLast(kStoredHello, 6), 0, 1000, Z_BUF_ERROR, {'h', 'e', 'l'}},
      {"StoredCutInTheLength", WithoutLast(kStoredHello, 12), 0, 1000, Z_BUF_ERROR, {}},
      {"StoredSecondBlockCut", WithoutLast(kStoredHelloTwoBlocks, 9), 0, 1000, Z_BUF_ERROR, {'h', 'e'}},
      {"StoredBadComplement", With(kStoredHello, 5, 0xFB), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredSecondBadComplement", With(kStoredHelloTwoBlocks, 12, 0xFD), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredBadCheck", With(kStoredHello, 15, 0x16), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredBadCheckIntoTheFirstRoom", With(kStoredHello, 15, 0x16), 64, 1000, Z_DATA_ERROR, {}},
      {"StoredBadCheckTwoBlocks", With(kStoredHelloTwoBlocks, 17, 0x07), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredBlockType3", With(kStoredHello, 2, 0x07), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredWithPresetDictionary", With(kStoredHello, 1, 0x20), 0, 1000, Z_NEED_DICT, {}},
      {"StoredWindowTooLarge", With(With(kStoredHello, 0, 0x88), 1, 0x1C), 0, 1000, Z_DATA_ERROR, {}},
      {"StoredMethodNotDeflate", With(With(kStoredHello, 0, 0x77), 1, 0x09), 0, 1000, Z_DATA_ERROR, {}},
  };
}

class ZStreamInflate : public testing::TestWithParam<InflateRow> {};

TEST_P(ZStreamInflate, AnswersItsResultWithTheBytesThatCame) {
  const InflateRow& row = GetParam();
  MemoryFile destination(row.reserve);
  EXPECT_EQ(
      InflateBytes(row.stream.data(), static_cast<int32_t>(row.stream.size()), &destination, row.maxOutput),
      row.result);
  EXPECT_EQ(BytesOf(destination), row.output);

  // The same through a source file.
  auto source = test::FileOf(row.stream);
  // A fresh destination with the same reserve, so that the second run starts from the same
  // capacity and holds no bytes of the first.
  MemoryFile again(row.reserve);
  EXPECT_EQ(InflateStream(source.get(), &again, row.maxOutput), row.result);
  EXPECT_EQ(BytesOf(again), row.output);
}

INSTANTIATE_TEST_SUITE_P(Table, ZStreamInflate, testing::ValuesIn(InflateRows()),
                         [](const testing::TestParamInfo<InflateRow>& info) {
                           // The row name becomes part of the test name, so it must be unique and
                           // made of letters, digits and underscores only.
                           return std::string(info.param.name);
                         });

TEST(ZStream, OneBytePastTheCapFailsWithNoMoreThanTheCap) {
  for (const int64_t cap : {1000, 4999}) {
    // With 8192 reserved the whole output would fit, so there it is the cap and not the capacity
    // that has to stop it.
    for (const int32_t reserve : {0, 16, 8192}) {
      MemoryFile destination(reserve);
      EXPECT_EQ(
          InflateBytes(kFiveThousandA.data(), static_cast<int32_t>(kFiveThousandA.size()), &destination, cap),
          Z_BUF_ERROR)
          << cap << " " << reserve;
      // Only the upper limit is checked, not how many bytes are kept.
      EXPECT_LE(destination.GetSize(), cap) << cap << " " << reserve;
    }
  }
}

// The key applies to every byte, through the stack room, the reserved room and the rooms grown after.
TEST(ZStream, KeyScramblesEveryOutputByte) {
  const Bytes helloScrambled = {0x34, 0x39, 0x30, 0x30, 0x33};  // "hello" ^ 0x5C
  // The check at the end of a stream covers the plain bytes, and matches copy earlier plain bytes.
  // The long run of 'a' (0x61 ^ 0x5C = 0x3D) would show a match that read scrambled output back:
  // 0x3D scrambled again is 0x61.
  const struct {
    const Bytes* stream;
    int32_t reserve;
    Bytes output;
  } cases[] = {{&kHello, 0, helloScrambled},
               {&kHello, 64, helloScrambled},
               {&kFiveThousandA, 0, Bytes(5000, 0x3D)},
               {&kFiveThousandA, 16, Bytes(5000, 0x3D)},
               {&kStoredHello, 0, helloScrambled},
               {&kStoredHelloTwoBlocks, 64, helloScrambled},
               {&kStoredThenFixedHello, 0, helloScrambled}};
  for (const auto& c : cases) {
    MemoryFile destination(c.reserve);
    EXPECT_EQ(
        InflateBytes(c.stream->data(), static_cast<int32_t>(c.stream->size()), &destination, 1 << 20, 0x5C),
        0)
        << c.reserve;
    EXPECT_EQ(BytesOf(destination), c.output) << c.reserve;
  }
}

TEST(ZStream, ShortOutputWithoutReservedRoomTakesOnlyTheSmallestBuffer) {
  MemoryFile destination;
  ASSERT_EQ(InflateBytes(kHello.data(), static_cast<int32_t>(kHello.size()), &destination), 0);
  // Five bytes still take 1024, the smallest capacity a file rounds up to.
  EXPECT_EQ(destination.GetCapacity(), 1024);
}

// Level 0 writes stored blocks of at most 65535 bytes: a longer output spans several.
TEST(ZStream, StoredBlocksInflateBack) {
  Bytes bytes(150000);
  // i * 7 alone repeats every 256 bytes; the slowly growing second term breaks that up, so a
  // misplaced piece does not go unnoticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  auto source = test::FileOf(bytes);
  MemoryFile packed;
  ASSERT_EQ(DeflateStream(source.get(), &packed, Z_NO_COMPRESSION), 0);
  // The sum is the data, the two-byte header, five bytes in front of each stored block and the
  // four-byte check. There are three blocks: 65535 + 65535 + 18930 = 150000.
  EXPECT_EQ(packed.GetSize(), 150000 + 2 + 3 * 5 + 4);
  // No reserve, one that must grow, and one larger than the whole output.
  for (const int32_t reserve : {0, 1024, 200000}) {
    MemoryFile unpacked(reserve);
    // The same packed file is read on every pass and again below without a rewind here, so
    // InflateStream must not depend on where the last use left it.
    ASSERT_EQ(InflateStream(&packed, &unpacked), 0) << reserve;
    EXPECT_EQ(BytesOf(unpacked), bytes) << reserve;
  }
  MemoryFile capped;
  EXPECT_EQ(InflateStream(&packed, &capped, 149999), Z_BUF_ERROR);
  EXPECT_LE(capped.GetSize(), 149999);
}

TEST(ZStream, DeflatedBytesInflateBack) {
  Bytes text;
  // The remainder stays within 0 to 6, which leaves out the literal's terminating zero.
  for (int i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("stream "[i % 7]));
  auto source = test::FileOf(text);
  MemoryFile packed;
  ASSERT_EQ(DeflateStream(source.get(), &packed, Z_DEFAULT_COMPRESSION), 0);
  // A loose limit, since the exact size depends on the zlib in use.
  EXPECT_LT(packed.GetSize(), 100);
  MemoryFile unpacked;
  ASSERT_EQ(InflateStream(&packed, &unpacked), 0);
  EXPECT_EQ(BytesOf(unpacked), text);
}

}  // namespace
