/*
 * Checks the reading of single player locks and of lists of them, and the summing of their costs.
 * A list record holds a 32-bit total, a 16-bit count and then the locks, whose size varies with
 * their text. The stored total and the sum of the costs are separate values that need not agree.
 * Failed reads have to leave a lock or list unchanged, also when the data ends in the middle of a
 * later lock.
 */
#include "game/model/PlayerLockList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/PlayerLock.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// One timed lock (48 bytes).
const Bytes kLock = {
    // reference1 1, reference2 2
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // until 2026-12-14 18:30:00, since 2026-12-14 00:00:00
    0x00, 0xC4, 0x89, 0x20, 0xF9, 0x8B, 0xDD, 0x01, 0x00, 0x40, 0xD8, 0x0F, 0x5E, 0x8B, 0xDD, 0x01,
    // kind 1, cost 500, text "Spam"
    0x01, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x04, 0x00, 0x53, 0x00, 0x70, 0x00, 0x61, 0x00, 0x6D, 0x00};

// A total of 700 and two locks (94 bytes).
const Bytes kLockList = {
    // total 700, two locks
    0xBC, 0x02, 0x00, 0x00, 0x02, 0x00,
    // reference1 1, reference2 2, until 10, since 20, kind 1, cost 500, text "Spam"
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0xF4, 0x01, 0x00, 0x00, 0x04, 0x00, 0x53, 0x00, 0x70, 0x00, 0x61, 0x00, 0x6D, 0x00,
    // reference1 3, reference2 4, until 0, since 0, kind 0, cost -3, no text
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xFD, 0xFF, 0xFF, 0xFF, 0x00, 0x00};

// The 48 bytes are four 8-byte numbers, a 2-byte kind, a 4-byte cost, a 2-byte text length and
// four 2-byte characters: 32 + 2 + 4 + 2 + 8.
TEST(PlayerLock, ReadsTheRecord) {
  auto file = StreamOf(WithSentinel(kLock));
  PlayerLock lock(0, 0, 0, 2, 0, u"");
  ASSERT_TRUE(lock.Read(file));
  EXPECT_EQ(file->GetPosition(), 48);
  EXPECT_EQ(lock.reference1, 1);
  EXPECT_EQ(lock.reference2, 2);
  EXPECT_EQ(lock.until, 134417466000000000);
  EXPECT_EQ(lock.since, 134416800000000000);
  EXPECT_EQ(lock.kind, 1);
  EXPECT_EQ(lock.cost, 500);
  EXPECT_EQ(lock.text, u"Spam");
}

// The first constructor argument goes to reference2, so the arguments do not line up with the
// order of the fields in the record.
TEST(PlayerLock, ConstructorLeavesTheFirstReferenceZero) {
  const PlayerLock lock(7, 8, 9, 1, 40, u"why");
  EXPECT_EQ(lock.reference1, 0);
  EXPECT_EQ(lock.reference2, 7);
  EXPECT_EQ(lock.until, 8);
  EXPECT_EQ(lock.since, 9);
  EXPECT_EQ(lock.kind, 1);
  EXPECT_EQ(lock.cost, 40);
  EXPECT_EQ(lock.text, u"why");
}

TEST(PlayerLockList, ReadsTheLocksInOrder) {
  auto file = StreamOf(WithSentinel(kLockList));
  PlayerLockList list;
  ASSERT_TRUE(list.Read(file));
  // 6 bytes of total and count, 48 for the first lock and 40 for the second, which has no text.
  EXPECT_EQ(file->GetPosition(), 94);
  EXPECT_EQ(list.total, 700);
  ASSERT_EQ(list.locks.size(), 2u);
  EXPECT_EQ(list.locks[0]->text, u"Spam");
  EXPECT_EQ(list.locks[0]->cost, 500);
  EXPECT_EQ(list.locks[1]->reference1, 3);
  EXPECT_EQ(list.locks[1]->kind, 0);
  EXPECT_EQ(list.locks[1]->cost, -3);
  // The cost of -3 does not lower the sum, and the stored total of 700 plays no part in it.
  EXPECT_EQ(list.SumAmounts(), 500);
  list.Clear();
  EXPECT_TRUE(list.locks.empty());
  EXPECT_EQ(list.total, 0);
}

