// The visual map: the mini map's texels of a square map with walls on every seventh cell (one pass over
// the cells, so linear in them), and one occluder pass over items × marked cells.
#include "client/battle/VisualMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleMapViewPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "tests/support/XmlText.h"

namespace {

using qlx::CellPoint;
using qlx::IntrusivePtr;
using qlx::MakeIntrusive;
using qlx::Map;
using qlx::MapItem;
using qlx::MapObjectProto;

// A one-cell wall that blocks and hides two cells behind it.
IntrusivePtr<MapObjectProto> BenchWall() {
  // The wall comes from inline text, which keeps the benchmark independent of map assets.
  const IntrusivePtr<qlx::XMLElement> element = qlx::test::RootOfText(
      "<mapobject><name>benchwall</name><type>0</type><covernode/><mapelement><x>0</x><y>0</y><state>"
      "<obstacletype>4</obstacletype><height>2</height><node/></state></mapelement></mapobject>");
  return MakeIntrusive<MapObjectProto>(*element);
}

void BM_VisualMapBuild(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  // No view port is registered while this map is built and painted, so a port left by another
  // benchmark cannot take part.
  qlx::BattleViewRegistry::Set(nullptr);
  auto map = MakeIntrusive<Map>(side, side);
  map->GetGround().Fill(0);
  const IntrusivePtr<MapObjectProto> wall = BenchWall();
  // i is a row-major cell index: with side 50, i = 56 becomes (6, 1). Stepping by 7 places 358
  // walls on that map.
  for (int32_t i = 0; i < side * side; i += 7) {
    map->AddItem(MakeIntrusive<MapItem>(
                     CellPoint(static_cast<int16_t>(i % side), static_cast<int16_t>(i / side)), wall),
                 0);
    // The step is odd, so i changes parity each time and the ground under the walls alternates
    // between 2 and 6.
    map->GetGround().At(i % side, i / side) = i % 2 == 0 ? 2 : 6;
  }
  for (auto _ : state) {
    // Flagging the map inside the loop makes each pass paint a map marked as changed.
    map->SetDirty();
    benchmark::DoNotOptimize(qlx::VisualMap::PaintMiniMap(*map).data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_VisualMapBuild)->Arg(50)->Arg(128)->Arg(254);

// Items and marks are separate arguments, so their influence on the time can be told apart.
void BM_UpdateOccluders(benchmark::State& state) {
  const auto items = static_cast<int32_t>(state.range(0));
  const auto marks = static_cast<int32_t>(state.range(1));
  qlx::BattleMapView::Instance().Init(254, 254, nullptr);
  qlx::BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
  auto map = MakeIntrusive<Map>(254, 254);
  map->GetGround().Fill(0);
  const IntrusivePtr<MapObjectProto> wall = BenchWall();
  // The positions repeat after 250 items, so 1,000 items stand four deep on 250 distinct cells.
  // Coordinates stay at 249 or less, inside the 254-cell map.
  for (int32_t i = 0; i < items; ++i)
    map->AddItem(
        MakeIntrusive<MapItem>(
            CellPoint(static_cast<int16_t>((i * 13) % 250), static_cast<int16_t>((i * 7) % 250)), wall),
        0);
  // Neither step shares a factor with 254, so up to 50 marks fall on 50 different cells; i = 1
  // gives (17, 29).
  for (int32_t i = 0; i < marks; ++i)
    map->AddCellMark(CellPoint(static_cast<int16_t>((i * 17) % 254), static_cast<int16_t>((i * 29) % 254)),
                     1.0f, 0);
  // Built once the map is complete, and outside the timed loop.
  qlx::VisualMap visual(map);
  for (auto _ : state) visual.UpdateOccluders();
  // Counts item and mark pairs: 1,000 items with 50 marks are 50,000 per pass.
  state.SetItemsProcessed(state.iterations() * items * marks);
  qlx::BattleViewRegistry::Set(nullptr);
}
// The second case has ten times the items of the first, the third five times the marks of the
// second.
BENCHMARK(BM_UpdateOccluders)->Args({100, 10})->Args({1000, 10})->Args({1000, 50});

}  // namespace
