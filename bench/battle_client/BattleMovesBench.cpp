// The moves of a battle: one map-objects list of 60 records (20 own and 20 foreign units stepping, 10
// doors changing state, 10 traps) on square maps, linear in the cells through fog, passability and the
// route finder; and the route preview from corner to corner on a built distance wave, linear in the route.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapDynamicObjectManager.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/Player.h"
#include "game/model/Unit.h"
#include "tests/support/XmlText.h"

namespace {

using qlx::BattleSession;
using qlx::CellPoint;
using qlx::IntrusivePtr;
using qlx::MakeIntrusive;

constexpr int64_t kBenchPlayer = 77;
constexpr int64_t kBenchEnemy = 88;

// A one-cell door: blocked when closed, free when open.
IntrusivePtr<qlx::MapObjectProto> BenchDoor() {
  // The order of the states matters: the first, index 0, has obstacle type 4 and the second type
  // 0.
  const IntrusivePtr<qlx::XMLElement> element = qlx::test::RootOfText(
      "<mapobject><name>benchdoor</name><type>1</type><mapelement><x>0</x><y>0</y>"
      "<state><obstacletype>4</obstacletype><height>2</height><node/></state>"
      "<state><obstacletype>0</obstacletype><height>2</height><node/></state></mapelement></mapobject>");
  return MakeIntrusive<qlx::MapObjectProto>(*element);
}

// Cell arithmetic such as side - 1 - i is done in int even for an int16_t side, so the narrowing
// is kept in this one place.
CellPoint BenchCell(int32_t x, int32_t y) {
  return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// A running battle of the own player on a free side × side map, its first unit selected at (0, 0).
void SetUpBenchBattle(int16_t side, int32_t ownUnits, int32_t foreignUnits) {
  qlx::BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
  qlx::BattleMapView::Instance().Init(side, side, nullptr);
  auto player = MakeIntrusive<qlx::Player>(0, "Bench");
  player->id = kBenchPlayer;
  qlx::GameClient::Instance().SetPlayer(player);
  auto map = MakeIntrusive<qlx::Map>(side, side);
  map->GetGround().Fill(0);
  qlx::GameUnitManager::UnitList units;
  for (int32_t i = 0; i < ownUnits + foreignUnits; ++i) {
    const bool own = i < ownUnits;
    auto unit = MakeIntrusive<qlx::GameUnit>();
    unit->SetUnit(MakeIntrusive<qlx::Unit>(7000 + i, own ? kBenchPlayer : kBenchEnemy));
    unit->SetTeam(own ? 1 : 2);
    unit->SetRelation(own ? 0 : 2);
    unit->GetState().hitPoints = 100;
    unit->GetState().moveActionPoints = 100;
    // Own units fill row 0 from the left and foreign ones the last row from the right. With side
    // 50 and 20 of each, unit 0 stands at (0, 0), unit 20 at (49, 49) and unit 39 at (30, 49).
    // Each count must therefore be no larger than side.
    unit->MoveTo(BenchCell(own ? i : side - 1 - (i - ownUnits), own ? 0 : side - 1), -1);
    units.push_back(unit);
  }
  BattleSession& session = BattleSession::Instance();
  // The session is a singleton shared by the benchmarks, so it is reset before the new battle is
  // written into it.
  session.Reset();
  session.battleRunning = true;
  session.gameParams.gameType = 1;
  session.ownTeam = 1;
  session.turnPlayerId = kBenchPlayer;
  session.unitManager = MakeIntrusive<qlx::GameUnitManager>(units);
  session.trapManager = MakeIntrusive<qlx::TrapManager>();
  session.visualMap = MakeIntrusive<qlx::VisualMap>(map);
  session.mapObjectManager =
      MakeIntrusive<qlx::MapDynamicObjectManager>(1, map, qlx::MapDynamicObjectManager::ObjectList{});
  // Made from the map while it holds no doors; the route preview builds its route finder on this
  // matrix.
  session.passabilityMatrix = map->MakePassabilityMatrix(1);
  // Ids run from 7000 in creation order with own units first, so 7000 is the own unit at (0, 0).
  session.selectedUnitId = ownUnits > 0 ? 7000 : 0;
}

void BM_OnMapObjectsChanged(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  SetUpBenchBattle(side, 20, 20);
  BattleSession& session = BattleSession::Instance();
  const IntrusivePtr<qlx::Map>& map = session.visualMap->GetMap();
  const IntrusivePtr<qlx::MapObjectProto> door = BenchDoor();
  std::vector<IntrusivePtr<qlx::MapDynamicObject>> records;
  // Each record names a unit by id and gives the cell one row inward: own unit 7000 from (0, 0) to
  // (0, 1) and, with side 50, foreign unit 7020 from (49, 49) to (49, 48).
  for (int32_t i = 0; i < 40; ++i) {
    auto record = MakeIntrusive<qlx::MapDynamicObject>(
        4, 0, BenchCell(i < 20 ? i : side - 1 - (i - 20), i < 20 ? 1 : side - 2), 7000 + i);
    record->team = i < 20 ? 1 : 2;
    records.push_back(record);
  }
  // Doors stand on the odd columns 1 to 19 of the middle row, and each record repeats the id and
  // cell of its item. The records carry 0 and 1 in turn.
  for (int32_t i = 0; i < 10; ++i) {
    auto item = MakeIntrusive<qlx::MapItem>(BenchCell(2 * i + 1, side / 2), door);
    item->SetId(9000 + i);
    map->AddItem(item, 0);
    records.push_back(MakeIntrusive<qlx::MapDynamicObject>(1, static_cast<int8_t>(i % 2),
                                                           BenchCell(2 * i + 1, side / 2), 9000 + i));
  }
  // Each trap starts at (-1, -1), outside the map, and the record with the same id gives a real
  // cell, in row 16 for side 50. The rows of units, traps and doors stay apart at all three sizes.
  for (int32_t i = 0; i < 10; ++i) {
    session.trapManager->AddTrap(MakeIntrusive<qlx::GameTrap>(60201, 6000 + i, BenchCell(-1, -1), 2));
    auto record = MakeIntrusive<qlx::MapDynamicObject>(3, 0, BenchCell(i, side / 3), 6000 + i);
    record->team = 2;
    records.push_back(record);
  }
  for (auto _ : state) {
    session.OnMapObjectsChanged(records);
    benchmark::DoNotOptimize(session.passabilityMatrix.get());
  }
  // Cells are counted as items, 2500 per pass for side 50, so a cost linear in the cells shows as
  // a steady rate.
  state.SetItemsProcessed(state.iterations() * side * side);
  session.Reset();
  session.visualMap = nullptr;
  qlx::BattleViewRegistry::Set(nullptr);
}
BENCHMARK(BM_OnMapObjectsChanged)->Arg(50)->Arg(128)->Arg(254);

void BM_ShowRoutePreview(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  SetUpBenchBattle(side, 1, 0);
  BattleSession& session = BattleSession::Instance();
  // The route finder starts at the unit's cell and is made once before the timed loop, so its
  // construction is not measured.
  session.routeFinder = MakeIntrusive<qlx::RouteManager>(session.passabilityMatrix, CellPoint(0, 0));
  session.hoverCell = BenchCell(side - 1, side - 1);
  for (auto _ : state) {
    session.ShowRoutePreview(side);
    benchmark::DoNotOptimize(session.routeNode.get());
  }
  state.SetItemsProcessed(state.iterations() * side);
  session.routeFinder = nullptr;
  session.Reset();
  session.visualMap = nullptr;
  qlx::BattleViewRegistry::Set(nullptr);
}
BENCHMARK(BM_ShowRoutePreview)->Arg(50)->Arg(128)->Arg(254);

}  // namespace
