#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/app/ClientModelHooks.h"
#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "game/model/UnitFaceComposer.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/Display.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeInput.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::global_map_view_gl_test {
namespace {

// Written as 0xRRGGBB. FaceCentreX counts every pixel near the face colour, so nothing else in the
// view may be drawn in it.
constexpr uint32_t kFaceColour = 0xFF00FF;
constexpr uint32_t kSelectorColour = 0xB47814;
// Half of the 600 × 300 view that Open gives to the map manager; the two must change together.
constexpr int32_t kHalfWidth = 300;
constexpr int32_t kHalfHeight = 150;

// Draws each face as a 40 × 40 magenta square into its node.
class SquareFace : public UnitFaceComposer {
 public:
  void SetTint(int32_t) override {}
  void SetFace(const UnitEquipmentSummary&) override {}
  // Every call adds another square. The byte above the RGB value is filled, which gives
  // 0xFFFF00FF, while the pixel checks compare with the plain kFaceColour.
  void SetOutputNode(const IntrusivePtr<SceneNode>& node) override {
    auto square = MakeIntrusive<SceneNode>();
    square->SetVisualProperties(VisualProperties(40.0f, 40.0f, -1.0f, -1.0f));
    square->SetColor(0xFF000000u | kFaceColour);
    node->AddChild(square);
  }
  void Update(int32_t) override {}
  void SetPose(int32_t, int32_t) override {}
};

class SquareFaces : public UnitFaceComposerFactory {
 public:
  // Ignores the outfit, so all three team members look alike and one colour finds them all.
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds&, uint8_t) override {
    return MakeIntrusive<SquareFace>();
  }
};

// The sample map in a 600 × 300 component in the middle of a test screen, on the real graph, with the
// marker on area 1 and three square faces.
class GlobalMapViewGl : public testing::Test {
 protected:
  // Runs before Open first asks for the scene graph, so the 1024 × 768 configuration is already
  // written by then. At a frequency of 1000 one clock tick is one millisecond.
  void SetUp() override {
    fakeClock = InstallFakeClock();
    fakeClock->SetFrequency(1000);
    WriteGraphConfig("1024", "768", "0");
    log = AttachRecordingLog();
  }

  // Also runs after a skipped test or a failed Open, when the pointers may still be null. The map
  // goes first, while its component, screen and timer still exist; the repository and the graph go
  // last.
  void TearDown() override {
    map.reset();
    // Peek may return null, in which case there are no screens to pop.
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    area.reset();
    screen.reset();
    UnitFaceComposerRegistry::Set(nullptr);
    // Only a test that has drawn needs this. The mouse task is put back if it has ended, then one
    // more frame runs with the screens already popped and the graph still there.
    if (ran) {
      GUIManager& manager = GUIManager::Instance();
      if (!manager.GetGameMouse()->IsAlive())
        Core::Instance().GetTaskManager().AddTask(manager.GetGameMouse(), 0);
      runner.Run(1);
    }
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
  }

