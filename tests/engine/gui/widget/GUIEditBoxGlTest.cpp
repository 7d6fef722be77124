#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/XmlText.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::gui_edit_box_gl_test {
namespace {

// A box in screen pixels: [x0, x1) × [y0, y1).
struct Area {
  int32_t x0, y0, x1, y1;
  bool Contains(int32_t x, int32_t y, int32_t slack) const {
    return x >= x0 - slack && x < x1 + slack && y >= y0 - slack && y < y1 + slack;
  }
};

bool IsRed(const Rgb& c) { return c.r > 60 && c.g < 25 && c.b < 25; }
bool IsGold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.g < 230 && c.b < 90; }
bool IsInk(const Rgb& c) { return c.r > 64 || c.g > 64 || c.b > 64; }

// Line nodes of a formatted edit box placed by hand on the real scene graph; the last frame is read back
// before the swap.
class GUIEditBoxGl : public testing::Test {
 protected:
  Rgb At(int32_t x, int32_t y) const { return frame.At(x, y); }
  CapturedFrame frame;
};

TEST_F(GUIEditBoxGl, DrawsColoursIconsPenPositionsAndLineFonts) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig("1024", "768", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  Font::Load(0, "/sample/font/block8x16.xml");
  Font::Load(2, "/font/sansbold20.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
  ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));

  auto owner = MakeIntrusive<GUIComponent>();
  auto box = MakeIntrusive<GUIEditBox>(
      *owner, RootOfText(R"(<editbox name="gl" multiline="1" enableformat="1" enableicons="1" width="400" )"
                         R"(height="200" lineheightfactor="1.25"/>)"));
  box->SetText(u"ab#{!red}red#{!}cd #{coin}\r\n#{^40}x\r\n#[@2]Big");
  ASSERT_EQ(box->GetLineCount(), 3);
  const auto& lines = box->GetLines();
  ASSERT_EQ(lines[0]->GetChunkCount(), 9);
  ASSERT_EQ(lines[0]->GetChunks()[8]->GetKind(), GUIEditBox::Chunk::kIcon);

  // The lines top to bottom from (-200, -100).
  auto parent = MakeIntrusive<SceneNode>();
  parent->SetPosition(Vector3f(-200.0f, -100.0f, 0.0f), true);
  std::vector<float> tops;
  float y = 0.0f;
  for (const auto& line : lines) {
    IntrusivePtr<SceneNode> node = line->BuildNode();
    node->SetPosition(Vector3f(0.0f, y, -0.05f), true);
    parent->AddChild(node);
    tops.push_back(y);
    y += line->GetHeight();
  }
  graph.Register(parent.get(), true, true);

  std::vector<CapturedFrame> frames = FrameRunner().Run(2);
  ASSERT_FALSE(frames.empty());
  frame = std::move(frames.back());
  frame.SavePng("gui_edit_text");
  const int32_t originX = frame.width / 2 - 200;
  const int32_t originY = frame.height / 2 - 100;

  const GUIEditBox::Line& first = *lines[0];
  const auto columnX = [&](const GUIEditBox::Line& line, int32_t column) {
    return originX + static_cast<int32_t>(line.GetPrefixWidth(column));
  };
  const Area red{columnX(first, 2), originY, columnX(first, 5), originY + 16};
  const GUIEditBox::Chunk& coin = *first.GetChunks()[8];
  const int32_t coinMiddle = originY + static_cast<int32_t>(Font::GetByIndex(0)->GetLineHeight() / 2.0f);
  const Area coinArea{columnX(first, 8), coinMiddle + static_cast<int32_t>(coin.GetExtentMin().y),
                      columnX(first, 9), coinMiddle + static_cast<int32_t>(coin.GetExtentMax().y)};
  int32_t redPixels = 0;
  int32_t goldPixels = 0;
  for (int32_t py = 0; py < frame.height; ++py) {
    for (int32_t px = 0; px < frame.width; ++px) {
      const Rgb c = At(px, py);
      if (IsRed(c)) {
        ++redPixels;
        ASSERT_TRUE(red.Contains(px, py, 1)) << "red at " << px << ", " << py;
      }
      if (IsGold(c) && coinArea.Contains(px, py, 0)) ++goldPixels;
    }
  }
  EXPECT_GT(redPixels, 20);
  EXPECT_GT(goldPixels, 50);

  // The second line's only character starts at pen 40.
  int32_t leftInk = frame.width;
  for (int32_t py = originY + static_cast<int32_t>(tops[1]); py < originY + static_cast<int32_t>(tops[2]);
       ++py) {
    for (int32_t px = originX - 4; px < originX + 100; ++px) {
      if (IsInk(At(px, py))) leftInk = std::min(leftInk, px);
    }
  }
  EXPECT_GE(leftInk - originX, 40);
  EXPECT_LT(leftInk - originX, 48);

  // The slot-2 line is taller than the block lines, and it draws.
  EXPECT_EQ(lines[1]->GetHeight(), 20.0f);
  EXPECT_EQ(lines[2]->GetHeight(), 30.0f);
  int32_t bigInk = 0;
  for (int32_t py = originY + static_cast<int32_t>(tops[2]);
       py < originY + static_cast<int32_t>(tops[2]) + 30; ++py) {
    for (int32_t px = originX; px < originX + 100; ++px) bigInk += IsInk(At(px, py)) ? 1 : 0;
  }
  EXPECT_GT(bigInk, 30);

  box.reset();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

}  // namespace
}  // namespace qlx::test::gui_edit_box_gl_test
