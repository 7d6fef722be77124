/*
 * Checks how a prize message is decoded from a byte stream and how its source number becomes a
 * display name. The byte tests start from one valid record, kPrize, and either read it whole,
 * patch single bytes or cut it short. Read reports success as a bool, so the tests check both that
 * result and what the object holds afterwards.
 */
#include "game/model/PrizeNotify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A clan award prize (28 bytes).
const Bytes kPrize = {
    // source 5, award 12, level 300
    0x05, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00,
    // stuff 0x0102030405060708, ability kind 3, count 2, money 1500, experience 250
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x03, 0x00, 0x02, 0x00, 0xDC, 0x05, 0x00, 0x00, 0xFA,
    0x00};

TEST(PrizeNotify, ReadsTheTwentyEightBytes) {
  // The record is followed by sentinel data, so a position of exactly 28 shows that Read stops at
  // the record's end even when more input is available.
  auto file = StreamOf(WithSentinel(kPrize));
  PrizeNotify prize(-1, 0, 0);
  ASSERT_TRUE(prize.Read(file));
  EXPECT_EQ(file->GetPosition(), 28);
  EXPECT_EQ(prize.source, 5);
  EXPECT_EQ(prize.awardId, 12);
  EXPECT_EQ(prize.awardLevel, 300);
  EXPECT_EQ(prize.stuffId, 0x0102030405060708);
  EXPECT_EQ(prize.abilityKind, 3);
  EXPECT_EQ(prize.abilityCount, 2);
  EXPECT_EQ(prize.money, 1500);
  EXPECT_EQ(prize.experience, 250);
  EXPECT_EQ(prize.stuff, nullptr);
}

TEST(PrizeNotify, SixteenBitFieldsAreSignExtended) {
  Bytes bytes = kPrize;
  bytes[0] = 0xFF;
  bytes[1] = 0xFF;
  // Offsets 18 and 19 hold the ability kind: 2 + 4 + 4 + 8 bytes come before it. Zero extension
  // would turn 0xFFFF into 65535 instead of -1.
  bytes[18] = 0xFF;
  bytes[19] = 0xFF;
  PrizeNotify prize(-1, 0, 0);
  ASSERT_TRUE(prize.Read(StreamOf(bytes)));
  EXPECT_EQ(prize.source, -1);
  EXPECT_EQ(prize.abilityKind, -1);
  EXPECT_EQ(PrizeSourceName(prize.source), "");
}

TEST(PrizeNotify, ConstructorDefaults) {
  const PrizeNotify prize(-1, 0, 0);
  EXPECT_EQ(prize.source, -1);
  EXPECT_EQ(prize.awardId, 0);
  EXPECT_EQ(prize.awardLevel, 0);
  EXPECT_EQ(prize.stuffId, 0);
  EXPECT_EQ(prize.abilityKind, -1);
  EXPECT_EQ(prize.abilityCount, 0);
  EXPECT_EQ(prize.money, 0);
  EXPECT_EQ(prize.experience, 0);
  EXPECT_EQ(prize.stuff, nullptr);
}

TEST(PrizeNotify, SourceNamesAreBounded) {
  // Covers both neighbours of the named range 0 to 5, plus the int16_t extremes that the two-byte
  // source field can deliver.
  const struct {
    int32_t source;
    const char* name;
  } cases[] = {{0, "Medal"},
               {1, "Shopping"},
               {2, "Tournament place #1"},
               {3, "Tournament place #2"},
               {4, "Online Activity"},
               {5, "Clan Award"},
               {6, ""},
               {-1, ""},
               {32767, ""},
               {-32768, ""}};
  for (const auto& c : cases) EXPECT_EQ(PrizeSourceName(c.source), c.name) << c.source;
}

TEST(PrizeNotify, ShorterPrefixesFailAndKeepThePrize) {
  for (size_t length = 0; length < kPrize.size(); ++length) {
    SCOPED_TRACE(length);
    // These start values differ from the 5, 12 and 300 in the stream, so a partial write would
    // show.
    PrizeNotify prize(2, 7, 8);
    auto file = StreamOf(PrefixOf(kPrize, length));
    EXPECT_FALSE(prize.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(prize.source, 2);
    EXPECT_EQ(prize.awardId, 7);
    EXPECT_EQ(prize.awardLevel, 8);
    EXPECT_EQ(prize.abilityKind, -1);
  }
  auto failed = StreamOf(kPrize);
  failed->SetReadError();
  PrizeNotify prize(-1, 0, 0);
  EXPECT_FALSE(prize.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

}  // namespace
}  // namespace qlx::test