  // An ASSERT leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
  // test as well.
  void Open() {
    SceneGraph& graph = SceneGraph::Instance();
    ASSERT_TRUE(graph.IsEngineStarted());
    graph.GetEngine()->SetMaxFps(0);
    // Empty handlers keep a change of window focus from altering the test's state; the core is set
    // active by hand.
    graph.GetEngine()->SetFocusHandlers([] {}, [] {});
    Core::Instance().SetActive(true);
    InputResumeTime::ResetForTest();
    UseSampleLanguage();
    Font::Load(0, "/sample/font/block8x16.xml");
    std::shared_ptr<FakeInput> input = InstallFakeInput();
    input->mouse = Vector2f(2.0f, 2.0f);
    ModelHooksRegistry::Set(std::make_shared<ClientModelHooks>());
    LocationManager::ResetForTest("data/preset/locations.xml");
    // Faces, player and team are registered before the manager is built, so they are in place when
    // BuildTeamMarker runs.
    UnitFaceComposerRegistry::Set(std::make_shared<SquareFaces>());
    auto player = MakeIntrusive<Player>(0, "tester01");
    player->level = 25;
    player->area = 1;
    GameClient::Instance().SetPlayer(player);
    for (int32_t i = 0; i < 3; ++i) {
      auto unit = MakeIntrusive<Unit>(100 + i, 1);
      unit->outfit.permanentElements[0] = 11;
      GameClient::Instance().SetTeamUnit(i, unit);
    }

    screen = MakeIntrusive<TestScreen>();
    ASSERT_TRUE(screen->LoadText(
        "<screen><name>mapview</name><rootcomponent><name>root</name>"
        "<event><name>create</name><node><mesh width=\"10\" height=\"10\" color=\"0x00000000\" "
        "colorappliestochild=\"0\"/></node></event>"
        "<component><name>arearoot</name><type>panel</type>"
        "<event><name>create</name><node><position><x>0</x><y>0</y><z>-1</z></position></node></event>"
        "</component></rootcomponent></screen>"));
    area = screen->GetRoot()->FindComponent("arearoot", true);
    ASSERT_TRUE(area);
    timer = MakeIntrusive<Timer>();
    map = MakeIntrusive<GlobalMapManager>(area, 600.0f, 300.0f, timer);
    map->SetMarkerPosition(Vector2f(3, 4));
    // The manager keeps its view inside the map, so the centre it really uses is (3.83, 4) and the
    // marker does not sit in the middle.
    map->SetViewCenter(Vector2f(3, 4));
    map->BuildTeamMarker();
    map->PlaceSelector(true);
    GUIManager::Instance().PushScreen(screen, 0, true);
  }

  CapturedFrame Draw(const char* picture) {
    // Set before the frames run, so TearDown cleans up even when none is captured.
    ran = true;
    std::vector<CapturedFrame> frames = runner.Run(3);
    // The default frame returned here has to be caught by the caller, as the first test does with
    // its width check.
    if (frames.empty()) return {};
    if (picture != nullptr) frames.back().SavePng(picture);
    return frames.back();
  }

  // The pixel at scene coordinates (the window's middle is 0, 0).
  static Rgb At(const CapturedFrame& frame, int32_t x, int32_t y) {
    // In a 1024 × 768 frame the scene point (-37, 18) is pixel (475, 402); y grows downwards in
    // both.
    return frame.At(frame.width / 2 + x, frame.height / 2 + y);
  }
  // The mean x of the face-coloured pixels in the view; -100000 without any.
  static double FaceCentreX(const CapturedFrame& frame) {
    double sum = 0;
    int32_t count = 0;
    for (int32_t y = -kHalfHeight; y <= kHalfHeight; ++y) {
      for (int32_t x = -kHalfWidth; x <= kHalfWidth; ++x) {
        if (IsNear(At(frame, x, y), kFaceColour)) {
          sum += x;
          ++count;
        }
      }
    }
    return count > 0 ? sum / count : -100000.0;
  }
  // The marker's drawing position in scene coordinates.
  Vector2f MarkerOnScreen() const {
    const Vector3f& at = *map->GetMarkerNode()->GetWorldPosition();
    return Vector2f(at.x, at.y);
  }

  std::shared_ptr<FakeClock> fakeClock;
  std::shared_ptr<RecordingLogTarget> log;
  IntrusivePtr<TestScreen> screen;
  IntrusivePtr<GUIComponent> area;
  IntrusivePtr<Timer> timer;
  IntrusivePtr<GlobalMapManager> map;
  FrameRunner runner;
  bool ran = false;
};

