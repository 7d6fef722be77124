/*
 * Checks how colour text becomes a 32-bit value and how the named colour sets behind it are
 * loaded, selected and kept. The manager is reached through its singleton, so each test first
 * loads the set file it needs and then asks for words with fallback 7, a value that shows when a
 * lookup found nothing. The number parser and the markup builder are tested on their own, without
 * any set.
 */
#include "engine/scene/registry/ColorManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/registry/MakeColorTag.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

using ColorManagerTest = NodeFileFixture;

TEST_F(ColorManagerTest, GetColorWords) {
  ColorManager& colors = ColorManager::Instance();
  ASSERT_TRUE(colors.Load("/-gui/colors.xml"));
  struct Case {
    const char* word;
    uint32_t expected;
  };
  const Case cases[] = {
      {"", 7},
      {"0xFF00FF00", 0xFF00FF00u},
      {"010", 8},
      {"12", 12},
      {"0", 0},
      {"unknown", 7},
      {"0x1FFFFFFFF", 0xFFFFFFFFu},
      {"255", 0x000000FFu},
      {"-1", 0xFFFFFFFFu},
      {"99999999999", 0x7FFFFFFFu},  // the decimal reading clamps to the int32 range
      {"gold", 0xFFFFD700u},
      {"Gold", 7},  // colour names are case-sensitive
      {"0x", 0},
      {"09", 0},  // octal stops at the 9
  };
  // A word that is neither number nor known name gives the fallback, yet "0x" and "09" give 0: a
  // leading digit is enough to make it a number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(colors.GetColor(c.word, 7), c.expected);
  }
}

TEST_F(ColorManagerTest, FirstSetByNameIsSelectedAndLoadReplacesAll) {
  ColorManager& colors = ColorManager::Instance();
  EXPECT_EQ(colors.GetColor("red", 7), 7u);  // no set yet
  ASSERT_TRUE(colors.Load("/-gui/colors.xml"));
  EXPECT_EQ(colors.GetColor("red", 7), 0xFFFF0000u);
  EXPECT_TRUE(colors.SelectColorSet("night"));
  EXPECT_EQ(colors.GetColor("red", 7), 0xFF800000u);
  ASSERT_TRUE(colors.Load("/sample/colors_daynight.xml"));
  EXPECT_EQ(colors.GetColor("sky", 7), 0xFF80C0FFu);  // "day" comes first by name
  EXPECT_EQ(colors.GetColor("red", 7), 7u);           // the earlier sets are gone
  // A failed selection is not a no-op: "sky" was found in "day" just before and now gives the
  // fallback, though both sets stay loaded.
  EXPECT_FALSE(colors.SelectColorSet("default"));
  EXPECT_EQ(colors.GetColor("sky", 7), 7u);
  EXPECT_EQ(colors.GetSets().size(), 2u);
}

TEST_F(ColorManagerTest, MissingFileKeepsThePreviousSets) {
  ColorManager& colors = ColorManager::Instance();
  ASSERT_TRUE(colors.Load("/-gui/colors.xml"));
  // Emptied so that the counts below cover the two failing loads alone.
  log->lines.clear();
  EXPECT_FALSE(colors.Load("/-gui/nocolors.xml"));
  EXPECT_FALSE(colors.Load("/sample/nodes/truncated.xml"));
  EXPECT_EQ(colors.GetColor("green", 7), 0xFF00FF00u);
  EXPECT_EQ(Logged("Unable to load data from file /-gui/nocolors.xml"), 1u);
  EXPECT_EQ(Logged("SceneRepository::GetXML: not found or invalid: /sample/nodes/truncated.xml"), 1u);
}

// Unlike GetColor, plain decimals clamp to the unsigned range here, so 4294967296 gives
// 0xFFFFFFFF, and text without digits gives 0 because there is no fallback.
TEST_F(ColorManagerTest, ColorNumbersReadAsStrtoul) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"0xFF00FF00", 0xFF00FF00u},
      {"  0x10", 16},
      {"+017", 15},
      {"-1", 0xFFFFFFFFu},
      {"4294967296", 0xFFFFFFFFu},
      {"0x1FFFFFFFF", 0xFFFFFFFFu},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"0xg", 0},
      {"0X1f", 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColorNumber(c.text), c.expected);
  }
}

TEST(MakeColorTag, WrapsTheTextInColourMarkup) {
  struct Case {
    uint32_t color;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0xFF00FF00u, u"#{!0xFF00FF00}abc#{!}"},
      {0x00FF0000u, u"#{!0xFF0000}abc#{!}"},
      {0u, u"#{!0x0}abc#{!}"},
      {0xFFFFFFFFu, u"#{!0xFFFFFFFF}abc#{!}"},
  };
  // The hex digits carry no leading zeros: 0x00FF0000 is written as 0xFF0000.
  for (const Case& c : cases) EXPECT_EQ(MakeColorTag(u"abc", c.color), c.expected);
  EXPECT_EQ(ColorResetTag(), u"#{!}");
}

}  // namespace
}  // namespace qlx::test
