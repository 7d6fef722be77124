#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/style/GUITabStyle.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/gui/widget/GUIProgressBar.h"
#include "engine/gui/widget/GUIScrollArea.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::widget_gallery_gl_test {
namespace {

bool IsGreenish(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool IsReddish(const Rgb& c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool IsBluish(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 40; }
// The bright last column of the fill picture, blended at its ends by the texture filter.
bool IsYellowish(const Rgb& c) { return c.r > 150 && c.g > 150 && c.b < 90; }
// The slider's caps are orange, its body blue.
bool IsSliderCap(const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 70; }
bool IsSliderBody(const Rgb& c) { return c.r < 100 && c.g < 130 && c.b > 160; }
bool IsPureGreen(const Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool IsPureRed(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsGold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.g < 230 && c.b < 90; }
bool IsInk(const Rgb& c) { return c.r > 64 || c.g > 64 || c.b > 64; }

// The "gallery" link type: each link is a 30 × 12 sky-blue block.
class GalleryLinks : public LinkHandler {
 public:
  static constexpr uint32_t kColour = 0xFF00C0FFu;
  GalleryLinks() : LinkHandler(30) {}
  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>&,
                                            const TextStyle& style) override {
    auto node = MakeIntrusive<SceneNode>();
    VisualProperties block(30.0f, 12.0f, -1.0f, -1.0f);
    block.SetColor(kColour);
    node->SetVisualProperties(block);
    auto object = MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    object->LinkText() = u"map";
    return object;
  }
  bool HandleEvent(const std::vector<std::u16string>&, int32_t) override { return false; }
};

// The gallery screen on the real scene graph and scheduler, frames 50 ms apart on the fake clock; the
// last frame is read back before the swap and saved as the gallery picture. One section per widget:
// each reads its widgets from the screen and probes the frame.
class WidgetGalleryGl : public testing::Test {
 protected:
  // About 800 ms: the caret's blink period is 1000 ms.
  static constexpr int32_t kFrames = 16;

  // The pixel of a frame at scene coordinates (the window's middle is 0, 0).
  static Rgb At(const CapturedFrame& f, int32_t x, int32_t y) {
    return f.At(f.width / 2 + x, f.height / 2 + y);
  }
  Rgb At(int32_t x, int32_t y) const { return At(frame, x, y); }
  // Pixels near the colour in the rectangle [x0, x1] × [y0, y1].
  int32_t CountNear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb) const {
    int32_t count = 0;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) count += IsNear(At(x, y), rgb) ? 1 : 0;
    }
    return count;
  }
  template <typename W>
  IntrusivePtr<W> Widget(const char* name) const {
    return DynamicPointerCast<W>(screen->FindBaseObject(name, nullptr));
  }
  static int32_t Pixel(float x) { return static_cast<int32_t>(std::floor(x)); }

  void Render() {
    clock = InstallFakeClock();
    clock->SetFrequency(1000);
    clock->SetTicksStep(1);  // the main loop waits for whole milliseconds
    WriteGraphConfig("1024", "768", "0");
    log = AttachRecordingLog();
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(20);  // frames 50 ms apart
    graph.GetEngine()->SetFocusHandlers([] {}, [] {});
    Core::Instance().SetActive(true);
    InputResumeTime::ResetForTest();
    ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    GUIStyleManager::Instance().ParseElement(
        SceneRepository::Instance().GetXML("/-gui/test/styles_test.xml", false), false);
    LinkManager::Instance().RegisterHandler(u"gallery", MakeIntrusive<GalleryLinks>());
    input = InstallFakeInput();
    input->mouse = Vector2f(ReferenceSize::Width() - 2.0f, ReferenceSize::Height() - 2.0f);
    screen = MakeIntrusive<GUIScreen>();
    ASSERT_TRUE(screen->Load("/-gui/test/gallery.xml"));
    const IntrusivePtr<GUIGrid> grid = Widget<GUIGrid>("gallery_grid");
    ASSERT_TRUE(grid);
    for (int32_t i = 0; i < 3; ++i) grid->AddItem(MakeIntrusive<GUIGridItem>(nullptr, u"", i));
    const IntrusivePtr<GUIEditBox> logBox = Widget<GUIEditBox>("gallery_log");
    ASSERT_TRUE(logBox);
    logBox->SetSelection({0, 2}, {GUIEditBox::kEnd, 2});  // the whole third line
    const IntrusivePtr<GUIEditBox> inputBox = Widget<GUIEditBox>("gallery_input");
    ASSERT_TRUE(inputBox);
    // A caret move restarts the blink, here at the clock's present time.
    Core::Instance().GetSystemTimer()->Update();
    inputBox->SetCaret({0, 0}, false);
    inputBox->SetCaret({GUIEditBox::kEnd, 0}, false);
    blinkStart = Core::Instance().GetSystemTimer()->GetTime();
    GUIManager::Instance().PushScreen(screen, 0, true);
    frames = runner.Run(kFrames);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    frame = frames.back();
    frame.SavePng("gui_gallery");
  }

