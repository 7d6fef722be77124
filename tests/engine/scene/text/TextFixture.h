#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/repository/NodeFileFixture.h"

namespace qlx::test {

// Rich text laid out headless: the block font (8 × 16 cells, line height 16) in slot 0, the sample icons
// and colours loaded, a recording GL table and a manual clock.
class TextFixture : public NodeFileFixture {
 protected:
  static constexpr const char* kBlockFont = "/sample/font/block8x16.xml";

  void SetUp() override {
    NodeFileFixture::SetUp();
    Font::Load(0, kBlockFont);
    ASSERT_TRUE(Font::GetByIndex(0));
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
    ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
    ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
  }

  static IntrusivePtr<Font> Block() { return Font::GetByIndex(0); }

  using NodeList = std::vector<IntrusivePtr<SceneNode>>;

  static IntrusivePtr<SceneNode> Scene(const IntrusivePtr<HierarchyNode>& node) {
    return StaticPointerCast<SceneNode>(node);
  }

  // Children in the order they were placed: a later character lies nearer (smaller z). The list holds
  // the nodes, so it outlives a temporary parent.
  static NodeList Placed(const SceneNode& node) {
    NodeList children;
    for (const auto& child : node.ChildSnapshot()) children.push_back(Scene(child));
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a->GetPosition()->z > b->GetPosition()->z; });
    return children;
  }

  // The line nodes under a laid-out parent (z −0.02), top to bottom.
  static NodeList Lines(const SceneNode& parent) {
    NodeList lines;
    for (const auto& child : parent.ChildSnapshot()) {
      if (Scene(child)->GetPosition()->z == -0.02f) lines.push_back(Scene(child));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a->GetPosition()->y < b->GetPosition()->y; });
    return lines;
  }

  // The background bars under a laid-out parent (z −0.01), top to bottom.
  static NodeList Bars(const SceneNode& parent) {
    NodeList bars;
    for (const auto& child : parent.ChildSnapshot()) {
      if (Scene(child)->GetPosition()->z == -0.01f) bars.push_back(Scene(child));
    }
    std::sort(bars.begin(), bars.end(),
              [](const auto& a, const auto& b) { return a->GetPosition()->y < b->GetPosition()->y; });
    return bars;
  }

  // The glyph nodes' left edges (position − half the width) of a line node, in order.
  static std::vector<float> LeftEdges(const SceneNode& line) {
    std::vector<float> edges;
    for (const auto& glyph : Placed(line))
      edges.push_back(glyph->GetPosition()->x - glyph->GetVisualProperties()->width / 2.0f);
    return edges;
  }

  // One line laid out with the block font.
  IntrusivePtr<SceneNode> Line(const std::u16string& text, uint32_t color = 0xFFFFFFFFu,
                               int32_t shadowType = -1, uint32_t shadowColor = 0xFF000000u) {
    auto node = MakeIntrusive<SceneNode>();
    Block()->BuildTextLine(text, node, color, shadowType, shadowColor, true);
    return node;
  }
};

}  // namespace qlx::test
