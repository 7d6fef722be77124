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

Bytes WithoutLast(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.end() - count); }

struct InflateRow {
  const char* name;
  Bytes stream;
  int32_t reserve;  // the destination's capacity before the call (rounded up to at least 1024; 0: none)
  int64_t maxOutput;
  int32_t result;
  Bytes output;
};

void PrintTo(const InflateRow& row, std::ostream* out) { *out << row.name; }

std::vector<InflateRow> InflateRows() {
  const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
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
  MemoryFile again(row.reserve);
  EXPECT_EQ(InflateStream(source.get(), &again, row.maxOutput), row.result);
  EXPECT_EQ(BytesOf(again), row.output);
}

INSTANTIATE_TEST_SUITE_P(Table, ZStreamInflate, testing::ValuesIn(InflateRows()),
                         [](const testing::TestParamInfo<InflateRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(ZStream, OneBytePastTheCapFailsWithNoMoreThanTheCap) {
  for (const int64_t cap : {1000, 4999}) {
    for (const int32_t reserve : {0, 16, 8192}) {
      MemoryFile destination(reserve);
      EXPECT_EQ(
          InflateBytes(kFiveThousandA.data(), static_cast<int32_t>(kFiveThousandA.size()), &destination, cap),
          Z_BUF_ERROR)
          << cap << " " << reserve;
      EXPECT_LE(destination.GetSize(), cap) << cap << " " << reserve;
    }
  }
}

// The key applies to every byte, through the stack room, the reserved room and the rooms grown after.
TEST(ZStream, KeyScramblesEveryOutputByte) {
  const Bytes helloScrambled = {0x34, 0x39, 0x30, 0x30, 0x33};  // "hello" ^ 0x5C
  const struct {
    const Bytes* stream;
    int32_t reserve;
    Bytes output;
  } cases[] = {{&kHello, 0, helloScrambled},
               {&kHello, 64, helloScrambled},
               {&kFiveThousandA, 0, Bytes(5000, 0x3D)},
               {&kFiveThousandA, 16, Bytes(5000, 0x3D)}};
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
  EXPECT_EQ(destination.GetCapacity(), 1024);
}

TEST(ZStream, DeflatedBytesInflateBack) {
  Bytes text;
  for (int i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("stream "[i % 7]));
  auto source = test::FileOf(text);
  MemoryFile packed;
  ASSERT_EQ(DeflateStream(source.get(), &packed, Z_DEFAULT_COMPRESSION), 0);
  EXPECT_LT(packed.GetSize(), 100);
  MemoryFile unpacked;
  ASSERT_EQ(InflateStream(&packed, &unpacked), 0);
  EXPECT_EQ(BytesOf(unpacked), text);
}

}  // namespace