  void TearDown() override {
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    screen.reset();
    // Drops the popped screen while the renderer still exists; the loop's end ended the game mouse.
    if (!frames.empty()) {
      GUIManager& manager = GUIManager::Instance();
      if (!manager.GetGameMouse()->IsAlive())
        Core::Instance().GetTaskManager().AddTask(manager.GetGameMouse(), 0);
      runner.Run(1);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  // The selected tab's frame ends in the left piece's red edge, a normal tab's in the right piece's blue
  // one; the removable tab carries its close button; the line runs on after the last tab.
  void TabStrip() {
    const IntrusivePtr<GUITab> strip = Widget<GUITab>("gallery_tabs");
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->GetItemCount(), 4);
    EXPECT_EQ(strip->GetSelectedIndex(), 0);
    EXPECT_EQ(strip->GetLastVisible(), 3);
    const float bound = strip->GetStyle()->captionBound;
    // The last pixel column of a tab's right piece, whose pivot is its right edge.
    const auto edge = [&](int32_t index) {
      const IntrusivePtr<GUIComponent> title = strip->GetSlot(index)->FindComponent("tabtitle", false);
      const float width = strip->GetTabWidth(*strip->GetItem(index), index == 0);
      return Pixel(title->GetWorldPosition().x + bound + width - 1.0f) - 2;
    };
    const int32_t y = Pixel(strip->GetRoot()->GetWorldPosition().y);
    EXPECT_TRUE(IsReddish(At(edge(0), y))) << At(edge(0), y);
    EXPECT_TRUE(IsBluish(At(edge(3), y))) << At(edge(3), y);

    const IntrusivePtr<GUIComponent> close = strip->GetSlot(1)->FindComponent("tabclosebtn0", false);
    ASSERT_TRUE(close->IsVisible());
    const Vector3f at = close->GetWorldPosition();
    EXPECT_GT(CountNear(Pixel(at.x) - 6, Pixel(at.y) - 6, Pixel(at.x) + 6, Pixel(at.y) + 6, 0xDCDCE6), 3);
    EXPECT_FALSE(strip->GetSlot(3)->FindComponent("tabclosebtn0", false)->IsVisible());

    const int32_t end = Pixel(strip->GetRoot()->GetWorldPosition().x + strip->GetLength() / 2.0f);
    EXPECT_GT(CountNear(end - 8, y - 2, end - 4, y + 1, 0xDCDCDC), 0);
    EXPECT_GT(CountNear(edge(3) + 8, y - 2, edge(3) + 12, y + 1, 0xDCDCDC), 0);
  }

  // The horizontal bar shows the bright last column of its fill picture over its first quarter and its
  // grey frame beyond; the vertical bar fills from its lower end with stripes that move.
  void ProgressBars() {
    const IntrusivePtr<GUIProgressBar> flat = Widget<GUIProgressBar>("gallery_hbar");
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->IsVertical());
    for (const int32_t x : {-396, -380, -354}) EXPECT_TRUE(IsYellowish(At(x, -200))) << x << At(x, -200);
    for (const int32_t x : {-346, -300, -204}) EXPECT_TRUE(IsNear(At(x, -200), 0x404040)) << x << At(x, -200);

    const IntrusivePtr<GUIProgressBar> standing = Widget<GUIProgressBar>("gallery_vbar");
    ASSERT_TRUE(standing && standing->GetAnimatedFill());
    for (const int32_t y : {-60, -100, -160}) EXPECT_TRUE(IsGreenish(At(-100, y))) << y << At(-100, y);
    for (const int32_t y : {-240, -200}) EXPECT_TRUE(IsNear(At(-100, y), 0x404040)) << y << At(-100, y);
    int32_t changed = 0;
    const CapturedFrame& before = frames[frames.size() - 2];
    for (int32_t y = -165; y <= -55; ++y) {
      for (int32_t x = -103; x <= -97; ++x) {
        const Rgb a = At(before, x, y);
        const Rgb b = At(x, y);
        changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
      }
    }
    EXPECT_GT(changed, 20);
  }

