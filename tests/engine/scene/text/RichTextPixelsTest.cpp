#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {
namespace {

// A box in screen pixels: [x0, x1) × [y0, y1).
struct Box {
  int32_t x0, y0, x1, y1;
  bool Contains(int32_t x, int32_t y, int32_t slack) const {
    return x >= x0 - slack && x < x1 + slack && y >= y0 - slack && y < y1 + slack;
  }
};

class RichTextPixelsGl : public testing::Test {
 protected:
  // Runs frames through the real main loop and keeps the last one, read back before the swap.
  void RunFrames(int32_t count) {
    std::vector<CapturedFrame> frames = FrameRunner().Run(count);
    if (frames.empty()) return;
    frame = std::move(frames.back());
    width = frame.width;
    height = frame.height;
  }
  Rgb At(int32_t x, int32_t y) const { return frame.At(x, y); }
  static bool IsRed(const Rgb& c) { return c.r > 60 && c.g < 25 && c.b < 25; }
  static bool IsGold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.g < 230 && c.b < 90; }
  static bool IsBar(const Rgb& c) { return IsNear(c, 0x204080); }
  static bool IsInk(const Rgb& c) { return c.r > 64 || c.g > 64 || c.b > 64; }
  // The screen box of a node's quad (world position, pivot at its centre; the graph's origin is the
  // window's centre).
  Box ScreenBox(const SceneNode& node) const {
    const Vector3f& p = *node.GetWorldPosition();
    const VisualProperties& looks = *node.GetVisualProperties();
    const float left = static_cast<float>(width / 2) + p.x - looks.anchorx * node.GetSizeScale().x;
    const float top = static_cast<float>(height / 2) + p.y - looks.anchory * node.GetSizeScale().y;
    return Box{static_cast<int32_t>(left), static_cast<int32_t>(top),
               static_cast<int32_t>(left + looks.width * node.GetSizeScale().x),
               static_cast<int32_t>(top + looks.height * node.GetSizeScale().y)};
  }
  CapturedFrame frame;
  int32_t width = 0;
  int32_t height = 0;
};

// The children of a node, line nodes (z −0.02) top to bottom.
std::vector<IntrusivePtr<SceneNode>> LinesOf(const SceneNode& parent) {
  std::vector<IntrusivePtr<SceneNode>> lines;
  for (const auto& child : parent.ChildSnapshot()) {
    auto node = StaticPointerCast<SceneNode>(child);
    if (node->GetPosition()->z == -0.02f) lines.push_back(node);
  }
  std::sort(lines.begin(), lines.end(),
            [](const auto& a, const auto& b) { return a->GetPosition()->y < b->GetPosition()->y; });
  return lines;
}

// A line's nodes in the order they were placed (a later one nearer).
std::vector<IntrusivePtr<SceneNode>> PlacedIn(const SceneNode& line) {
  std::vector<IntrusivePtr<SceneNode>> nodes;
  for (const auto& child : line.ChildSnapshot()) nodes.push_back(StaticPointerCast<SceneNode>(child));
  std::sort(nodes.begin(), nodes.end(),
            [](const auto& a, const auto& b) { return a->GetPosition()->z > b->GetPosition()->z; });
  return nodes;
}

TEST_F(RichTextPixelsGl, DrawsColoursIconsAlignmentAndBars) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  Font::Load(0, "/font/sans14.xml");
  Font::Load(2, "/font/sansbold20.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));

  auto parent = MakeIntrusive<SceneNode>();
  parent->SetPosition(Vector3f(-200.0f, -100.0f, 0.0f), true);
  ASSERT_TRUE(
      BuildRichText(u"Left #{!0xFFFF0000}red#{!} #{coin} end\n#[*2]right\n#[*0]#[!0xFF204080]#[@2]centre\n"
                    u"#{~0}shadowed",
                    parent, 0, 0xFFFFFFFFu, -1, 0xFF00FF00u));
  graph.Register(parent.get(), true, true);
  const auto lines = LinesOf(*parent);
  ASSERT_EQ(lines.size(), 4u);
  const auto first = PlacedIn(*lines[0]);
  ASSERT_EQ(first.size(), 14u);  // "Left ", "red", " ", the coin, " end"
  // The block: from the parent's origin, as wide as the widest line plus 2.
  Vector2f min;
  Vector2f max;
  float right = 0.0f;
  float left = 9999999.0f;
  for (const auto& line : lines) {
    line->GetBounds(min, max, true, true);
    right = std::max(right, max.x);
    left = std::min(left, min.x);
  }
  const float blockWidth = right - left + 2.0f;

  RunFrames(2);
  ASSERT_FALSE(frame.pixels.empty());
  frame.SavePng("richtext");
  const int32_t originX = width / 2 - 200;
  const int32_t originY = height / 2 - 100;
  std::vector<Box> redBoxes;
  for (size_t i = 5; i < 8; ++i) redBoxes.push_back(ScreenBox(*first[i]));
  const Box coin = ScreenBox(*first[9]);

  // Red only inside the glyph boxes of "red"; gold inside the coin.
  int32_t red = 0;
  int32_t gold = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const Rgb c = At(x, y);
      if (IsRed(c)) {
        ++red;
        bool inside = false;
        for (const Box& box : redBoxes) inside = inside || box.Contains(x, y, 1);
        ASSERT_TRUE(inside) << "red at " << x << ", " << y;
      }
      if (IsGold(c) && coin.Contains(x, y, 0)) ++gold;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(gold, 100) << "the 16 × 16 coin";

  // The inked right edge of "right" at the block's width.
  lines[1]->GetBounds(min, max, true, true);
  const int32_t rowTop = originY + static_cast<int32_t>(lines[1]->GetPosition()->y + min.y);
  const int32_t rowBottom = originY + static_cast<int32_t>(lines[1]->GetPosition()->y + max.y);
  int32_t inkedRight = -1;
  for (int32_t y = rowTop; y < rowBottom; ++y) {
    for (int32_t x = originX; x < originX + 400; ++x) {
      if (IsInk(At(x, y))) inkedRight = std::max(inkedRight, x + 1);
    }
  }
  EXPECT_NEAR(static_cast<float>(inkedRight - originX), blockWidth, 1.0f);

  // The bar across the whole block width on the third line only.
  lines[2]->GetBounds(min, max, true, true);
  const int32_t barTop = originY + static_cast<int32_t>(lines[2]->GetPosition()->y + min.y);
  const int32_t barBottom = originY + static_cast<int32_t>(lines[2]->GetPosition()->y + max.y);
  const int32_t blockEnd = originX + static_cast<int32_t>(blockWidth);
  for (int32_t x = originX; x < blockEnd; ++x) EXPECT_TRUE(IsBar(At(x, barTop))) << "bar at " << x;
  EXPECT_FALSE(IsBar(At(originX - 1, barTop)));
  EXPECT_FALSE(IsBar(At(blockEnd, barTop)));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; x += 3) {
      if (IsBar(At(x, y))) {
        ASSERT_TRUE(y >= barTop && y < barBottom && x >= originX && x < blockEnd) << x << ", " << y;
      }
    }
  }

  // The shadowed line casts green one pixel to the lower right, and only there.
  lines[3]->GetBounds(min, max, true, true);
  const int32_t shadowTop = originY + static_cast<int32_t>(lines[3]->GetPosition()->y + min.y);
  int32_t green = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const Rgb c = At(x, y);
      if (c.g > 100 && c.r < 40 && c.b < 40) {
        ++green;
        ASSERT_GE(y, shadowTop) << "green above the shadowed line at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(green, 20);

  graph.Unregister(parent.get(), true, true, false);
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test
