// The global map view: one update with a star pass and a highlight pass over every area, and the hover
// of an area cell. Both read every area, so they grow linearly with the area count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/SilentRenderer.h"
#include "client/app/ClientModelHooks.h"
#include "client/net/GameClient.h"
#include "client/social/globalmap/GlobalMapManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"

namespace {

constexpr int32_t kMapSide = 40;
constexpr uint64_t kFileTimePerSecond = 10'000'000;
// 09:52:00 of a day: the outposts that start at 10:00 are 480 s away.
constexpr uint64_t kAt0952 = (152'000ULL * 86'400 + 9 * 3600 + 52 * 60) * kFileTimePerSecond;

// A clock moved by hand; file dates stand still at 09:52, so every update sees the outposts near.
class StepClock : public qlx::Clock {
 public:
  uint64_t Counter() override { return ms_; }
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return ms_; }
  void Delay(uint32_t ms) override { ms_ += ms; }
  uint64_t FileTimeNow() override { return kAt0952; }
  int64_t LocalOffsetSeconds() override { return 0; }
  void Advance(uint64_t ms) { ms_ += ms; }

 private:
  uint64_t ms_ = 1000;
};

// A locations file of a 40 × 40 land map with the given number of outpost areas, one a cell, written to
// the temporary folder.
std::string WriteLocations(int32_t areas) {
  std::string xml = "<locations>";
  for (int32_t i = 0; i < areas; ++i) {
    xml += "<area><id>" + std::to_string(i + 1) +
           "</id><requiredlevel_min>1</requiredlevel_min><requiredlevel_max>50</requiredlevel_max>"
           "<setting><gametype>1</gametype><settingid>1</settingid></setting>"
           "<blockpost><time>600</time><levelmin>1</levelmin><levelmax>50</levelmax></blockpost>"
           "<position x=\"" +
           std::to_string(i % kMapSide) + "\" y=\"" + std::to_string(i / kMapSide) + "\"/></area>";
  }
  xml +=
      "<globalmap><terrain><sign>g</sign><node><mesh><width>90</width><height>44</height></mesh></node>"
      "</terrain><map>\n";
  for (int32_t y = 0; y < kMapSide; ++y) xml += std::string(kMapSide, 'g') + "\n";
  xml += "</map></globalmap></locations>";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qlx_bench_locations_" + std::to_string(areas) + ".xml");
  std::ofstream(path) << xml;
  return path.string();
}

// The sample world of n areas, a signed-in player of level 25 in clan 45 and a 600 × 300 map view.
struct MapWorld {
  explicit MapWorld(int32_t areas) {
    qlx::bench::UseSilentRenderer();
    clock = std::make_shared<StepClock>();
    qlx::SetClockForTest(clock);
    qlx::ModelHooksRegistry::Set(std::make_shared<qlx::ClientModelHooks>());
    qlx::LocationManager::ResetForTest(WriteLocations(areas));
    auto player = qlx::MakeIntrusive<qlx::Player>(0, "bench");
    player->level = 25;
    player->clanId = 45;
    player->area = 1;
    qlx::GameClient::Instance().SetPlayer(player);
    timer = qlx::MakeIntrusive<qlx::Timer>();
    component = qlx::MakeIntrusive<qlx::GUIComponent>();
    map = qlx::MakeIntrusive<qlx::GlobalMapManager>(component, 600.0f, 300.0f, timer);
  }
  ~MapWorld() {
    map.reset();
    qlx::SetClockForTest(nullptr);
  }

  // Drops the stars and highlights that died, so that the tree does not grow over the iterations.
  void DropDead() const {
    for (const auto& child : map->GetMapRoot()->ChildSnapshot()) {
      if (!child->IsAlive()) map->GetMapRoot()->RemoveChild(child, false);
    }
    for (const auto& [id, label] : map->GetLabels()) {
      if (!label) continue;
      for (const auto& child : label->ChildSnapshot()) {
        if (!child->IsAlive()) label->RemoveChild(child, false);
      }
    }
  }

  std::shared_ptr<StepClock> clock;
  qlx::IntrusivePtr<qlx::Timer> timer;
  qlx::IntrusivePtr<qlx::GUIComponent> component;
  qlx::IntrusivePtr<qlx::GlobalMapManager> map;
};

// Each update is a minute after the last, so both passes run.
void BM_GlobalMapUpdate(benchmark::State& state) {
  const auto areas = static_cast<int32_t>(state.range(0));
  MapWorld world(areas);
  size_t lit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.DropDead();
    world.clock->Advance(60'001);
    world.timer->Update();
    state.ResumeTiming();
    world.map->Update();
    lit = 0;
    for (const auto& [id, node] : world.map->GetHighlights()) lit += node ? 1 : 0;
  }
  if (lit != static_cast<size_t>(areas)) state.SkipWithError("not every area was highlighted");
  state.SetComplexityN(areas);
}
BENCHMARK(BM_GlobalMapUpdate)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// Between the first and the last area's cells.
void BM_GlobalMapHover(benchmark::State& state) {
  const auto areas = static_cast<int32_t>(state.range(0));
  MapWorld world(areas);
  const qlx::CellPoint cells[2] = {qlx::CellPoint(0, 0),
                                   qlx::CellPoint(static_cast<int16_t>((areas - 1) % kMapSide),
                                                  static_cast<int16_t>((areas - 1) / kMapSide))};
  int32_t turn = 0;
  for (auto _ : state) {
    world.map->SetHoverCell(cells[turn]);
    turn ^= 1;
    benchmark::DoNotOptimize(world.component->GetCursor());
  }
  // The area hints need the language; the hovered cell shows the passes ran.
  if (world.map->GetHoverCell() != cells[turn ^ 1]) state.SkipWithError("the hover did not follow");
}
BENCHMARK(BM_GlobalMapHover)->Arg(1000);

}  // namespace