// A count of 0 is a successful read: the two earlier locks go, and the total becomes 0x012C = 300.
TEST(PlayerLockList, AnEmptyListStillSetsTheTotal) {
  PlayerLockList list;
  ASSERT_TRUE(list.Read(StreamOf(kLockList)));
  auto file = StreamOf({0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0xEE});
  ASSERT_TRUE(list.Read(file));
  EXPECT_EQ(file->GetPosition(), 6);
  EXPECT_EQ(list.total, 300);
  EXPECT_TRUE(list.locks.empty());
}

// Costs of 0 or less are skipped, so 5, -3 and 0 give 5 rather than 2. A sum above the 32-bit
// maximum stays at that maximum instead of wrapping to a negative number.
TEST(PlayerLockList, SumsThePositiveCosts) {
  const struct {
    std::vector<int32_t> costs;
    int32_t sum;
  } cases[] = {
      {{5, -3, 0}, 5},
      {{}, 0},
      {{std::numeric_limits<int32_t>::max(), 1}, std::numeric_limits<int32_t>::max()},
      {{std::numeric_limits<int32_t>::min(), 4}, 4},
  };
  for (const auto& c : cases) {
    PlayerLockList list;
    for (int32_t cost : c.costs) list.locks.push_back(MakeIntrusive<PlayerLock>(0, 0, 0, 1, cost, u""));
    EXPECT_EQ(list.SumAmounts(), c.sum);
  }
  // 65535 is the largest count a record can carry. With the highest cost in each lock the true sum
  // is about 1.4 * 10^14, far outside 32 bits.
  PlayerLockList many;
  for (int32_t i = 0; i < 65535; ++i)
    many.locks.push_back(MakeIntrusive<PlayerLock>(0, 0, 0, 1, std::numeric_limits<int32_t>::max(), u""));
  EXPECT_EQ(many.SumAmounts(), std::numeric_limits<int32_t>::max());
}

TEST(PlayerLockList, ShorterPrefixesFailAndKeepTheList) {
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  for (size_t length = 0; length < kLockList.size(); ++length) {
    SCOPED_TRACE(length);
    PlayerLockList list;
    ASSERT_TRUE(list.Read(StreamOf(kLockList)));
    // Differs from the stored 700, so a total taken over too early would show, for instance at
    // length 4, where the total is complete but the count is missing.
    list.total = 5;
    auto file = StreamOf(PrefixOf(kLockList, length));
    EXPECT_FALSE(list.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(list.total, 5);
    EXPECT_EQ(list.locks.size(), 2u);
  }
  // One line per failed read, also when the data ends inside a lock. The count is taken before the
  // loop over single locks, whose failures would otherwise mix in.
  EXPECT_EQ(log->CountLinesWith("truncated record"), kLockList.size());
  for (size_t length = 0; length < kLock.size(); ++length) {
    PlayerLock lock(0, 0, 0, 2, 0, u"kept");
    EXPECT_FALSE(lock.Read(StreamOf(PrefixOf(kLock, length))));
    EXPECT_EQ(lock.text, u"kept");
    EXPECT_EQ(lock.kind, 2);
  }
}

TEST(PlayerLockList, AHugeCountWithFewBytesFails) {
  PlayerLockList list;
  // The count claims 65535 locks while 3 bytes remain, and even a lock without text needs 40.
  auto file = StreamOf({0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x00});
  EXPECT_FALSE(list.Read(file));
  EXPECT_TRUE(list.locks.empty());
  EXPECT_EQ(list.total, 0);
  auto failed = StreamOf(kLockList);
  failed->SetReadError();
  EXPECT_FALSE(list.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

}  // namespace
}  // namespace qlx::test
