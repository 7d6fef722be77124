/*
 * Draws edit box text on the real scene graph and judges it by the pixels read back. One test
 * places the line nodes of a box by hand and checks colours, icon, pen position and line heights;
 * the other loads whole screen layouts and looks at the first letter inside the frame. Both write
 * the configuration before they first ask for the graph, run a few frames, keep the last one and
 * turn scene positions, counted from the middle of the frame, into pixels. Each then destroys the
 * repository and the graph, so the next test can start them with its own configuration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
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
  // The slack widens the box on all four sides: with slack 1, x0 = 10 and x1 = 20 accept 9 to 20.
  bool Contains(int32_t x, int32_t y, int32_t slack) const {
    return x >= x0 - slack && x < x1 + slack && y >= y0 - slack && y < y1 + slack;
  }
};

// The low bound on red also takes dim edge pixels, and the bounds on green and blue keep out grey:
// (70, 0, 0) is red, (70, 70, 70) is not, though it counts as ink.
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
  // Slot 0 serves the first two lines, slot 2 the third, which asks for it with "#[@2]". Fonts,
  // icons and colours are loaded before the text that names them is set.
  Font::Load(0, "/sample/font/block8x16.xml");
  Font::Load(2, "/font/sansbold20.xml");
  ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
  ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
  ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));

  auto owner = MakeIntrusive<GUIComponent>();
  auto box = MakeIntrusive<GUIEditBox>(
      *owner, RootOfText(R"(<editbox name="gl" multiline="1" enableformat="1" enableicons="1" width="400" )"
                         R"(height="200" lineheightfactor="1.25"/>)"));
  // The colour codes make no chunks of their own, so the first line has nine: "ab" at 0 and 1,
  // "red" at 2 to 4, "cd" at 5 and 6, the blank at 7 and the coin at 8. The checks below rely on
  // these indices.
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
  // The parent's (-200, -100) counted from the middle of the frame: at 1024 × 768 the lines start
  // at pixel (312, 284).
  const int32_t originX = frame.width / 2 - 200;
  const int32_t originY = frame.height / 2 - 100;

  const GUIEditBox::Line& first = *lines[0];
  // The left edge of a column is the width of everything before it, so the edge after a column is
  // the left edge of the next one.
  const auto columnX = [&](const GUIEditBox::Line& line, int32_t column) {
    return originX + static_cast<int32_t>(line.GetPrefixWidth(column));
  };
  // With glyphs 8 px wide, columns 2 to 4 cover the pixels 16 to 39 right of originX.
  const Area red{columnX(first, 2), originY, columnX(first, 5), originY + 16};
  const GUIEditBox::Chunk& coin = *first.GetChunks()[8];
  // The coin's extents count from the middle of the font's own line height, without the box's line
  // height factor.
  const int32_t coinMiddle = originY + static_cast<int32_t>(Font::GetByIndex(0)->GetLineHeight() / 2.0f);
  const Area coinArea{columnX(first, 8), coinMiddle + static_cast<int32_t>(coin.GetExtentMin().y),
                      columnX(first, 9), coinMiddle + static_cast<int32_t>(coin.GetExtentMax().y)};
  int32_t redPixels = 0;
  int32_t goldPixels = 0;
  // Red is looked for in the whole frame, so a colour that runs on past "#{!}" fails at its first
  // pixel outside the word. Gold is counted only inside the coin's area.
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
  // The scan begins 4 px left of the line so that ink drawn too early is seen as well. If there is
  // no ink at all, leftInk keeps the frame's width and the upper bound below fails.
  for (int32_t py = originY + static_cast<int32_t>(tops[1]); py < originY + static_cast<int32_t>(tops[2]);
       ++py) {
    for (int32_t px = originX - 4; px < originX + 100; ++px) {
      if (IsInk(At(px, py))) leftInk = std::min(leftInk, px);
    }
  }
  // The glyph's cell is 8 px wide, so its first ink must lie in 40 to 47.
  EXPECT_GE(leftInk - originX, 40);
  EXPECT_LT(leftInk - originX, 48);

  // The slot-2 line is taller than the block lines, and it draws.
  EXPECT_EQ(lines[1]->GetHeight(), 20.0f);
  // The factor 1.25 applies to each line's own font: 16 px give 20, 24 px give 30.
  EXPECT_EQ(lines[2]->GetHeight(), 30.0f);
  int32_t bigInk = 0;
  for (int32_t py = originY + static_cast<int32_t>(tops[2]);
       py < originY + static_cast<int32_t>(tops[2]) + 30; ++py) {
    for (int32_t px = originX; px < originX + 100; ++px) bigInk += IsInk(At(px, py)) ? 1 : 0;
  }
  EXPECT_GT(bigInk, 30);

  // The box is let go while the repository and the graph still exist.
  box.reset();
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

// A framed one-line box of a screen's layout; its page, when hidden at load, is shown for the test.
struct FramedBox {
  const char* layout;
  // Null when no page has to be shown first.
  const char* page;
  const char* box;
  bool darkText;  // dark text on a light ground, else light text on a dark ground
};

// The test framework prints a failing parameter with this operator; without it the message would
// show the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FramedBox& box) {
  return out << box.layout << " " << box.box;
}

// Values from 90 to 170 count as neither dark nor light, so blended pixels at the edge of a
// stroke, such as (128, 128, 128), add to neither sum.
bool IsDarkInk(const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool IsLightInk(const Rgb& c) { return c.r > 170 && c.g > 170 && c.b > 170; }

// The layouts' boxes with a frame, each on the real scene graph with the sample style; the frame lies around
// the text, so the first letter of a name is drawn whole in the box's first 12 pixel columns, in the text's
// colour on the box's ground.
class FramedEditBoxGl : public testing::TestWithParam<FramedBox> {};

TEST_P(FramedEditBoxGl, TheFirstLetterOfTheTextIsDrawnInsideTheFrame) {
  QLX_REQUIRE_DISPLAY();
  const FramedBox& param = GetParam();
  WriteGraphConfig("1280", "1024", "0");
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  // Style and language are in place before the layout is loaded.
  ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
  ASSERT_TRUE(LocaleManager::Instance().SwitchLanguage(0));
  CapturedFrame frame;
  int32_t left = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  {
    // The screen and the box live only in this block and are released before the repository and
    // the graph are destroyed; the frame and the box's edges outlast it.
    auto screen = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(screen->Load(param.layout));
    if (param.page != nullptr) {
      const IntrusivePtr<GUIComponent> page = screen->GetComponent(param.page);
      ASSERT_TRUE(page);
      page->SetVisible(true);
    }
    // The cast gives null both for a missing name and for an object that is no edit box, and the
    // assertion stops the test in either case.
    const auto box = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject(param.box, nullptr));
    ASSERT_TRUE(box);
    box->SetText(u"Garrick");
    // The screen is not pushed on a GUI stack here, so the test itself marks it started and
    // updates the visibility of its tree before the frames run.
    screen->SetStarted(true);
    screen->GetRoot()->UpdateVisibility(true);
    std::vector<CapturedFrame> frames = FrameRunner().Run(3);
    ASSERT_EQ(frames.size(), 3u);
    frame = std::move(frames.back());
    frame.SavePng(std::string("gui_edit_frame_") + param.box);
    // The root's position is taken as the middle of the box. Floor keeps negative halves going
    // left: centre 10.5 and width 100 give -39.5, thus -40 and pixel 600 in a frame 1280 wide,
    // where a plain cast would give 601.
    const Vector3f centre = box->GetRoot()->GetWorldPosition();
    left = frame.width / 2 + static_cast<int32_t>(std::floor(centre.x - box->GetWidth() / 2.0f));
    top = frame.height / 2 + static_cast<int32_t>(std::floor(centre.y - box->GetHeight() / 2.0f));
    bottom = top + static_cast<int32_t>(box->GetHeight());
  }
  // Strokes of the letter and the ground between them.
  int32_t ink = 0;
  int32_t ground = 0;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < left + 12; ++x) {
      const Rgb c = frame.At(x, y);
      // darkText swaps the two tests, so ink is the text's shade and ground its opposite.
      ink += (param.darkText ? IsDarkInk(c) : IsLightInk(c)) ? 1 : 0;
      ground += (param.darkText ? IsLightInk(c) : IsDarkInk(c)) ? 1 : 0;
    }
  }
  // Both sums are needed: an empty box has ground but no ink, and a solid bar over the columns has
  // ink but no ground.
  EXPECT_GE(ink, 12) << "box from " << left << ", " << top;
  EXPECT_GE(ground, 12) << "box from " << left << ", " << top;
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
}

// Each entry is a run of its own with a new graph. The login layout is listed twice because its
// two boxes lie on different pages, and a run shows only the page it names.
INSTANTIATE_TEST_SUITE_P(Layouts, FramedEditBoxGl,
                         testing::Values(FramedBox{"/-gui/maketeamscreen.xml", nullptr, "editunitname", true},
                                         FramedBox{"/-gui/loginscreen.xml", "page0", "editlogin", true},
                                         FramedBox{"/-gui/loginscreen.xml", "page2", "editnick", true},
                                         FramedBox{"/-gui/inputscreen.xml", nullptr, "editbox", false},
                                         FramedBox{"/-gui/tournamentscreen.xml", nullptr, "searcheditbox",
                                                   false}));

}  // namespace
}  // namespace qlx::test::gui_edit_box_gl_test