  // The selected second line (row centre y 80) in the selector colour right of its text; the first line
  // on the background.
  void List() {
    const IntrusivePtr<GUIList> list = Widget<GUIList>("gallery_list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsNear(At(-250, 80), 0xC08000)) << At(-250, 80);
    EXPECT_TRUE(IsNear(At(-210, 60), 0x203040)) << At(-210, 60);
    EXPECT_FALSE(IsNear(At(-250, 60), 0xC08000)) << At(-250, 60);
  }

  // Three cells from the grid's left edge, half-transparent red and blue over the black background.
  void Grid() {
    EXPECT_TRUE(IsNear(At(-367, 260), 0x800000)) << At(-367, 260);
    EXPECT_TRUE(IsNear(At(-301, 260), 0x000080)) << At(-301, 260);
    EXPECT_TRUE(IsNear(At(-235, 260), 0x800000)) << At(-235, 260);
  }

  // At value 5 of 10 the slider is centred in the track: blue body in the middle, orange caps about
  // 18 pixels either side, nothing orange beyond.
  void ScrollBar() {
    const IntrusivePtr<GUIScrollBar> bar = Widget<GUIScrollBar>("gallery_scrollbar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(IsSliderBody(At(150, -150))) << At(150, -150);
    EXPECT_TRUE(IsSliderCap(At(150, -168))) << At(150, -168);
    EXPECT_TRUE(IsSliderCap(At(150, -132))) << At(150, -132);
    EXPECT_FALSE(IsSliderCap(At(150, -176))) << At(150, -176);
    EXPECT_FALSE(IsSliderCap(At(150, -124))) << At(150, -124);
  }

  // The long list's thumb: down every column of the list that shows its blue body, the orange caps make
  // two runs, one at each end, and the body between them repeats no cap.
  void ListThumb() {
    const IntrusivePtr<GUIList> list = Widget<GUIList>("gallery_long_list");
    ASSERT_TRUE(list);
    int32_t thumbColumns = 0;
    for (int32_t x = -185; x <= 0; ++x) {
      int32_t body = 0;
      int32_t capRuns = 0;
      bool inCap = false;
      for (int32_t y = 25; y <= 235; ++y) {
        const Rgb c = At(x, y);
        body += IsSliderBody(c) ? 1 : 0;
        if (IsSliderCap(c) && !inCap) ++capRuns;
        inCap = IsSliderCap(c);
      }
      if (body < 40) continue;
      ++thumbColumns;
      EXPECT_EQ(capRuns, 2) << "column " << x;
    }
    EXPECT_GE(thumbColumns, 8);
  }

  // The area shows the top of its window: the green strip inside, the red one clipped away below.
  void ScrollArea() {
    const IntrusivePtr<GUIScrollArea> area = Widget<GUIScrollArea>("gallery_area");
    ASSERT_TRUE(area);
    EXPECT_TRUE(IsPureGreen(At(350, -180))) << At(350, -180);
    for (const int32_t y : {-80, -60}) EXPECT_FALSE(IsPureRed(At(350, y))) << y << At(350, y);
  }

  // The focused input's cyan caret column shows in the first half of its blink period and not in the
  // second: in the first frames from 100 ms and from 700 ms after the caret moved to the end of the text.
  void InputCaret() {
    const IntrusivePtr<GUIEditBox> box = Widget<GUIEditBox>("gallery_input");
    ASSERT_TRUE(box && box->HasFocus());
    ASSERT_TRUE(box->GetCaretNode());
    const Vector3f root = box->GetRoot()->GetWorldPosition();
    const int32_t x = Pixel(root.x - 150.0f + box->GetLines()[0]->GetPrefixWidth(9));
    const int32_t top = Pixel(root.y - box->GetHeight() / 2.0f);
    const int32_t bottom = Pixel(root.y + box->GetHeight() / 2.0f);
    const auto caretPixels = [&](const CapturedFrame& f) {
      int32_t count = 0;
      for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t px = x - 1; px <= x + 1; ++px) count += IsNear(At(f, px, y), 0x00FFFF) ? 1 : 0;
      }
      return count;
    };
    // The first frame at least `after` ms past the blink's start; it comes less than a frame later.
    const auto frameAt = [&](uint64_t after) -> const CapturedFrame* {
      for (const CapturedFrame& f : frames) {
        if (f.timeMs >= blinkStart + after) return f.timeMs < blinkStart + after + 50 ? &f : nullptr;
      }
      return nullptr;
    };
    const CapturedFrame* early = frameAt(100);
    const CapturedFrame* late = frameAt(700);
    ASSERT_TRUE(early && late);
    EXPECT_GE(caretPixels(*early), 15);
    EXPECT_EQ(caretPixels(*late), 0);
    // The text still shows without the caret.
    int32_t ink = 0;
    for (int32_t px = Pixel(root.x) - 150; px < x - 2; ++px)
      ink += IsInk(At(*late, px, Pixel(root.y))) ? 1 : 0;
    EXPECT_GT(ink, 5);
  }

