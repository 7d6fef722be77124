// The battle map view: the inverse projection of a cursor point, the projection round trip over every
// cell of a map, and adding an effect to a cell while other cells hold live effect stacks (the stacks are
// searched in a plain list, so the cost grows with their count).
#include "client/battle/BattleMapView.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/battle/CellEffectManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"

namespace {

using qlx::BattleMapView;
using qlx::CellPoint;
using qlx::Vector2f;

void BM_ScreenToCellPoint(benchmark::State& state) {
  BattleMapView& view = BattleMapView::Instance();
  view.Init(50, 50, nullptr);
  view.SetViewOffset(Vector2f(120.0f, -40.0f));
  std::vector<Vector2f> points;
  for (int32_t i = 0; i < 1024; ++i)
    points.emplace_back(static_cast<float>((i * 37) % 1600 - 800), static_cast<float>((i * 53) % 1200 - 600));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.ScreenToCellPoint(points[next], true));
    next = (next + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenToCellPoint);

void BM_ProjectionRoundTrip(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  BattleMapView& view = BattleMapView::Instance();
  view.Init(side, side, nullptr);
  int64_t wrong = 0;
  for (auto _ : state) {
    for (int16_t x = 0; x < side; ++x) {
      for (int16_t y = 0; y < side; ++y) {
        const CellPoint cell(x, y);
        wrong += view.ScreenToCellPoint(view.CellToScreen(cell, true), true) != cell ? 1 : 0;
      }
    }
  }
  if (wrong != 0) state.SkipWithError("the round trip missed a cell");
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_ProjectionRoundTrip)->Arg(50)->Arg(128)->Arg(254);

void BM_CellEffectManagerAdd(benchmark::State& state) {
  const auto stacks = static_cast<int32_t>(state.range(0));
  BattleMapView& view = BattleMapView::Instance();
  view.Init(254, 254, nullptr);
  qlx::CellEffectManager& effects = view.GetCellEffects();
  const qlx::IntrusivePtr<qlx::Timer> clock = qlx::Core::Instance().GetGameTimer();
  const auto effect = [&clock] {
    auto node = qlx::MakeIntrusive<qlx::SceneNode>();
    node->SetTimer(clock, true, true);
    node->SetLifetime(1'000'000);
    return node;
  };
  for (int32_t i = 0; i < stacks; ++i)
    effects.Add(CellPoint(static_cast<int16_t>(i % 254), static_cast<int16_t>(i / 254)), effect());
  // The last stack created: Find walks past every other one.
  const CellPoint last(static_cast<int16_t>((stacks - 1) % 254), static_cast<int16_t>((stacks - 1) / 254));
  const qlx::IntrusivePtr<qlx::SceneNode> lastStack = effects.Find(last, false)->GetNode();
  int32_t added = 0;
  for (auto _ : state) {
    effects.Add(last, effect());
    if (++added == 256) {
      state.PauseTiming();
      lastStack->RemoveAllChildren();
      added = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  view.Reset();
}
BENCHMARK(BM_CellEffectManagerAdd)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
