/*
 * Checks a single shop bonus: its 12-byte record, the price factor or unlock that follows from its
 * kind, and its expiry. The kind decides what the value means, a percentage for kinds 0 to 3 and
 * an id for kinds 4 to 6. Expiry is measured against a fake clock.
 */
#include "game/model/ShopBonus.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/ShopFixtures.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

TEST(ShopBonus, ReadsTwelveBytes) {
  auto file = StreamOf(WithSentinel(kShopBonus));
  ShopBonus bonus;
  EXPECT_EQ(bonus.kind, -1);
  ASSERT_TRUE(bonus.Read(file));
  EXPECT_EQ(file->GetPosition(), 12);
  EXPECT_EQ(bonus.kind, 0);
  EXPECT_EQ(bonus.extra, 5);
  EXPECT_EQ(bonus.value, 30);
  EXPECT_EQ(bonus.expiry, 133000000000000000);
  EXPECT_TRUE(bonus.IsDiscount());
  // A value of 30 takes 30 % off: 1 - 30 / 100 = 0.7.
  EXPECT_EQ(bonus.GetPriceFactor(), 0.7f);

  for (size_t length = 0; length < kShopBonus.size(); ++length) {
    ShopBonus kept;
    auto prefix = StreamOf(PrefixOf(kShopBonus, length));
    EXPECT_FALSE(kept.Read(prefix)) << length;
    EXPECT_LE(prefix->GetPosition(), static_cast<int32_t>(length));
    // The kind comes first in the record, yet it stays -1 even when only the last byte is missing,
    // so nothing is stored before the whole record is read.
    EXPECT_EQ(kept.kind, -1) << length;
  }
}

TEST(ShopBonus, FactorsAndUnlocksByKind) {
  const struct {
    int32_t kind;
    uint16_t value;
    float factor;
    bool unlocks;
    uint16_t stuff, outfit, feature;
  } cases[] = {
      {0, 10, 0.9f, false, 0, 0, 0},   {1, 50, 0.5f, false, 0, 0, 0},    {2, 0, 1.0f, false, 0, 0, 0},
      {3, 25, 0.75f, false, 0, 0, 0},  {4, 77, 1.0f, true, 77, 0, 0},    {5, 620, 1.0f, true, 0, 620, 0},
      {6, 9, 1.0f, true, 0, 0, 9},     {7, 50, 1.0f, false, 0, 0, 0},    {-1, 50, 1.0f, false, 0, 0, 0},
      {127, 50, 1.0f, false, 0, 0, 0}, {-128, 50, 1.0f, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ShopBonus bonus;
    bonus.kind = c.kind;
    bonus.value = c.value;
    EXPECT_EQ(bonus.GetPriceFactor(), c.factor);
    // Starting at 1 makes the zeros in the table meaningful: GetUnlocks writes all three outputs,
    // also when it returns false.
    uint16_t stuff = 1;
    uint16_t outfit = 1;
    uint16_t feature = 1;
    EXPECT_EQ(bonus.GetUnlocks(stuff, outfit, feature), c.unlocks);
    EXPECT_EQ(stuff, c.stuff);
    EXPECT_EQ(outfit, c.outfit);
    EXPECT_EQ(feature, c.feature);
  }
}

TEST(ShopBonus, TheFactorStopsAtOneHundredth) {
  // 99 reaches the limit by itself; 100 would give 0 and 150 would give -0.5, a negative price.
  // The comparison allows for float rounding.
  for (uint16_t value : {99, 100, 150, 65535}) {
    ShopBonus bonus;
    bonus.kind = 0;
    bonus.value = value;
    EXPECT_NEAR(bonus.GetPriceFactor(), 0.01f, 1e-7f) << value;
    EXPECT_GT(bonus.GetPriceFactor(), 0.0f) << value;
  }
}

TEST(ShopBonus, ExpiresBeforeTheLocalTimeNow) {
  auto clock = InstallFakeClock();
  // 13:00 UTC, 14:00 local: local now is 133000000000000000.
  clock->SetFileTime(133000000000000000ull - 36000000000ull, 3600);
  const struct {
    int64_t expiry;
    bool expired;
  } cases[] = {
      {133000000000000000 - 1, true},
      {133000000000000000, false},
      {133000000000000000 - 36000000000, true},
      {133000000000000000 + 1, false},
      {0, true},
  };
  for (const auto& c : cases) {
    ShopBonus bonus;
    bonus.expiry = c.expiry;
    // The third case expires exactly at the current UTC time. Measured against UTC it would still
    // be valid, so it proves that local time is used. An expiry of 0 is simply long past, not a
    // mark for "no limit".
    EXPECT_EQ(bonus.IsExpired(), c.expired) << c.expiry;
  }
}

}  // namespace
}  // namespace qlx::test
