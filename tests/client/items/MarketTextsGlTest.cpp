#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/items/MarketTexts.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test::market_texts_gl_test {
namespace {

constexpr int32_t kTypes = 12;
constexpr int32_t kRowHeight = 40;
constexpr int32_t kColumnWidth = 200;

// Column span [x0, x1] of the lit pixels in a caption's 32-pixel band; x0 > x1 when none is lit.
struct Span {
  int32_t x0 = 1 << 20;
  int32_t x1 = -(1 << 20);
};

bool IsLit(const Rgb& c) { return c.r > 24 || c.g > 24 || c.b > 24; }

class MarketTextsGl : public GuiGlFixture {
 protected:
  // The captions of every type, empty box (left column) and ticked box (right column), one a row.
  void Build() {
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
    for (int32_t type = 0; type < kTypes; ++type) {
      for (const bool set : {false, true}) {
        auto caption = MakeIntrusive<SceneNode>();
        caption->SetPosition(Vector3f(X(set), Y(type), -1.0f), true);
        ASSERT_TRUE(BuildRichText(MarketTypeCaption(type, set), caption, 0, 0xFFFFFFFFu, -1, 0xFF000000u));
        NodeGraphRegistry::Get().Register(caption.get(), true, true);
        captions.push_back(caption);
      }
    }
  }
  static float X(bool set) { return set ? 50.0f : -250.0f; }
  static float Y(int32_t type) { return static_cast<float>(-300 + type * kRowHeight); }

  // The nodes a caption placed, the box first (the nearest is the last placed).
  static std::vector<IntrusivePtr<SceneNode>> Placed(const SceneNode& caption) {
    std::vector<IntrusivePtr<SceneNode>> nodes;
    for (const auto& line : caption.ChildSnapshot()) {
      for (const auto& child : line->ChildSnapshot()) nodes.push_back(StaticPointerCast<SceneNode>(child));
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const auto& a, const auto& b) { return a->GetPosition()->z > b->GetPosition()->z; });
    return nodes;
  }

  // Shows only the box (part 0) or only the icon (part 1) of every caption and reads the lit columns.
  std::vector<Span> SpansOf(size_t part) {
    for (const auto& caption : captions) {
      const auto nodes = Placed(*caption);
      for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetVisible(i == part, true, true);
    }
    RunFrames(3);
    std::vector<Span> spans;
    for (int32_t type = 0; type < kTypes; ++type) {
      for (const bool set : {false, true}) {
        Span span;
        const int32_t left = static_cast<int32_t>(X(set)) - 8;
        const int32_t top = static_cast<int32_t>(Y(type)) - 8;
        for (int32_t x = left; x < left + kColumnWidth; ++x) {
          for (int32_t y = top; y < top + 32; ++y) {
            if (!IsLit(At(x, y))) continue;
            span.x0 = std::min(span.x0, x);
            span.x1 = std::max(span.x1, x);
          }
        }
        spans.push_back(span);
      }
    }
    return spans;
  }

  std::vector<IntrusivePtr<SceneNode>> captions;
};

// Each type's caption in both states: the box and the kind's icon both draw, and the icon's columns begin
// past the box's last one.
TEST_F(MarketTextsGl, TheTypeIconSitsBesideItsBoxInBothStates) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartGui());
  ASSERT_NO_FATAL_FAILURE(Build());
  for (const auto& caption : captions) ASSERT_GE(Placed(*caption).size(), 2u);
  const std::vector<Span> boxes = SpansOf(0);
  const std::vector<Span> icons = SpansOf(1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int32_t type = static_cast<int32_t>(i / 2);
    const bool set = i % 2 == 1;
    EXPECT_LE(boxes[i].x0, boxes[i].x1) << "no box for type " << type << " set " << set;
    EXPECT_LE(icons[i].x0, icons[i].x1) << "no icon for type " << type << " set " << set;
    EXPECT_LT(boxes[i].x1, icons[i].x0) << "type " << type << " set " << set;
  }
  // Ticking a type moves neither its box nor its icon.
  for (size_t i = 0; i + 1 < boxes.size(); i += 2) {
    EXPECT_EQ(boxes[i + 1].x0 - boxes[i].x0, 300) << "type " << i / 2;
    EXPECT_EQ(icons[i + 1].x0 - icons[i].x0, 300) << "type " << i / 2;
  }
  for (const auto& caption : captions) caption->Expire(true);
  PopScreens();
  StopGui();
}

}  // namespace
}  // namespace qlx::test::market_texts_gl_test
