#include "client/items/shop/ShopScreen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/ItemScreenBench.h"
#include "client/items/shop/ShopRememberedView.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"

namespace shop_screen_bench {
namespace {

using namespace qlx;

// The sample stuff prototypes the groups cycle through.
constexpr std::array<uint16_t, 4> kShopBenchIds = {50001, 49000, 50030, 20001};

// A stuff part whose single category holds n ids of the sample prototypes, marks spread over 0..5.
IntrusivePtr<ShopAssortment> ShopBenchAssortment(int64_t count) {
  auto category = MakeIntrusive<ShopGroup>();
  category->name = u"All";
  for (int64_t i = 0; i < count; ++i) category->itemIds.push_back(kShopBenchIds[static_cast<size_t>(i % 4)]);
  auto root = MakeIntrusive<ShopGroup>();
  root->name = u"Stuff";
  root->groups = {category};
  auto part = MakeIntrusive<ShopPart>();
  part->root = root;
  for (size_t i = 0; i < kShopBenchIds.size(); ++i) {
    auto item = MakeIntrusive<ShopItem>();
    item->id = kShopBenchIds[i];
    item->price = 10 + static_cast<int32_t>(i);
    item->mark = static_cast<int32_t>(i) % 6;
    part->items.push_back(item);
  }
  auto assortment = MakeIntrusive<ShopAssortment>();
  assortment->parts[0] = part;
  return assortment;
}

// The shop on its real layout over the silent GL table: the block font, the sample styles and stuff
// prototypes, a level-12 player.
struct ShopScreenBenchSetup {
  ShopScreenBenchSetup() { bench::UseItemScreenSetup(0); }
};

// One refresh of the stuff grid over a group of n ids: every tile built anew, linear in the tiles.
void BM_ShopRefresh(benchmark::State& state) {
  static ShopScreenBenchSetup setup;
  GameClient::Instance().SetShopAssortment(ShopBenchAssortment(state.range(0)));
  ShopRememberedView::Instance().Reset();
  ShopRememberedView::Instance().page = 0;
  const auto screen = MakeIntrusive<ShopScreen>();
  for (auto _ : state) {
    screen->Refresh();
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
  GameClient::Instance().SetShopAssortment(nullptr);
}
BENCHMARK(BM_ShopRefresh)->Arg(100)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace shop_screen_bench
