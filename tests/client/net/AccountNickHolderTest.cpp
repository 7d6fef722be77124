/*
 * Feeds hand-written byte arrays to AccountNickHolder::Read and checks the nicks, the counts and
 * the failures that result. The data starts with a form byte and a 16-bit count; each nick is then
 * a 16-bit length, its characters, 16-bit flags and a 16-bit state. The full form adds three
 * 8-byte values and one 4-byte value per nick, all low byte first, as in 0xE9 0x03 for 1001. The
 * two arrays are shared by several tests, so changing a flag or a length in them also moves the
 * expected counts.
 */
#include "client/net/AccountNickHolder.h"

#include <gtest/gtest.h>

#include "tests/support/MemoryFileOf.h"

namespace {

using namespace qlx;
using qlx::test::StreamOf;

// Alpha1 (flags 1, state 5) and Bravo2 (flags 2, state 0) in the full form.
const std::vector<uint8_t> kFullForm = {
    0x00, 0x02, 0x00,                                       // full form, 2 nicks
    0x06, 0x00, 'A',  'l', 'p', 'h', 'a', '1', 0x01, 0x00,  // nick, flags 1
    0x05, 0x00,                                             // state 5
    0xE9, 0x03, 0,    0,   0,   0,   0,   0,                // 1001
    0xEA, 0x03, 0,    0,   0,   0,   0,   0,                // 1002
    0xEB, 0x03, 0,    0,   0,   0,   0,   0,                // 1003
    0xEC, 0x03, 0,    0,                                    // 1004
    0x06, 0x00, 'B',  'r', 'a', 'v', 'o', '2', 0x02, 0x00,  // nick, flags 2
    0x00, 0x00,                                             // state 0
    0xD1, 0x07, 0,    0,   0,   0,   0,   0,                // 2001
    0xD2, 0x07, 0,    0,   0,   0,   0,   0,                // 2002
    0xD3, 0x07, 0,    0,   0,   0,   0,   0,                // 2003
    0xD4, 0x07, 0,    0,                                    // 2004
};

// Three nicks in the short form: flags 1, 4 and 0; states 0, 7 and 0.
const std::vector<uint8_t> kShortForm = {
    0x01, 0x03, 0x00,                                    // short form, 3 nicks
    0x03, 0x00, 'n',  'o', '1', 0x01, 0x00, 0x00, 0x00,  // no1
    0x03, 0x00, 'n',  'o', '2', 0x04, 0x00, 0x07, 0x00,  // no2
    0x03, 0x00, 'n',  'o', '3', 0x00, 0x00, 0x00, 0x00,  // no3
};

TEST(AccountNickHolder, ReadsTheFullForm) {
  AccountNickHolder holder;
  ASSERT_TRUE(holder.Read(StreamOf(kFullForm)));
  ASSERT_EQ(holder.GetCount(), 2);
  EXPECT_FALSE(holder.IsShortForm());
  const auto alpha = holder.GetAt(0);
  EXPECT_EQ(alpha->nick, "Alpha1");
  EXPECT_EQ(alpha->flags, 1);
  EXPECT_EQ(alpha->state, 5);
  EXPECT_EQ(alpha->value1, 1001);
  EXPECT_EQ(alpha->value2, 1002);
  EXPECT_EQ(alpha->value3, 1003);
  EXPECT_EQ(alpha->value4, 1004);
  const auto bravo = holder.GetAt(1);
  EXPECT_EQ(bravo->nick, "Bravo2");
  EXPECT_EQ(bravo->flags, 2);
  EXPECT_EQ(bravo->state, 0);
  EXPECT_EQ(bravo->value4, 2004);
}

TEST(AccountNickHolder, TheShortFormKeepsNickFlagsAndStateOnly) {
  AccountNickHolder holder;
  ASSERT_TRUE(holder.Read(StreamOf(kShortForm)));
  ASSERT_EQ(holder.GetCount(), 3);
  EXPECT_TRUE(holder.IsShortForm());
  EXPECT_EQ(holder.GetAt(1)->nick, "no2");
  EXPECT_EQ(holder.GetAt(1)->flags, 4);
  EXPECT_EQ(holder.GetAt(1)->state, 7);
  // The short form carries no bytes for the values, so they stay zero.
  EXPECT_EQ(holder.GetAt(1)->value1, 0);
  EXPECT_EQ(holder.GetAt(1)->value4, 0);
}

TEST(AccountNickHolder, GetAtOutsideTheListIsNull) {
  AccountNickHolder holder;
  ASSERT_TRUE(holder.Read(StreamOf(kShortForm)));
  // Index 3 is the first one past the three nicks, and -1 checks that a negative index is turned
  // away as well.
  for (int32_t index : {-1, 3, 4, 65535}) EXPECT_FALSE(holder.GetAt(index)) << index;
  EXPECT_TRUE(holder.GetAt(2));
}

TEST(AccountNickHolder, CountsFlaggedAndUnmarkedNicks) {
  AccountNickHolder full;
  ASSERT_TRUE(full.Read(StreamOf(kFullForm)));
  AccountNickHolder brief;
  ASSERT_TRUE(brief.Read(StreamOf(kShortForm)));
  const struct {
    // Held by reference, so both holders are declared before the table and outlive it.
    const AccountNickHolder& holder;
    uint16_t mask;
    int32_t flagged;
  } cases[] = {{full, 6, 1}, {full, 1, 1}, {full, 3, 2}, {brief, 6, 1}, {brief, 1, 1}, {brief, 0, 0}};
  // One shared bit is enough to count a nick. Mask 3 finds both flags 1 and flags 2 in the full
  // form, mask 6 finds just the nick with flags 2 there and the one with flags 4 in the short
  // form, and mask 0 matches nothing.
  for (const auto& row : cases) EXPECT_EQ(row.holder.CountFlagged(row.mask), row.flagged) << row.mask;
  EXPECT_EQ(full.CountUnmarked(), 1);
  EXPECT_EQ(brief.CountUnmarked(), 2);
}

TEST(AccountNickHolder, AHostileCountStopsAtTheEndOfTheBytes) {
  // 65535 nicks announced over three bytes.
  AccountNickHolder holder;
  EXPECT_FALSE(holder.Read(StreamOf(std::vector<uint8_t>{0x01, 0xFF, 0xFF})));
  // The count tells how many nicks were read, not how many were announced.
  EXPECT_EQ(holder.GetCount(), 0);
  // A nick whose length runs past the end.
  EXPECT_FALSE(holder.Read(StreamOf(std::vector<uint8_t>{0x01, 0x01, 0x00, 0xF0, 0xFF, 'x'})));
  // The length bytes 0xF0 0xFF mean 65520 characters with one byte left, and the unfinished nick
  // is not added to the list.
  EXPECT_EQ(holder.GetCount(), 0);
}

TEST(AccountNickHolder, EveryCutOfTheFixtureFails) {
  // The array has 83 bytes: 3 of header and 40 per nick. Cuts run from 0 to 82 bytes, so the
  // complete array is never tried.
  for (size_t size = 0; size < kFullForm.size(); ++size) {
    AccountNickHolder holder;
    const std::vector<uint8_t> cut(kFullForm.begin(), kFullForm.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(holder.Read(StreamOf(cut))) << size;
    // From 43 bytes on the first nick is whole and may remain in the list although Read fails; the
    // second never is.
    EXPECT_LE(holder.GetCount(), 1) << size;
  }
}

}  // namespace
