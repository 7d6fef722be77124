/*
 * Checks the list of shop bonuses a player holds: reading it from a message, choosing the best
 * discount of a kind and gathering what the bonuses unlock. The last two skip expired entries, so
 * the tests run on a fake clock and build bonuses around its time. Reading replaces the list as a
 * whole or leaves it untouched.
 */
#include "game/model/ShopBonusManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/ShopBonus.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/ShopFixtures.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

constexpr int64_t kBonusNow = 133000000000000000;

// Builds a bonus directly, without a stream; extra keeps its default.
IntrusivePtr<ShopBonus> Bonus(int32_t kind, uint16_t value, int64_t expiry) {
  auto bonus = MakeIntrusive<ShopBonus>();
  bonus->kind = kind;
  bonus->value = value;
  bonus->expiry = expiry;
  return bonus;
}

class ShopBonusManagerTest : public testing::Test {
 protected:
  // With an offset of 0, local time equals kBonusNow, so a bonus with that expiry is in its last
  // valid moment.
  void SetUp() override { InstallFakeClock()->SetFileTime(kBonusNow, 0); }
};

TEST_F(ShopBonusManagerTest, ReadsEveryBonusInOrder) {
  // Two bonuses: the fixture, then kind 5 (unlock outfit 620), extra -1, expiry 1.
  const std::vector<uint8_t> bytes = Joined(
      {{0x02, 0x00}, kShopBonus, {0x05, 0xFF, 0x6C, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}});
  auto file = StreamOf(WithSentinel(bytes));
  ShopBonusManager manager;
  ASSERT_TRUE(manager.Read(file));
  // Two bytes of count and two records of 12 bytes: 2 + 2 * 12 = 26.
  EXPECT_EQ(file->GetPosition(), 26);
  ASSERT_EQ(manager.bonuses.size(), 2u);
  EXPECT_EQ(manager.bonuses[0]->value, 30);
  EXPECT_EQ(manager.bonuses[1]->kind, 5);
  EXPECT_EQ(manager.bonuses[1]->extra, -1);
  EXPECT_EQ(manager.bonuses[1]->value, 620);
  EXPECT_EQ(manager.bonuses[1]->expiry, 1);

  // A new message replaces the list.
  ASSERT_TRUE(manager.Read(StreamOf({0x00, 0x00})));
  EXPECT_TRUE(manager.bonuses.empty());
}

TEST_F(ShopBonusManagerTest, BadInputKeepsTheList) {
  const std::vector<uint8_t> bytes = Joined({{0x01, 0x00}, kShopBonus});
  for (size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    ShopBonusManager manager;
    // The list is compared by pointer afterwards, so an equal but newly created bonus would not
    // pass.
    auto kept = Bonus(1, 5, kBonusNow);
    manager.bonuses = {kept};
    auto file = StreamOf(PrefixOf(bytes, length));
    EXPECT_FALSE(manager.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(manager.bonuses, (std::vector<IntrusivePtr<ShopBonus>>{kept}));
  }
  // 65535 bonuses with three bytes left.
  auto log = AttachRecordingLog();
  ShopBonusManager manager;
  EXPECT_FALSE(manager.Read(StreamOf({0xFF, 0xFF, 0x01, 0x02, 0x03})));
  EXPECT_EQ(LinesWith(*log, "truncated").size(), 1u);
}

TEST_F(ShopBonusManagerTest, BestDiscount) {
  ShopBonusManager manager;
  const auto ten = Bonus(0, 10, kBonusNow + 1);
  const auto thirty = Bonus(0, 30, kBonusNow);
  const auto expiredFifty = Bonus(0, 50, kBonusNow - 1);
  const auto otherKind = Bonus(1, 80, kBonusNow + 1);
  const auto thirtyAgain = Bonus(0, 30, kBonusNow + 100);
  // For kind 0 the expired 50 and the 80 of another kind drop out. 30 then beats 10, and the
  // second 30 does not replace the first although it lasts longer: a tie keeps the earlier entry.
  manager.bonuses = {ten, expiredFifty, thirty, otherKind, thirtyAgain};
  EXPECT_EQ(manager.GetBestDiscount(0), thirty);
  EXPECT_EQ(manager.GetBestDiscount(1), otherKind);
  EXPECT_EQ(manager.GetBestDiscount(2), nullptr);
  // Beyond 99 % every value ties: the earlier one wins.
  const auto all = Bonus(3, 150, kBonusNow);
  const auto most = Bonus(3, 99, kBonusNow);
  manager.bonuses = {all, most};
  EXPECT_EQ(manager.GetBestDiscount(3), all);
  manager.bonuses = {expiredFifty};
  EXPECT_EQ(manager.GetBestDiscount(0), nullptr);
}

TEST_F(ShopBonusManagerTest, CollectUnlocks) {
  ShopBonusManager manager;
  // Of these, 101, 620 and 3 remain. The zero value and the expired 621 are skipped, the repeated
  // 3 collapses in the set, and kinds 0, 127 and -128 unlock nothing.
  manager.bonuses = {Bonus(4, 101, kBonusNow),     Bonus(4, 0, kBonusNow),   Bonus(5, 620, kBonusNow + 5),
                     Bonus(5, 621, kBonusNow - 1), Bonus(6, 3, kBonusNow),   Bonus(6, 3, kBonusNow),
                     Bonus(0, 40, kBonusNow),      Bonus(127, 9, kBonusNow), Bonus(-128, 9, kBonusNow)};
  // The sets start filled to show that CollectUnlocks clears them first: 1, 2 and 4 must be gone,
  // while 3 returns because a bonus grants it.
  std::set<uint16_t> stuff = {1};
  std::set<uint16_t> outfit = {2};
  std::set<uint16_t> feature = {3, 4};
  manager.CollectUnlocks(stuff, outfit, feature);
  EXPECT_EQ(stuff, (std::set<uint16_t>{101}));
  EXPECT_EQ(outfit, (std::set<uint16_t>{620}));
  EXPECT_EQ(feature, (std::set<uint16_t>{3}));
}

}  // namespace
}  // namespace qlx::test
