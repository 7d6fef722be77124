/*
 * Tests the full game record, which is the header followed by an extra text, a map setting and a
 * seed. Construction draws a random seed that may not be zero. The other tests read the 41-byte
 * fixture, write it back, cut it short and copy the record, to show that header and tail are read
 * as one unit and limited by the same rules as a header alone.
 */
#include "game/model/GameParams.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/files/MemoryFile.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// The header of the header fixture (id 1, "ab", "Hi"), then extra text "xy", map setting 5 and seed 7.
const std::vector<uint8_t> kGameParamsBytes = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x3C, 0x00, 0x01, 0x32,
    0x00, 0x00, 0x02, 0x00, 0x61, 0x62, 0x02, 0x00, 0x48, 0x00, 0x69, 0x00, 0x00, 0xFF, 0xFF,  // header
    0x02, 0x00, 0x78, 0x79,                                                                    // extra text
    0x05, 0x00,                                                                                // map setting
    0x07, 0x00, 0x00, 0x00,                                                                    // seed
};

// Zero is rejected as a seed. The draws 0, 0, 7 therefore cost three calls and give 7, and the 9
// is never taken.
TEST(GameParams, TheSeedIsDrawnAgainWhileItIsZero) {
  std::vector<uint32_t> draws = {0, 0, 7, 9};
  size_t next = 0;
  SetRandForTest([&] { return draws[next++]; });
  GameParams params;
  EXPECT_EQ(params.seed, 7);
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(params.mapSettingId, 1);
  EXPECT_TRUE(params.extraText.empty());
  EXPECT_EQ(params.turnTime, 60);
  EXPECT_EQ(params.reserved, -1);

  // The generator holds both variables by reference, so changing them here feeds the next
  // construction. 0xFFFFFFFE becomes −2 in the signed seed; it is not zero, so the single entry is
  // enough.
  draws = {0xFFFFFFFE};
  next = 0;
  EXPECT_EQ(GameParams().seed, -2);
}

TEST(GameParams, ReadsTheTailAndWritesItAgain) {
  std::vector<uint8_t> bytes = kGameParamsBytes;
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  GameParams params;
  ASSERT_TRUE(params.Read(file));
  // The count is 31 header bytes, 4 for the extra text, 2 for the map setting and 4 for the seed.
  // The added 0xEE stays unread.
  EXPECT_EQ(file->GetPosition(), 41);
  EXPECT_EQ(params.id, 1);
  EXPECT_EQ(params.title, "ab");
  EXPECT_EQ(params.text, u"Hi");
  EXPECT_EQ(params.extraText, "xy");
  EXPECT_EQ(params.mapSettingId, 5);
  EXPECT_EQ(params.seed, 7);

  auto out = MakeIntrusive<MemoryFile>();
  params.Write(IntrusivePtr<BaseFile>(out.get()));
  EXPECT_EQ(BytesOf(*out), kGameParamsBytes);
}

// Values out of range are corrected and do not make Read fail. The patched bytes keep the record's
// length, so the seed at its end must still come out as 7.
TEST(GameParams, TheHeaderIsValidatedAfterTheWholeRecord) {
  std::vector<uint8_t> bytes = kGameParamsBytes;
  bytes[12] = 0x05;  // turn time 5
  bytes[10] = 0xC8;  // game type 200
  GameParams params;
  ASSERT_TRUE(params.Read(StreamOf(bytes)));
  EXPECT_EQ(params.turnTime, 40);
  EXPECT_EQ(params.gameType, 3);
  EXPECT_EQ(params.seed, 7);
}

// Lengths 31 to 40 matter most: the header is complete there and only the tail is missing, yet the
// header fields must keep their old values too.
TEST(GameParams, ShorterPrefixesFailAndKeepTheRecord) {
  for (size_t length = 0; length < kGameParamsBytes.size(); ++length) {
    auto file = StreamOf(std::vector<uint8_t>(kGameParamsBytes.begin(),
                                              kGameParamsBytes.begin() + static_cast<ptrdiff_t>(length)));
    GameParams params;
    params.id = 99;
    params.seed = 12;
    params.mapSettingId = 3;
    params.turnTime = 77;
    EXPECT_FALSE(params.Read(file)) << length;
    EXPECT_EQ(params.id, 99) << length;
    EXPECT_EQ(params.seed, 12) << length;
    EXPECT_EQ(params.mapSettingId, 3) << length;
    EXPECT_EQ(params.turnTime, 77) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

// The flags differ from their defaults, and the seed must be copied instead of drawn anew as in a
// default construction.
TEST(GameParams, ACopyKeepsTheLocalFlags) {
  GameParams params;
  params.localFlagA = 2;
  params.localFlagB = 0;
  params.seed = 44;
  params.extraText = "e";
  const GameParams copy(params);
  EXPECT_EQ(copy.localFlagA, 2);
  EXPECT_EQ(copy.localFlagB, 0);
  EXPECT_EQ(copy.seed, 44);
  EXPECT_EQ(copy.extraText, "e");
}

}  // namespace
}  // namespace qlx::test
