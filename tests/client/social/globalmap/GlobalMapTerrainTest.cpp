/*
 * Builds terrains from short XML strings and checks which keys they take over and which variant
 * node a given number picks. The numbers are passed to PickNode directly, so the results depend on
 * no generator state or test order.
 */
#include "client/social/globalmap/GlobalMapTerrain.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/support/XmlText.h"

namespace qlx::test::globalmap {
namespace {

IntrusivePtr<GlobalMapTerrain> TerrainOf(const std::string& children) {
  return MakeIntrusive<GlobalMapTerrain>(RootOfText("<terrain>" + children + "</terrain>"));
}

TEST(GlobalMapTerrain, ReadsItsKeys) {
  // Only the first byte of the sign counts: mx gives m, and a two-byte UTF-8 letter leaves 0xC3. A
  // missing or empty sign reads as a backtick and makes the terrain invalid, though its other keys
  // are still read. Flip keys count by being present, so enableflip_v with the text 0 still allows
  // the flip.
  const struct {
    const char* children;
    char sign;
    bool valid, obstacle, flipH, flipV;
  } cases[] = {
      {"<sign>g</sign>", 'g', true, false, false, false},
      {"<sign>mx</sign><obstacle/>", 'm', true, true, false, false},
      {"<sign>t</sign><enableflip_h/><unknown>1</unknown>", 't', true, false, true, false},
      {"<sign>.</sign><enableflip_v>0</enableflip_v>", '.', true, false, false, true},
      {"<sign>\xC3\xA9</sign>", '\xC3', true, false, false, false},
      {"<sign></sign><obstacle/>", '`', false, true, false, false},
      {"<sign>`</sign>", '`', false, false, false, false},
      {"<enableflip_h/>", '`', false, false, true, false},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<GlobalMapTerrain> terrain = TerrainOf(c.children);
    EXPECT_EQ(terrain->sign, c.sign) << c.children;
    EXPECT_EQ(terrain->IsValid(), c.valid) << c.children;
    EXPECT_EQ(terrain->obstacle, c.obstacle) << c.children;
    EXPECT_EQ(terrain->flipHorizontally, c.flipH) << c.children;
    EXPECT_EQ(terrain->flipVertically, c.flipV) << c.children;
  }
  // Without a root element the terrain can still be built, but it is invalid.
  EXPECT_FALSE(MakeIntrusive<GlobalMapTerrain>(nullptr)->IsValid());
}

// The generator's values after Seed(12345), as picked by a terrain of two variants that may mirror
// both ways.
TEST(GlobalMapTerrain, PicksAndMirrorsByTheNumber) {
  const IntrusivePtr<GlobalMapTerrain> terrain = TerrainOf(
      "<sign>g</sign><enableflip_h/><enableflip_v/>"
      "<node><mesh><width>20</width><height>4</height></mesh></node>"
      "<node><mesh><width>21</width><height>4</height><fliphorizontal>1</fliphorizontal></mesh></node>");
  const struct {
    uint32_t r;
    float width;
    bool flipH, flipV;
  } cases[] = {
      {2644576600u, 20.0f, false, false}, {1255996867u, 21.0f, true, false},
      {3837974740u, 20.0f, false, false}, {1450024471u, 21.0f, true, false},
      {2529515476u, 20.0f, false, false}, {3681298804u, 20.0f, false, false},
      {1800793372u, 20.0f, false, false}, {354773483u, 21.0f, false, true},
      {1905292481u, 21.0f, true, false},
  };
  for (const auto& c : cases) {
    // Numbers above 2147483647 turn negative in the cast and must still find a variant. In this
    // table even numbers give width 20 and odd ones width 21. A flip works on the variant's own
    // flags: 354773483 turns the second variant from horizontal only into vertical only.
    const IntrusivePtr<SceneNode> node = terrain->PickNode(static_cast<int32_t>(c.r));
    ASSERT_TRUE(node) << c.r;
    EXPECT_FLOAT_EQ(node->GetVisualProperties()->width, c.width) << c.r;
    EXPECT_EQ(node->GetVisualProperties()->fliphorizontal, c.flipH) << c.r;
    EXPECT_EQ(node->GetVisualProperties()->flipvertical, c.flipV) << c.r;
  }
  // The picked node is a copy: the variant keeps its flags.
  EXPECT_TRUE(terrain->variants.GetNodes()[1]->GetVisualProperties()->fliphorizontal);
  EXPECT_FALSE(terrain->variants.GetNodes()[1]->GetVisualProperties()->flipvertical);
}

TEST(GlobalMapTerrain, MirrorsOnlyWhatItAllowsAndPicksNothingWithoutVariants) {
  const IntrusivePtr<GlobalMapTerrain> fixed =
      TerrainOf("<sign>m</sign><node><mesh><width>30</width><height>4</height></mesh></node>");
  // This number changes both flags in the test above; without the flip keys it must change
  // neither.
  const IntrusivePtr<SceneNode> node = fixed->PickNode(354773483);
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->GetVisualProperties()->fliphorizontal);
  EXPECT_FALSE(node->GetVisualProperties()->flipvertical);
  // A flip key alone gives PickNode nothing to copy, so the result is null.
  EXPECT_FALSE(TerrainOf("<sign>m</sign><enableflip_h/>")->PickNode(354773483));
}

}  // namespace
}  // namespace qlx::test::globalmap