// Allows a little noise around black; a map pixel with all channels below 8 would count as
// background too.
bool IsBackground(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

TEST_F(GlobalMapViewGl, TheMapIsClippedAndTheSelectorSitsUnderTheMarker) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(Open());
  const CapturedFrame frame = Draw("global_map_view");
  ASSERT_GT(frame.width, 0);

  // The map fills the view and nothing of it lies outside.
  int32_t probes = 0;
  int32_t inside = 0;
  int32_t outside = 0;
  // Probes lie 2 pixels inside and 3 outside each edge, leaving the edge pixels themselves out.
  // There are 150 columns and 75 rows with two inside probes each, 450 in all.
  for (int32_t x = -kHalfWidth + 2; x <= kHalfWidth - 2; x += 4) {
    probes += 2;
    inside += IsBackground(At(frame, x, -kHalfHeight + 2)) ? 0 : 1;
    inside += IsBackground(At(frame, x, kHalfHeight - 2)) ? 0 : 1;
    outside += IsBackground(At(frame, x, -kHalfHeight - 3)) ? 0 : 1;
    outside += IsBackground(At(frame, x, kHalfHeight + 3)) ? 0 : 1;
  }
  for (int32_t y = -kHalfHeight + 2; y <= kHalfHeight - 2; y += 4) {
    probes += 2;
    inside += IsBackground(At(frame, -kHalfWidth + 2, y)) ? 0 : 1;
    inside += IsBackground(At(frame, kHalfWidth - 2, y)) ? 0 : 1;
    outside += IsBackground(At(frame, -kHalfWidth - 3, y)) ? 0 : 1;
    outside += IsBackground(At(frame, kHalfWidth + 3, y)) ? 0 : 1;
  }
  EXPECT_EQ(inside, probes);
  EXPECT_EQ(outside, 0);

  // The view centre is clamped to (3.83, 4), so area 1's cell (3, 4) lies 37.5 left and 18.3 below the
  // middle; the selector's ring crosses 36 pixels either side of it.
  const Vector2f marker = MarkerOnScreen();
  // The centre is 0.833 cells further along x only: 0.833 · 45 = 37.5 and 0.833 · 22 = 18.3.
  EXPECT_NEAR(marker.x, -37.5f, 0.5f);
  EXPECT_NEAR(marker.y, 18.3f, 0.5f);
  // The casts cut towards zero, giving (-37, 18), so the ring is probed at x = -1 and x = -73.
  const auto mx = static_cast<int32_t>(marker.x);
  const auto my = static_cast<int32_t>(marker.y);
  EXPECT_TRUE(IsNear(At(frame, mx + 36, my), kSelectorColour)) << At(frame, mx + 36, my);
  EXPECT_TRUE(IsNear(At(frame, mx - 36, my), kSelectorColour)) << At(frame, mx - 36, my);
  // The middle face covers the marker just above its point.
  EXPECT_TRUE(IsNear(At(frame, mx, my - 5), kFaceColour)) << At(frame, mx, my - 5);
}

TEST_F(GlobalMapViewGl, AWalkEastMovesTheMarkerPixels) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(Open());
  const CapturedFrame before = Draw(nullptr);
  const double startX = FaceCentreX(before);
  // Real means lie within ±300, so this only rules out the -100000 that stands for no face pixels.
  ASSERT_GT(startX, -1000.0);

  // East on the screen is one cell along both axes.
  ASSERT_TRUE(map->MoveTo(CellPoint(6, 7)));
  // The clock moves first, the timer then measures the step, and the map, built on that timer,
  // uses it. Fifty steps of 20 make one second, and no frame is drawn in between.
  for (int32_t i = 0; i < 50; ++i) {
    fakeClock->Advance(20);
    timer->Update();
    map->Update();
  }
  const CapturedFrame after = Draw("global_map_view_walked");
  const double endX = FaceCentreX(after);
  ASSERT_GT(endX, -1000.0);
  // Three cells along both axes are 3 · 90 = 270 map pixels to the right. Asking for only 50 on
  // the screen leaves room for a view that moves along with the marker.
  EXPECT_GT(endX, startX + 50.0) << startX << " → " << endX;
  EXPECT_TRUE(map->GetRoute().empty());
}

}  // namespace
}  // namespace qlx::test::global_map_view_gl_test
