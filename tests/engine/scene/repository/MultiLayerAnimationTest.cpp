/*
 * Checks how an animation made of several layers builds a frame, and how the lists that reorder
 * its layers are loaded and looked up. The helpers create small packed node sets named by their
 * texture, build a frame and turn its children back into texture names and depths, so a test can
 * compare the drawn stack directly. Each place in an order moves the layer one depth step forward.
 * The order tests cover the choice of the entry for a frame, indices that do not exist, null or
 * short layers, and list files.
 */
#include "engine/scene/repository/MultiLayerAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/repository/LayerOrderListItem.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {
namespace {

constexpr const char* kOrderFixtures = "tests/engine/scene/repository/fixtures/layerorder/";

// Builds layers from XML text and reads built frames back as plain values.
class MultiLayerAnimationTest : public NodeFileFixture {
 protected:
  // A set of the given number of 4 × 4 frames drawn from "/texture/<name>.png".
  static IntrusivePtr<PackedNodeSet> Layer(const std::string& name, int32_t frames) {
    std::string body =
        "<texture>/texture/" + name + ".png</texture><count>" + std::to_string(frames) + "</count>";
    for (int32_t i = 0; i < frames; ++i) {
      // The frames are numbered from 0, so a set of 4 answers to frames 0 to 3.
      body += "<packednode><index>" + std::to_string(i) +
              "</index><width>4</width><height>4</height></packednode>";
    }
    auto set = MakeIntrusive<PackedNodeSet>();
    set->Load(Parse("<packednodes>" + body + "</packednodes>"));
    return set;
  }

  std::vector<IntrusivePtr<PackedNodeSet>> ThreeLayers(int32_t frames = 12) {
    return {Layer("a", frames), Layer("b", frames), Layer("c", frames)};
  }

  // Depths are compared exactly, without a tolerance.
  struct Drawn {
    std::string texture;
    float z;
    bool operator==(const Drawn&) const = default;
  };

  // The layers of a built frame, back to front, with their depth.
  static std::vector<Drawn> DrawnOf(const IntrusivePtr<SceneNode>& frame) {
    std::vector<Drawn> drawn;
    for (const auto& child : frame->ChildSnapshot()) {
      auto* node = static_cast<SceneNode*>(child.get());
      const std::string name = node->GetTexture() ? node->GetTexture()->GetName() : std::string();
      // Cuts the layer name out of the texture path: "/texture/" has 9 characters and ".png" has
      // 4, together 13. "/texture/short.png" has 18, so 5 characters from position 9 give "short".
      // A drawn child must have a texture, since substr(9) throws on an empty name.
      drawn.push_back({name.substr(9, name.size() - 13), node->GetPosition()->z});
      EXPECT_TRUE(node->IsVivid());
    }
    // Back to front: the depth step is negative.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.z > b.z; });
    return drawn;
  }

