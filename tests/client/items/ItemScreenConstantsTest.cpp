/*
 * Pins the item screens' constant tables: their sizes, the order of their entries, their exact
 * strings and points, and what the lookup functions answer for an index outside them. The expected
 * values are written out here, so an intended change to a table has to be made in both places.
 */
#include "client/items/ItemScreenConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/net/chat/ChatChannelKeys.h"
#include "game/model/ModelTables.h"

namespace qlx::test::item_screen_constants_test {
namespace {

// The loops in the tests below use these sizes as plain numbers, so a table that grows needs its
// loop bounds and its out-of-range indices changed too.
TEST(ItemScreenConstants, TablesHaveTheirSizes) {
  EXPECT_EQ(ShopItemMarkNodes.size(), 6u);
  EXPECT_EQ(TradeStateTexts.size(), 4u);
  EXPECT_EQ(ChatChannelKeys.size(), 8u);
  EXPECT_EQ(SlotMachineResultSounds.size(), 3u);
  EXPECT_EQ(SlotMachineLightPath.size(), 25u);
}

// Marks 2 and 3 share one overlay, as do 4 and 5, so an overlay path does not identify its mark.
TEST(ItemScreenConstants, ShopMarksShareTheirOverlays) {
  const std::vector<std::string_view> expected = {"",
                                                  "/-object/shop-item-warn.xml",
                                                  "/-object/shop-item-hot.xml",
                                                  "/-object/shop-item-hot.xml",
                                                  "/-object/shop-item-new.xml",
                                                  "/-object/shop-item-new.xml"};
  for (int32_t mark = 0; mark < 6; ++mark) EXPECT_EQ(ShopItemMarkNode(mark), expected[mark]) << mark;
  EXPECT_TRUE(ShopItemMarkNode(0).empty());
  EXPECT_EQ(ShopBasketNode, "/-object/iconbasket.xml");
  EXPECT_EQ(ShopSelectorNode, "/-object/shop-selector.xml");
}

TEST(ItemScreenConstants, EveryDrawnMarkHasAHintLineAndMarksOfOneOverlaySayTheSame) {
  // Runs one step past both ends, so a bad index must give an empty hint wherever it gives an
  // empty node.
  for (int32_t mark = -1; mark <= 6; ++mark)
    EXPECT_EQ(ShopItemMarkHint(mark).empty(), ShopItemMarkNode(mark).empty()) << mark;
  // Compares all 36 ordered pairs: two marks have equal hints exactly when they have equal
  // overlays. Marks 2 and 3 must agree, while 1 and 2 must differ. This is why checking the text
  // of marks 1, 3 and 5 below is enough to cover 1 to 5.
  for (int32_t a = 0; a < 6; ++a) {
    for (int32_t b = 0; b < 6; ++b)
      EXPECT_EQ(ShopItemMarkNode(a) == ShopItemMarkNode(b), ShopItemMarkHint(a) == ShopItemMarkHint(b))
          << a << " " << b;
  }
  EXPECT_EQ(ShopItemMarkHint(1), u"$hierarchy.Screen.Shop.markunlocked");
  EXPECT_EQ(ShopItemMarkHint(3), u"$hierarchy.Screen.Shop.markhot");
  EXPECT_EQ(ShopItemMarkHint(5), u"$hierarchy.Screen.Shop.marknew");
}

// The state number is the index, so reordering the table would show the wrong prompt for a state.
TEST(ItemScreenConstants, TradeStatesInOrder) {
  const std::vector<std::u16string_view> expected = {
      u"$hierarchy.Screen.Trade.PutYourStuff", u"$hierarchy.Screen.Trade.WaitingOpponent",
      u"$hierarchy.Screen.Trade.WaitingOpponentAgree", u"$hierarchy.Screen.Trade.MakeDealQuery"};
  for (int32_t state = 0; state < 4; ++state) EXPECT_EQ(TradeStateText(state), expected[state]) << state;
}

TEST(ItemScreenConstants, SharedTablesHoldTheScreensValues) {
  const std::vector<std::string_view> channels = {"$bc", "$bt", "", "$t", "$m", "$c", "$sc", "$sd"};
  // Comparing whole vectors checks the order and the count together.
  EXPECT_EQ(std::vector<std::string_view>(ChatChannelKeys.begin(), ChatChannelKeys.end()), channels);
  EXPECT_EQ(kLoaderExecutableName, "marlek.exe");
  EXPECT_EQ(CheckBoxMarkups[1].off, u"#{checkbox}");
  // The checked markup starts with the complete unchecked markup and adds to it, so the two have
  // to be changed together.
  EXPECT_EQ(CheckBoxMarkups[1].on, u"#{checkbox}#{<-32}#{btn_ok}");
}

// Owned perks and raised stats use the same colour value but have separate constants, so each has
// its own row.
TEST(ItemScreenConstants, ColourTagsAndEffects) {
  struct Case {
    std::u16string_view tag;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {ImplantPerkColorTag, u"#{!0xFFFFAA77}"},  {OwnedPerkColorTag, u"#{!0xFF22FF22}"},
      {WhiteColorTag, u"#{!0xFFFFFFFF}"},        {StatDecreaseColorTag, u"#{!0xFFFF2200}"},
      {StatIncreaseColorTag, u"#{!0xFF22FF22}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tag, c.expected);
  EXPECT_EQ(GambleAuraNode, "/-object/effect/gui/aura.xml");
  EXPECT_EQ(GambleStarsNode, "/-object/effect/gui/droppedstarts.xml");
  EXPECT_EQ(SlotMachineResultSound(0), "/sound/sm/slotmachine-lost.ogg");
  EXPECT_EQ(SlotMachineResultSound(1), "/sound/sm/slotmachine-draw.ogg");
  EXPECT_EQ(SlotMachineResultSound(2), "/sound/sm/slotmachine-win.ogg");
}

TEST(ItemScreenConstants, LightPointsInOrder) {
  // The path starts at (-190, -150), reaches its largest y, 153, at index 12 and ends at (169,
  // -150). All values are whole numbers that a float holds exactly, so plain equality works.
  const float expected[25][2] = {{-190, -150}, {-190, -118}, {-190, -86}, {-190, -54}, {-190, -22},
                                 {-189, 10},   {-186, 43},   {-178, 76},  {-162, 109}, {-130, 136},
                                 {-90, 147},   {-49, 152},   {-10, 153},  {29, 152},   {70, 147},
                                 {109, 136},   {141, 109},   {157, 76},   {165, 43},   {168, 10},
                                 {169, -22},   {169, -54},   {169, -86},  {169, -118}, {169, -150}};
  for (int32_t i = 0; i < 25; ++i) {
    EXPECT_EQ(SlotMachineLight(i).x, expected[i][0]) << i;
    EXPECT_EQ(SlotMachineLight(i).y, expected[i][1]) << i;
  }
}

// Each list tries the index just below and just above its table. Mark 0 also has an empty node, so
// callers cannot tell it from a bad index by the result.
TEST(ItemScreenConstants, IndicesOutsideATableGiveTheEmptyValue) {
  for (const int32_t bad : {-1, 6, 255}) EXPECT_TRUE(ShopItemMarkNode(bad).empty()) << bad;
  for (const int32_t bad : {-1, 4}) EXPECT_TRUE(TradeStateText(bad).empty()) << bad;
  for (const int32_t bad : {-1, 3}) EXPECT_TRUE(SlotMachineResultSound(bad).empty()) << bad;
  // The fallback point (0, 0) is not one of the 25 points on the path.
  for (const int32_t bad : {-1, 25}) {
    EXPECT_EQ(SlotMachineLight(bad).x, 0.0f) << bad;
    EXPECT_EQ(SlotMachineLight(bad).y, 0.0f) << bad;
  }
}

}  // namespace
}  // namespace qlx::test::item_screen_constants_test
