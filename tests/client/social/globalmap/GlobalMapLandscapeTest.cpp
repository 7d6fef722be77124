/*
 * Checks how a landscape is read from XML, how its pattern is matched against a cell's signature,
 * and how a number picks one of its variants and mirrors it. LandscapeOf feeds the XML cases
 * through the real constructor, while the matching cases set the pattern directly.
 */
#include "client/social/globalmap/GlobalMapLandscape.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/support/XmlText.h"

namespace qlx::test::globalmap {
namespace {

IntrusivePtr<GlobalMapLandscape> LandscapeOf(const std::string& children) {
  return MakeIntrusive<GlobalMapLandscape>(RootOfText("<landscape>" + children + "</landscape>"));
}

TEST(GlobalMapLandscape, ReadsItsKeys) {
  const IntrusivePtr<GlobalMapLandscape> landscape = LandscapeOf(
      "<case3x3>0*0*0*111</case3x3><enableflip_v/><sign>x</sign>"
      "<node><mesh><width>10</width><height>4</height></mesh></node>");
  EXPECT_EQ(landscape->pattern, "0*0*0*111");
  // A flip key counts by its presence: the empty enableflip_v turns its flag on, and the missing
  // enableflip_h leaves the other off.
  EXPECT_FALSE(landscape->flipHorizontally);
  EXPECT_TRUE(landscape->flipVertically);
  ASSERT_EQ(landscape->variants.GetNodes().size(), 1u);
  EXPECT_TRUE(landscape->variants.GetNodes()[0]->IsVivid());
}

TEST(GlobalMapLandscape, MatchesBySameLengthAndWildcards) {
  const struct {
    const char* pattern;
    const char* signature;
    bool matches;
  } cases[] = {
      {"****1****", "000010000", true},
      {"****1****", "111111111", true},
      {"****1****", "111101111", false},
      {"0*0*0*111", "010101111", true},
      {"0*0*0*111", "000000111", true},
      {"0*0*0*111", "000000110", false},
      {"-2", "-2", true},
      {"-2", "-1", false},
      {"**", "-1", true},
      {"*********", "-2", false},
      {"**", "000010000", false},
      {"", "", true},
  };
  // A star stands for any one character, not for a run: "**" takes "-1" but not nine digits. In
  // "0*0*0*111" the last character must be 1, so "000000110" fails.
  for (const auto& c : cases) {
    GlobalMapLandscape landscape;
    landscape.pattern = c.pattern;
    EXPECT_EQ(landscape.Matches(c.signature), c.matches) << c.pattern << " / " << c.signature;
  }
}

// The generator's values after Seed(12345), as picked by a landscape of two variants that may mirror
// both ways.
TEST(GlobalMapLandscape, PicksAndMirrorsByTheNumber) {
  const IntrusivePtr<GlobalMapLandscape> landscape = LandscapeOf(
      "<case3x3>-2</case3x3><enableflip_h/><enableflip_v/>"
      "<node><mesh><width>10</width><height>4</height></mesh></node>"
      "<node><mesh><width>11</width><height>4</height></mesh></node>");
  const struct {
    uint32_t r;
    float width;
    bool flipH, flipV;
  } cases[] = {
      {2644576600u, 10.0f, false, false},
      {1255996867u, 11.0f, false, false},
      {3837974740u, 10.0f, false, false},
      {1450024471u, 11.0f, false, false},
      {2529515476u, 10.0f, false, false},
      {3681298804u, 10.0f, false, false},
      {1800793372u, 10.0f, false, false},
      {354773483u, 11.0f, true, true},
      {1905292481u, 11.0f, true, false},
      // Negative as a signed number: never mirrored, though r mod 3 would be 2 unsigned.
      {0xFFFFFFFEu, 10.0f, false, false},
  };
  // The width reveals the variant: even numbers here give the first, odd ones the second.
  // 354773483 and 1905292481 both leave 2 when divided by 3 and mirror horizontally, but only the
  // former mirrors vertically, so that flip has its own condition.
  for (const auto& c : cases) {
    const IntrusivePtr<SceneNode> node = landscape->PickNode(static_cast<int32_t>(c.r));
    ASSERT_TRUE(node) << c.r;
    EXPECT_FLOAT_EQ(node->GetVisualProperties()->width, c.width) << c.r;
    EXPECT_EQ(node->GetVisualProperties()->fliphorizontal, c.flipH) << c.r;
    EXPECT_EQ(node->GetVisualProperties()->flipvertical, c.flipV) << c.r;
  }
  // Without any variant there is nothing to pick, and the result is null.
  EXPECT_FALSE(LandscapeOf("<case3x3>-2</case3x3>")->PickNode(354773483));
}

}  // namespace
}  // namespace qlx::test::globalmap
