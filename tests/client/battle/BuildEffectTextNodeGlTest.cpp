#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/app/LookContrast.h"
#include "client/battle/BuildEffectTextNode.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::build_effect_text_node_gl_test {
namespace {

// The sample block font in both slots of the column: its glyphs are solid blocks, so a glyph's pixels and
// the pixels right around them are told apart exactly.
constexpr const char* kBlockFont = "/sample/font/block8x16.xml";
// A hit's figure as the battle writes it: red at the top, yellow at the foot.
constexpr const char16_t* kHitFigure = u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}37";

double Contrast(const Rgb& a, const Rgb& b) {
  const auto luminance = [](const Rgb& c) {
    return LookContrast::Luminance(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                   static_cast<uint8_t>(c.b));
  };
  return LookContrast::Ratio(luminance(a), luminance(b));
}

// The figure's own colours, red to yellow; neither ground nor a dark rim.
bool IsFigure(const Rgb& c) { return c.r > 200 && c.b < 100; }

struct Ground {
  const char* what;
  uint32_t argb;
};

class BuildEffectTextNodeGl : public testing::TestWithParam<Ground> {
 protected:
  void TearDown() override {
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }
};

// A hit's figure over the ground: every pixel of its glyphs reads against each pixel right beside it that is
// not of the glyphs (above, below, left and right) at 3:1 or more, as the screen check asks of text.
TEST_P(BuildEffectTextNodeGl, TheFigureOfAHitReadsOnTheGround) {
  QLX_REQUIRE_DISPLAY();
  const Ground& ground = GetParam();
  WriteGraphConfig("1024", "768", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  Font::Load(1, kBlockFont);
  Font::Load(2, kBlockFont);
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));

  auto backdrop = MakeIntrusive<SceneNode>();
  VisualProperties looks(200.0f, 120.0f, -1.0f, -1.0f);
  looks.SetColor(ground.argb);
  backdrop->SetVisualProperties(looks);
  backdrop->SetPositionXYZ(0.0f, 0.0f, 0.0f);
  backdrop->SetLayer(0, true);
  graph.Register(backdrop.get(), true, true);
  const IntrusivePtr<SceneNode> figure = BuildEffectTextNode(u"", u"", kHitFigure, nullptr);
  ASSERT_TRUE(figure);
  figure->SetPositionXYZ(-10.0f, -8.0f, -1.0f);
  figure->SetLayer(1, true);
  graph.Register(figure.get(), true, true);

  const std::vector<CapturedFrame> frames = FrameRunner().Run(2);
  ASSERT_FALSE(frames.empty());
  const CapturedFrame& frame = frames.back();
  frame.SavePng(std::string("effect_text_") + ground.what);
  int32_t glyph = 0;
  int32_t edges = 0;
  int32_t unreadable = 0;
  Rgb worst{};
  double worstRatio = 21.0;
  for (float y = -60.0f; y < 60.0f; y += 1.0f) {
    for (float x = -100.0f; x < 100.0f; x += 1.0f) {
      const Rgb c = frame.AtFromMiddle(x, y);
      if (!IsFigure(c)) continue;
      ++glyph;
      for (const auto& [dx, dy] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
        const Rgb beside = frame.AtFromMiddle(x + dx, y + dy);
        if (IsFigure(beside)) continue;
        ++edges;
        const double ratio = Contrast(c, beside);
        if (ratio < 3.0) ++unreadable;
        if (ratio < worstRatio) {
          worstRatio = ratio;
          worst = beside;
        }
      }
    }
  }
  EXPECT_GT(glyph, 100) << "the two blocks of \"37\"";
  EXPECT_GT(edges, 40);
  EXPECT_EQ(unreadable, 0) << "of " << edges
                           << " pixels beside the glyphs; the least readable: " << worstRatio << " against "
                           << worst;
}

INSTANTIATE_TEST_SUITE_P(Grounds, BuildEffectTextNodeGl,
                         testing::Values(Ground{"light", 0xFFD8D4C8u}, Ground{"concrete", 0xFFA8A090u},
                                         Ground{"dark", 0xFF202020u}),
                         [](const testing::TestParamInfo<Ground>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace qlx::test::build_effect_text_node_gl_test
