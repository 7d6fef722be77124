/*
 * Checks a store of bonus amounts by ability kind, where a value is a base amount for the kind
 * plus the amount owned. Amounts come from a binary record or from Add. A record is a
 * little-endian 16-bit count followed by pairs of a kind byte and a signed 16-bit amount. A failed
 * read must leave the earlier amounts as they were.
 */
#include "game/model/AbilityStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

class AbilityStorageTest : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  AbilityStorage storage;
};

// Two pairs: storagesize 5, friend −2.
const std::vector<uint8_t> kTwoPairs = {0x02, 0x00, 0x02, 0x05, 0x00, 0x03, 0xFE, 0xFF};

TEST_F(AbilityStorageTest, BaseAmountsAndOwnedAmounts) {
  // Kind 2 goes from 50 to 50 + 5, kind 3 from 10 to 10 − 2; kinds missing from the record keep
  // their base.
  const struct {
    int32_t kind;
    int32_t empty;
    int32_t owned;
  } cases[] = {{2, 50, 55}, {3, 10, 8}, {4, 20, 20}, {10, 80, 80}, {0, 0, 0}, {8, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.empty, storage.GetValue(c.kind)) << c.kind;
  ASSERT_TRUE(storage.Read(test::StreamOf(kTwoPairs)));
  for (const auto& c : cases) EXPECT_EQ(c.owned, storage.GetValue(c.kind)) << c.kind;
}

TEST_F(AbilityStorageTest, RepeatedKindTakesTheLaterAmountAndReadReplaces) {
  storage.Add(8, 3);
  ASSERT_TRUE(storage.Read(test::StreamOf({0x02, 0x00, 0x01, 0x07, 0x00, 0x01, 0x09, 0x00})));
  EXPECT_EQ((std::map<int32_t, int16_t>{{1, 9}}), storage.GetAmounts());
}

TEST_F(AbilityStorageTest, Add) {
  storage.Add(3, -5);
  // A loss or a zero on a kind that is not owned creates no entry.
  EXPECT_TRUE(storage.GetAmounts().empty());
  storage.Add(3, 0);
  EXPECT_TRUE(storage.GetAmounts().empty());
  storage.Add(3, 2);
  EXPECT_EQ(12, storage.GetValue(3));
  storage.Add(3, -5);
  // 2 − 5 stops at 0, so the base of 10 remains, and the entry stays in the map with amount 0.
  EXPECT_EQ(10, storage.GetValue(3));
  EXPECT_EQ(1u, storage.GetAmounts().count(3));
  storage.Add(1, 30000);
  storage.Add(1, 30000);
  // 60000 does not fit in int16_t, so the sum stops at 32767 instead of wrapping negative.
  EXPECT_EQ(32767, storage.GetValue(1));
}

TEST_F(AbilityStorageTest, BadInput) {
  storage.Add(1, 4);
  // Every cut of the 8-byte record from 0 to 7 bytes has to fail, each with one log line.
  for (size_t length = 0; length < kTwoPairs.size(); ++length) {
    auto stream = test::StreamOf(std::vector<uint8_t>(kTwoPairs.begin(), kTwoPairs.begin() + length));
    EXPECT_FALSE(storage.Read(stream)) << length;
    EXPECT_TRUE(stream->HasReadError()) << length;
    EXPECT_EQ((std::map<int32_t, int16_t>{{1, 4}}), storage.GetAmounts()) << length;
  }
  EXPECT_EQ(kTwoPairs.size(), log->CountLines("AbilityStorage::Read: truncated record"));
  // Count 65535 with one pair.
  EXPECT_FALSE(storage.Read(test::StreamOf({0xFF, 0xFF, 0x02, 0x05, 0x00})));
  EXPECT_EQ(4, storage.GetValue(1));
  auto failed = test::StreamOf(kTwoPairs);
  failed->SetReadError();
  EXPECT_FALSE(storage.Read(failed));
  // A stream that has already failed is refused before any byte is taken, so its position is still
  // 0.
  EXPECT_EQ(0, failed->Seek(0, BaseFile::kSeekCurrent));
}

}  // namespace
}  // namespace qlx
