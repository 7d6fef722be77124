/*
 * Checks the discounted price shared by the three shop entry types and the two stream layouts of a
 * shop item. The layout depends on the flag passed to Read, which tells whether the item belongs
 * to the face part.
 */
#include "game/model/ShopItem.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopGroupItem.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

TEST(ShopItem, PriceUnderADiscount) {
  // Prices up to 1 and factors above 0.99 or NaN leave the price unchanged. Otherwise the product
  // is taken in float, rounded with halves going up and kept at 1 or more, which is why a factor
  // of -2 gives 1.
  const struct {
    int32_t price;
    float factor;
    int32_t shown;
  } cases[] = {
      {1, 0.5f, 1},        // 1 stays 1
      {1, 0.01f, 1},       //
      {0, 0.5f, 0},        //
      {-7, 0.5f, -7},      //
      {3, 0.5f, 2},        // 1.5 rounds up
      {10, 0.01f, 1},      // 99 % and more
      {2, 0.01f, 1},       // at least 1
      {5, 0.9f, 5},        // 4.5f exactly in float; double would give 4
      {15, 0.9f, 14},      // 13.5f in float; double would give 13
      {100, 0.7f, 70},     //
      {100, 0.99f, 99},    //
      {100, 0.995f, 100},  // above 0.99: unchanged
      {100, 1.0f, 100},    //
      {100, -2.0f, 1},     //
      {100, std::numeric_limits<float>::quiet_NaN(), 100},
      {2147483647, 0.5f, 1073741824},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " x " << c.factor);
    ShopItem item;
    item.price = c.price;
    EXPECT_EQ(item.GetPrice(c.factor), c.shown);
    ShopGroupItem group;
    group.price = c.price;
    EXPECT_EQ(group.GetPrice(c.factor), c.shown);
    ShopColorItem color;
    color.price = c.price;
    EXPECT_EQ(color.GetPrice(c.factor), c.shown);
  }
}

TEST(ShopItem, DaysOnlyInTheFacePart) {
  // Id 1001 in two bytes, price 100 in four, mark 3 in one and days 7 in two. An item outside the
  // face part ends after the mark, at 7 bytes.
  const std::vector<uint8_t> face = {0xE9, 0x03, 0x64, 0x00, 0x00, 0x00, 0x03, 0x07, 0x00};
  auto faceFile = StreamOf(WithSentinel(face));
  ShopItem faceItem;
  ASSERT_TRUE(faceItem.Read(faceFile, true));
  EXPECT_EQ(faceFile->GetPosition(), 9);
  EXPECT_EQ(faceItem.id, 1001);
  EXPECT_EQ(faceItem.price, 100);
  EXPECT_EQ(faceItem.mark, 3);
  EXPECT_EQ(faceItem.days, 7);

  auto itemFile = StreamOf(WithSentinel(PrefixOf(face, 7)));
  ShopItem item;
  ASSERT_TRUE(item.Read(itemFile, false));
  EXPECT_EQ(itemFile->GetPosition(), 7);
  EXPECT_EQ(item.id, 1001);
  EXPECT_EQ(item.days, 0);

  // Cuts the record at each shorter length; the preset id 9 shows that fields already read aren't
  // stored when a later one is missing.
  for (size_t length = 0; length < face.size(); ++length) {
    ShopItem kept;
    kept.id = 9;
    EXPECT_FALSE(kept.Read(StreamOf(PrefixOf(face, length)), true)) << length;
    EXPECT_EQ(kept.id, 9) << length;
  }
}

}  // namespace
}  // namespace qlx::test
