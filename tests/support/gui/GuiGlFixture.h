#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/gui/GuiFrames.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {

// How a pixel test's window starts.
struct GuiGlWindow {
  std::string width = "1024";
  std::string height = "768";
  Vector2f mouse = Vector2f(1020.0f, 764.0f);  // where the pointer rests, in window pixels
  int32_t fonts = 2;                           // slots 0 .. fonts − 1 hold the sample block font
  int32_t maxFps = 0;                          // 0: no frame cap
};

// Screens on the real scene graph, drawn by the real main loop and read back before the swap: a fake clock
// of 1000 ticks a second that moves a tick at each read (the loop waits for whole milliseconds), a
// recording log, the sample GUI styles and block fonts, and the pointer at rest. Other windows on the
// display may take the focus: the screens stay active and the timers run. A test first checks for a display
// (QLX_REQUIRE_DISPLAY), then starts the window through ASSERT_NO_FATAL_FAILURE(StartGui(...)).
class GuiGlFixture : public testing::Test {
 protected:
  void StartGui(const GuiGlWindow& window = {}) {
    clock = InstallFakeClock();
    clock->SetFrequency(1000);
    clock->SetTicksStep(1);
    WriteGraphConfig(window.width, window.height, "0");
    log = AttachRecordingLog();
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(window.maxFps);
    graph.GetEngine()->SetFocusHandlers([] {}, [] {});
    Core::Instance().SetActive(true);
    InputResumeTime::ResetForTest();
    ASSERT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    for (int32_t slot = 0; slot < window.fonts; ++slot) Font::Load(slot, "/sample/font/block8x16.xml");
    input = InstallFakeInput();
    input->mouse = window.mouse;
  }

  // A plain screen of the layout pushed on top; null, and a failure, when the layout does not load.
  static IntrusivePtr<GUIScreen> PushLayout(const std::string& layout) {
    auto screen = MakeIntrusive<GUIScreen>();
    if (!screen->Load(layout)) {
      ADD_FAILURE() << "the layout " << layout << " does not load";
      return nullptr;
    }
    GUIManager::Instance().PushScreen(screen, 0, true);
    return screen;
  }
  // Runs count frames; the last one is kept in frame.
  void RunFrames(int32_t count) {
    ran = true;
    RunGuiFrames(runner, count, frame);
  }
  // Three frames, the last one saved as <picture>.png among the artifacts.
  void Draw(const char* picture) {
    RunFrames(3);
    frame.SavePng(picture);
  }
  // Pops every screen; once frames ran, one more frame lets the graph drop them.
  void PopScreens() {
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    if (ran) RunGuiFrames(runner, 1, frame);
  }
  // Ends the repository and the graph (with the window).
  static void StopGui() {
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  // The pixel of the last frame at scene coordinates (the window's middle is 0, 0; y down).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }
  // Pixels of the w × h box at (x, y) (scene coordinates) that pass the test.
  template <typename Test>
  int32_t CountWhere(int32_t x, int32_t y, int32_t w, int32_t h, Test test) const {
    int32_t count = 0;
    for (int32_t i = 0; i < w; ++i) {
      for (int32_t j = 0; j < h; ++j) count += test(At(x + i, y + j)) ? 1 : 0;
    }
    return count;
  }
  // Pixels of the box within 8 of the colour 0xRRGGBB in every channel (an alpha byte is ignored).
  int32_t Count(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) const {
    return CountWhere(x, y, w, h, [rgb](const Rgb& c) { return IsNear(c, rgb, 8); });
  }

  // A box in scene coordinates.
  struct PixelBox {
    int32_t x, y, w, h;
  };
  // Pixels of the margin-wide ring around the box that differ from the ring around the same box moved dx to
  // the right: against a box that shows nothing, a count of 0 means the box's picture stays inside it.
  int32_t CountRingDifferences(const PixelBox& box, int32_t dx, int32_t margin) const {
    int32_t count = 0;
    for (int32_t y = box.y - margin; y < box.y + box.h + margin; ++y) {
      for (int32_t x = box.x - margin; x < box.x + box.w + margin; ++x) {
        if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) continue;
        const Rgb here = At(x, y);
        const Rgb there = At(x + dx, y);
        count += here.r != there.r || here.g != there.g || here.b != there.b ? 1 : 0;
      }
    }
    return count;
  }
  // Count for each box.
  template <size_t N>
  std::array<int32_t, N> CountEach(const std::array<PixelBox, N>& boxes, uint32_t rgb) const {
    std::array<int32_t, N> counts{};
    for (size_t i = 0; i < N; ++i) counts[i] = Count(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h, rgb);
    return counts;
  }

  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeInput> input;
  FrameRunner runner;
  CapturedFrame frame;
  bool ran = false;  // frames ran since the start
};

}  // namespace qlx::test