  // The log (black, x 50..450, y 80..180, 22.1-px lines): the coin's gold on the first line, the link's
  // block on the second, and the unfocused selection of the third line in magenta at alpha 0x30 over
  // black (0x300030), behind its text and 2 px past its end.
  void Log() {
    const IntrusivePtr<GUIEditBox> box = Widget<GUIEditBox>("gallery_log");
    ASSERT_TRUE(box);
    ASSERT_EQ(box->GetLineCount(), 3);
    ASSERT_FALSE(box->HasFocus());
    const auto lineTop = [](int32_t line) { return Pixel(80.0f + 22.1f * static_cast<float>(line)); };
    const auto lineBottom = [&](int32_t line) { return lineTop(line + 1) - 1; };
    int32_t gold = 0;
    for (int32_t y = lineTop(0); y <= lineBottom(0); ++y) {
      for (int32_t x = 50; x < 450; ++x) gold += IsGold(At(x, y)) ? 1 : 0;
    }
    EXPECT_GT(gold, 30);
    EXPECT_GT(CountNear(50, lineTop(1), 449, lineBottom(1), 0x00C0FF), 200);
    EXPECT_EQ(CountNear(50, lineTop(0), 449, lineBottom(0), 0x00C0FF), 0);

    const int32_t end = 50 + Pixel(box->GetLines()[2]->GetWidth());
    const int32_t middle = (lineTop(2) + lineBottom(2)) / 2;
    EXPECT_GT(CountNear(50, lineTop(2), end - 1, lineBottom(2), 0x300030), 200);
    EXPECT_TRUE(IsNear(At(end + 1, middle), 0x300030)) << At(end + 1, middle);
    EXPECT_TRUE(IsNear(At(end + 5, middle), 0x000000)) << At(end + 5, middle);
    EXPECT_EQ(CountNear(50, lineTop(0), 449, lineBottom(1), 0x300030), 0);
  }

  // The password box shows six equal mask glyphs, one per 7-px cell from its left edge (x 50), and
  // nothing after them.
  void Password() {
    const IntrusivePtr<GUIEditBox> box = Widget<GUIEditBox>("gallery_password");
    ASSERT_TRUE(box);
    ASSERT_EQ(box->GetMaskWidth(), 7.0f);
    const int32_t top = Pixel(300.0f - box->GetHeight() / 2.0f);
    const int32_t bottom = Pixel(300.0f + box->GetHeight() / 2.0f);
    const auto cellInk = [&](int32_t cell) {
      std::vector<bool> ink;
      for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = 50 + 7 * cell; x < 57 + 7 * cell; ++x) ink.push_back(IsInk(At(x, y)));
      }
      return ink;
    };
    const std::vector<bool> first = cellInk(0);
    EXPECT_GT(std::count(first.begin(), first.end(), true), 5);
    for (int32_t cell = 1; cell < 6; ++cell) EXPECT_EQ(cellInk(cell), first) << cell;
    int32_t after = 0;
    for (int32_t y = top; y <= bottom; ++y) {
      for (int32_t x = 92; x < 250; ++x) after += IsInk(At(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(after, 0);
  }

  std::shared_ptr<FakeClock> clock;
  uint64_t blinkStart = 0;
  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeInput> input;
  IntrusivePtr<GUIScreen> screen;
  FrameRunner runner;
  std::vector<CapturedFrame> frames;
  CapturedFrame frame;
};

TEST_F(WidgetGalleryGl, EveryWidgetDrawsOnTheGalleryScreen) {
  QLX_REQUIRE_DISPLAY();
  Render();
  if (HasFatalFailure()) return;
  TabStrip();
  ProgressBars();
  List();
  ListThumb();
  Grid();
  ScrollBar();
  ScrollArea();
  Log();
  Password();
  InputCaret();
}

}  // namespace
}  // namespace qlx::test::widget_gallery_gl_test
