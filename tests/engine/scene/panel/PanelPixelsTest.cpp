#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/engine/scene/panel/PanelStyles.h"
#include "tests/support/Display.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test {
namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;
constexpr uint32_t kYellowFrame = 0xFFFFFF00u;

// The sample panels (the window with the marked corner) and buttons drawn through the real scene graph;
// the last frame is read back before the swap.
class PanelPixelsGl : public testing::Test {
 public:
  // The pixel at scene coordinates (the window's middle is 0, 0).
  Rgb At(int32_t x, int32_t y) const { return frame.At(frame.width / 2 + x, frame.height / 2 + y); }

 protected:
  void RunFrames(int32_t count) {
    std::vector<CapturedFrame> frames = FrameRunner().Run(count);
    if (!frames.empty()) frame = std::move(frames.back());
  }

  CapturedFrame frame;
};

bool IsMark(const Rgb& c) { return c.r >= 240 && c.g <= 15 && c.b <= 15; }
// Frame pixels are grey pictures tinted yellow: red equals green, no blue.
bool IsTintedFrame(const Rgb& c) { return c.r >= 100 && std::abs(c.r - c.g) <= 2 && c.b <= 2; }
// The background: the white picture tinted with the background colour.
bool IsBackground(const Rgb& c) { return c.r >= 55 && c.r <= 66 && c.b >= 170 && c.b <= 194; }
bool Near(const Rgb& c, int32_t r, int32_t g, int32_t b) {
  return IsNear(c, static_cast<uint32_t>((r << 16) | (g << 8) | b));
}

struct Placed {
  int32_t x, y, w, h;  // centre and size
};

// Checks one "window" panel: corner marks mirrored into all four corners, sides without gaps, the frame
// colour on the frame and not on the background.
void ExpectWindow(const PanelPixelsGl& test, const Placed& p) {
  const int32_t left = p.x - p.w / 2, right = p.x + p.w / 2 - 1, top = p.y - p.h / 2,
                bottom = p.y + p.h / 2 - 1;
  auto pixel = [&](int32_t x, int32_t y) { return test.At(x, y); };
  // The picture's pixel (u, v) from the outer corner, in each of the four corners.
  struct Corner {
    const char* name;
    int32_t ox, oy, dx, dy;
  };
  for (const Corner& c :
       {Corner{"top-left", left, top, 1, 1}, Corner{"top-right", right, top, -1, 1},
        Corner{"bottom-left", left, bottom, 1, -1}, Corner{"bottom-right", right, bottom, -1, -1}}) {
    SCOPED_TRACE(c.name);
    for (int32_t u = 5; u < 9; ++u) {
      for (int32_t v = 5; v < 7; ++v)
        EXPECT_TRUE(IsMark(pixel(c.ox + c.dx * u, c.oy + c.dy * v))) << u << "," << v;
    }
    EXPECT_FALSE(IsMark(pixel(c.ox + c.dx * 5, c.oy + c.dy * 8))) << "the mark is wider than tall";
    EXPECT_TRUE(Near(pixel(c.ox + c.dx * 1, c.oy + c.dy * 1), 200, 200, 0))
        << pixel(c.ox + c.dx, c.oy + c.dy);
    EXPECT_TRUE(Near(pixel(c.ox + c.dx * 12, c.oy + c.dy * 12), 120, 120, 0));
  }
  // Every pixel of the outer rows and columns belongs to the frame: no gap between corners and sides.
  for (int32_t x = left; x <= right; ++x) {
    for (int32_t y : {top + 1, bottom - 1})
      ASSERT_TRUE(IsTintedFrame(pixel(x, y))) << x << "," << y << pixel(x, y);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x : {left + 1, right - 1})
      ASSERT_TRUE(IsTintedFrame(pixel(x, y))) << x << "," << y << pixel(x, y);
  }
  // Inside the 16-pixel frame the background shows, untinted by the frame colour.
  for (int32_t y = top + 16; y <= bottom - 16; y += 4) {
    for (int32_t x = left + 16; x <= right - 16; x += 4) {
      ASSERT_TRUE(IsBackground(pixel(x, y))) << x << "," << y << pixel(x, y);
    }
  }
  EXPECT_TRUE(Near(pixel(left - 1, p.y), 0, 0, 0)) << "nothing outside";
  EXPECT_TRUE(Near(pixel(right + 1, p.y), 0, 0, 0));
}

