#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/ItemScreenBench.h"
#include "client/items/trade/TradeModel.h"
#include "client/items/trade/TradeScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace trade_bench {
namespace {

using namespace qlx;

// n items of the sample medkit with ids from first on.
IntrusivePtr<GameContainer> TradeBenchItems(int64_t count, int64_t first) {
  auto container = MakeIntrusive<GameContainer>(77, GameContainer::kMaxItems);
  for (int64_t i = 0; i < count; ++i) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(20001);
    stuff->id = first + i;
    stuff->count = 1;
    container->Add(stuff);
  }
  return container;
}

// The trade screen on its real layout over the silent GL table: the block font, the sample styles and
// stuff prototypes, a level-12 player.
struct TradeScreenBench {
  TradeScreenBench() { bench::UseItemScreenSetup(77); }
};

// Grid 0 of n own items, one cell each: linear in the items.
void BM_TradeBuildGrid(benchmark::State& state) {
  static TradeScreenBench setup;
  const auto screen = MakeIntrusive<TradeScreen>("Bravo2");
  screen->SetOwnContainer(*TradeBenchItems(state.range(0), 70001));
  for (auto _ : state) {
    screen->BuildGrid(0);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TradeBuildGrid)->Arg(100)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);

// The checks of a partner's offer of n items against own containers of n items each.
void BM_TradeValidateProposal(benchmark::State& state) {
  const int64_t n = state.range(0);
  TradeModel model(GameContainer::kMaxItems, nullptr, "Bravo2");
  model.SetOwnContainer(*TradeBenchItems(n, 100000));
  const IntrusivePtr<GameContainer> offered = TradeBenchItems(n, 200000);
  for (const IntrusivePtr<Stuff>& item : offered->GetItems()) model.GetContainer(1)->Add(item);
  const IntrusivePtr<GameContainer> partner = TradeBenchItems(n, 300000);
  PlayerTag tag;
  tag.nick = "Bravo2";
  for (auto _ : state) benchmark::DoNotOptimize(model.ValidateProposal(tag, *partner));
  state.SetComplexityN(n);
}
BENCHMARK(BM_TradeValidateProposal)->Arg(1000);

}  // namespace
}  // namespace trade_bench
