/*
 * Parses the sample assortment from memory with ShopAssortment and checks the colour values of
 * swatches 1, 2 and 3 in its face part.
 */
#include "tools/testpeer/ShopScenario.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/files/MemoryFile.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopColorItem.h"
#include "game/model/ShopPart.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test::shop_scenario_test {
namespace {

// The sample hair of group 5 is drawn red (colour 1, element 620), green (2, 621) and yellow (3, 622): each
// swatch shows the colour the hair it puts on is drawn in.
TEST(ShopScenario, TheHairSwatchesShowTheColoursTheHairIsDrawnIn) {
  const IntrusivePtr<MemoryFile> file = FileOf(testpeer::ShopScenario::AssortmentBody());
  ShopAssortment assortment(IntrusivePtr<BaseFile>(file.get()));
  ASSERT_TRUE(assortment.IsValid());
  const IntrusivePtr<ShopPart> faces = assortment.GetPart(ShopAssortment::kFacePart);
  ASSERT_TRUE(faces);
  struct Channels {
    int32_t r, g, b;
  };
  const auto channels = [&faces](uint8_t colour) -> Channels {
    const IntrusivePtr<ShopColorItem> item = faces->FindColorItem(colour);
    // A missing swatch gives -1 in all three channels, so no channel can exceed another by 80 and
    // the comparisons below fail instead of reading through a null pointer.
    if (!item) return {-1, -1, -1};
    const uint32_t v = item->colorValue;
    return {static_cast<int32_t>((v >> 16) & 0xFF), static_cast<int32_t>((v >> 8) & 0xFF),
            static_cast<int32_t>(v & 0xFF)};
  };
  const Channels red = channels(1);
  // The margin asks for a clearly dominant channel rather than an exact shade: with green at 100,
  // red has to be at least 181.
  EXPECT_GT(red.r, red.g + 80);
  EXPECT_GT(red.r, red.b + 80);
  const Channels green = channels(2);
  EXPECT_GT(green.g, green.r + 80);
  EXPECT_GT(green.g, green.b + 80);
  const Channels yellow = channels(3);
  // Yellow needs red and green both well above blue; the two are not compared with each other.
  EXPECT_GT(yellow.r, yellow.b + 80);
  EXPECT_GT(yellow.g, yellow.b + 80);
}

}  // namespace
}  // namespace qlx::test::shop_scenario_test