  // Each pair is the frame from which an order applies and the layer indices from back to front.
  static LayerOrderList Orders(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& entries) {
    LayerOrderList list;
    for (const auto& [frame, order] : entries) list.insert(MakeIntrusive<LayerOrderListItem>(frame, order));
    return list;
  }
};

// Without orders the layers are stacked as given. Layer i lies at i times the step: 0, -0.01 and
// -0.02.
TEST_F(MultiLayerAnimationTest, NaturalOrderStacksLayersByTheDepthStep) {
  MultiLayerAnimation animation(ThreeLayers(), nullptr, -0.01f);
  EXPECT_EQ(12, animation.GetFrameCount());
  IntrusivePtr<SceneNode> frame = animation.BuildFrame(5);
  EXPECT_TRUE(frame->IsVivid());
  EXPECT_EQ((std::vector<Drawn>{{"a", 0.0f}, {"b", -0.01f}, {"c", -0.02f}}), DrawnOf(frame));
}

// The entry with the highest frame not above the wanted one applies: with entries at 0 and 8,
// frame 7 uses the first and frame 8 the second. Before the earliest entry the natural order is
// used. An order also selects: layers it leaves out are not drawn, and one it names twice is drawn
// twice.
TEST_F(MultiLayerAnimationTest, OrdersApplyFromTheirFrameOn) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> orders;
    int32_t frame;
    std::vector<std::string> layers;
  };
  const std::vector<Case> cases = {
      {"first of two", {{0, {2, 1, 0}}, {8, {1, 2}}}, 0, {"c", "b", "a"}},
      {"first up to 7", {{0, {2, 1, 0}}, {8, {1, 2}}}, 7, {"c", "b", "a"}},
      {"second from 8", {{0, {2, 1, 0}}, {8, {1, 2}}}, 8, {"b", "c"}},
      {"second at 11", {{0, {2, 1, 0}}, {8, {1, 2}}}, 11, {"b", "c"}},
      {"before a single order", {{4, {2, 0}}}, 3, {"a", "b", "c"}},
      {"at a single order", {{4, {2, 0}}}, 4, {"c", "a"}},
      {"a layer twice", {{0, {1, 1}}}, 2, {"b", "b"}},
  };
  for (const auto& c : cases) {
    // Handed over by pointer, so it is declared before the animation and outlives it.
    const LayerOrderList orders = Orders(c.orders);
    MultiLayerAnimation animation(ThreeLayers(), &orders, -0.01f);
    std::vector<std::string> layers;
    for (const auto& drawn : DrawnOf(animation.BuildFrame(c.frame))) layers.push_back(drawn.texture);
    EXPECT_EQ(c.layers, layers) << c.what;
  }
}

TEST_F(MultiLayerAnimationTest, InvalidIndicesAreSkippedWithAWarning) {
  const LayerOrderList orders = Orders({{0, {5, 2, -1, 0}}});
  MultiLayerAnimation animation(ThreeLayers(), &orders, -0.01f);
  // A skipped index still uses up its depth. In {5, 2, -1, 0} layer 2 stands in place 1 and gets
  // -0.01, and layer 0 in place 3 gets -0.03.
  EXPECT_EQ((std::vector<Drawn>{{"c", -0.01f}, {"a", -0.03f}}), DrawnOf(animation.BuildFrame(1)));
  EXPECT_EQ(1u, log->CountLines("MultiLayerAnimation: invalid layer index: 5"));
  EXPECT_EQ(1u, log->CountLines("MultiLayerAnimation: invalid layer index: -1"));
}

TEST_F(MultiLayerAnimationTest, NullLayersAndMissingFramesDrawNothing) {
  MultiLayerAnimation animation({Layer("a", 12), nullptr, Layer("c", 12)}, nullptr, -0.01f);
  // A null layer leaves a gap in the same way: "c" stays at -0.02 and does not move up to -0.01.
  EXPECT_EQ((std::vector<Drawn>{{"a", 0.0f}, {"c", -0.02f}}), DrawnOf(animation.BuildFrame(0)));
  // Frame 40 is past the 12 frames of each set. The result is a node without children, not null.
  EXPECT_TRUE(DrawnOf(animation.BuildFrame(40)).empty());
}

// The first layer that is not null sets the count: 8, 8 and 12 give 8 with one warning, and a null
// followed by 3 frames gives 3. An empty list is refused, yet it still clears the count to 0.
TEST_F(MultiLayerAnimationTest, UnequalFrameCountsKeepTheFirst) {
  MultiLayerAnimation animation({Layer("a", 8), Layer("b", 8), Layer("c", 12)}, nullptr, -0.01f);
  EXPECT_EQ(8, animation.GetFrameCount());
  EXPECT_EQ(1u, log->CountLines("MultiLayerAnimation: layers have different frame count"));
  EXPECT_FALSE(animation.SetLayers({}));
  EXPECT_EQ(0, animation.GetFrameCount());
  EXPECT_TRUE(animation.SetLayers({nullptr, Layer("b", 3)}));
  EXPECT_EQ(3, animation.GetFrameCount());
}