TEST_F(PanelPixelsGl, WindowsAndButtonsDrawThroughTheSceneGraph) {
  QLX_REQUIRE_DISPLAY();
  WriteGraphConfig();
  auto log = AttachRecordingLog();
  SceneGraph& graph = SceneGraph::Instance();
  ASSERT_TRUE(graph.IsEngineStarted());
  graph.GetEngine()->SetMaxFps(0);
  ASSERT_EQ(RegisterStyles("/-gui/panels.xml"), 5);
  ASSERT_EQ(RegisterStyles("/-gui/test/panels_marked.xml"), 1);
  SceneRepository& repository = SceneRepository::Instance();
  IntrusivePtr<GUIPanel> window = repository.FindPanel("window");
  IntrusivePtr<NodeCompound> button = repository.FindCompound("button");
  ASSERT_TRUE(window && button);

  const Placed small{-300, -150, 96, 64}, large{0, -150, 200, 120};
  std::vector<IntrusivePtr<SceneNode>> nodes;
  for (const Placed& p : {small, large}) {
    auto node = window->CreateNode(static_cast<float>(p.w), static_cast<float>(p.h), kBackground,
                                   kYellowFrame, {}, {}, {});
    node->SetPosition(Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), 0), true);
    nodes.push_back(node);
  }
  const Placed normal{-200, 100, 120, 32}, hover{0, 100, 120, 32};
  for (const auto& [p, state] : {std::pair{normal, "normal"}, std::pair{hover, "hover"}}) {
    auto node = button->CreateNode(static_cast<float>(p.w), static_cast<float>(p.h), state, 0xFFFFFFFFu);
    ASSERT_TRUE(node);
    node->SetPosition(Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), 0), true);
    nodes.push_back(node);
  }
  for (const auto& node : nodes) graph.Register(node.get(), true, true);

  RunFrames(2);
  ASSERT_FALSE(frame.pixels.empty());
  frame.SavePng("panel");
  {
    SCOPED_TRACE("96 x 64");
    ExpectWindow(*this, small);
  }
  {
    SCOPED_TRACE("200 x 120");
    ExpectWindow(*this, large);
  }
  // Each button shows its own row of the picture stretched over 120 × 32; the row's dark lines become
  // 4-pixel bands at the top and bottom.
  EXPECT_TRUE(Near(At(normal.x, normal.y), 60, 120, 200)) << At(normal.x, normal.y);
  EXPECT_TRUE(Near(At(hover.x, hover.y), 90, 190, 250)) << At(hover.x, hover.y);
  EXPECT_TRUE(Near(At(hover.x - 58, hover.y - 15), 20, 20, 40)) << At(hover.x - 58, hover.y - 15);
  EXPECT_TRUE(Near(At(hover.x + 58, hover.y + 4), 90, 190, 250)) << At(hover.x + 58, hover.y + 4);
  EXPECT_TRUE(Near(At(hover.x + 61, hover.y), 0, 0, 0)) << "120 wide";

  for (const auto& node : nodes) graph.Unregister(node.get(), true, true, false);
  nodes.clear();
  window = nullptr;
  button = nullptr;
  SceneRepository::DestroyInstance();
  SceneGraph::Destroy();
  EXPECT_TRUE(log->HasLine("SceneGraph::~SceneGraph, node leaks: 0"));
}

}  // namespace
}  // namespace qlx::test
