// The battle screen's frame: one input pass and one update per iteration, the pointer moving over the map
// (hover, mini-map test, scroll test) and the mini map's view rectangle following, on square maps of
// range(0) cells a side. The mini map is copied once, when the screen takes it; a frame only moves the
// view rectangle, so the cost should not grow with the map.
#include "client/battle/GameScreen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "bench/SilentRenderer.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "game/battle/Map.h"

namespace game_screen_bench {
namespace {

using namespace qlx;

// A system clock the benchmark moves by hand: each frame is one mini-map step (20 ms) later.
class FrameClock : public Clock {
 public:
  uint64_t Counter() override { return ms; }
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return ms; }
  void Delay(uint32_t wait) override { ms += wait; }

  uint64_t ms = 100000;
};

constexpr uint64_t kFrameMs = 20;

void BM_GameScreenFrame(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  const auto clock = std::make_shared<FrameClock>();
  SetClockForTest(clock);
  bench::UseSilentRenderer();
  Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
  Core::Instance().GetSystemTimer()->Update();
  for (int32_t font = 0; font < 3; ++font) {
    if (!Font::GetByIndex(font)) Font::Load(font, "/sample/font/block8x16.xml");
  }
  BattleSession& session = BattleSession::Instance();
  session.battleRunning = true;
  session.gameParams.gameType = 1;
  session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(side, side));
  BattleMapView::Instance().Init(side, side, nullptr);
  {
    auto screen = MakeIntrusive<GameScreen>();
    GUIManager::Instance().PushScreen(screen, 0, true);
    screen->Update();
    int64_t frame = 0;
    for (auto _ : state) {
      clock->ms += kFrameMs;
      Core::Instance().GetSystemTimer()->Update();
      // Back and forth across the middle of the map, inside the scroll box: a new cell every few frames.
      const auto step = static_cast<int32_t>(frame % 200);
      const int32_t x = (step < 100 ? step : 199 - step) * 6 - 300;
      screen->InjectPointerState(x, 40 - x / 4, false, false);
      screen->HandleInput();
      screen->Update();
      ++frame;
    }
    if (!screen->hud.minimapNode) state.SkipWithError("the screen took no mini map");
    GUIManager::Instance().PopAllScreens();
  }
  Core::Instance().GetTaskManager().Run();
  session.battleRunning = false;
  session.gameScreen = nullptr;
  session.visualMap = nullptr;
  BattleMapView::Instance().Reset();
  SetClockForTest(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameScreenFrame)->Arg(50)->Arg(128)->Arg(254);

}  // namespace
}  // namespace game_screen_bench