// Unlike SetLayers, SetLayer does not work out the frame count again, so 12 remains although the
// new layer has 4 frames. Null is accepted and keeps its place in the list. Indices outside 0 to 2
// are refused when setting and give null when reading.
TEST_F(MultiLayerAnimationTest, ALayerReplacedInPlaceKeepsTheCountAndDrawsOnlyItsFrames) {
  MultiLayerAnimation animation(ThreeLayers(12), nullptr, -0.01f);
  EXPECT_TRUE(animation.SetLayer(1, Layer("short", 4)));
  EXPECT_TRUE(animation.SetLayer(2, nullptr));
  EXPECT_FALSE(animation.SetLayer(3, Layer("d", 12)));
  EXPECT_FALSE(animation.SetLayer(-1, Layer("d", 12)));
  EXPECT_EQ(12, animation.GetFrameCount());
  EXPECT_EQ(3u, animation.GetLayers().size());
  EXPECT_EQ(nullptr, animation.GetLayer(2));
  EXPECT_EQ(nullptr, animation.GetLayer(7));
  // Frame 3 is the last of the short set, so this checks its upper edge.
  EXPECT_EQ((std::vector<Drawn>{{"a", 0.0f}, {"short", -0.01f}}), DrawnOf(animation.BuildFrame(3)));
  // Past the short set's end only the full layer draws.
  EXPECT_EQ((std::vector<Drawn>{{"a", 0.0f}}), DrawnOf(animation.BuildFrame(9)));
}

class LayerOrder : public NodeFileFixture {
 protected:
  struct Entry {
    int32_t frame;
    std::vector<int32_t> order;
    bool operator==(const Entry&) const = default;
  };
  // Keeps the order in which the list is iterated, so the comparison covers that order too.
  static std::vector<Entry> EntriesOf(const LayerOrderList& list) {
    std::vector<Entry> entries;
    for (const auto& item : list) entries.push_back({item->GetFrameIndex(), item->GetOrder()});
    return entries;
  }
};

TEST_F(LayerOrder, FilesLoadTheirOrders) {
  struct Case {
    const char* file;
    std::vector<Entry> entries;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"wrongroot.xml", {}, {std::string("Invalid LayerZOrder file: ") + kOrderFixtures + "wrongroot.xml"}},
      {"missing.xml", {}, {std::string("Invalid LayerZOrder file: ") + kOrderFixtures + "missing.xml"}},
      {"duplicates.xml", {{3, {2, 0}}, {1, {0}}}, {}},
      {"noframeindex.xml", {{4, {2, 1}}}, {}},
  };
  for (const auto& c : cases) {
    // The log is shared by all cases, so lines of the previous file must go first.
    log->lines.clear();
    const LayerOrderList list = LayerOrderListItem::LoadList(std::string(kOrderFixtures) + c.file);
    EXPECT_EQ(c.entries, EntriesOf(list)) << c.file;
    std::vector<std::string> problems;
    for (const auto& line : log->lines) {
      // Only messages about the order file count; other lines logged during loading are ignored.
      if (line.text.find("LayerZOrder") != std::string::npos) problems.push_back(line.text);
    }
    EXPECT_EQ(c.problems, problems) << c.file;
  }
}

TEST_F(LayerOrder, SampleOrderDrawsTheBandOverTheBrim) {
  const LayerOrderList list = LayerOrderListItem::LoadList("data/preset/unitlayerorder.xml");
  ASSERT_EQ(2u, list.size());
  // The 27 layers are all null because no frame is built here; the animation serves just to look
  // up orders.
  MultiLayerAnimation animation(std::vector<IntrusivePtr<PackedNodeSet>>(27), &list, -0.01f);
  const std::vector<int32_t>& order = animation.FindOrder(34)->GetOrder();
  const auto band = std::find(order.begin(), order.end(), 21);
  const auto brim = std::find(order.begin(), order.end(), 22);
  // Both searches must succeed before the positions are compared, because end() would sort after
  // any real position.
  ASSERT_NE(order.end(), band);
  ASSERT_NE(order.end(), brim);
  // An earlier place is further back, so the brim before the band means the band covers it.
  EXPECT_LT(brim, band);
  // Frame 33 still falls under the entry that starts at frame 0.
  EXPECT_EQ(0, animation.FindOrder(33)->GetFrameIndex());
}

}  // namespace
}  // namespace qlx::test
