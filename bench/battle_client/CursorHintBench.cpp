// The cursor hint with the selected unit's rifle resting on an enemy in range, on square maps with 30 units,
// 20 traps and 100 destructible objects: the detail level's sight tests and the shot zones' hit test run over
// the units and candidates, so the time should stay flat in the map size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualMap.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Stuff.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "tests/support/XmlText.h"

namespace {

using qlx::BattleSession;
using qlx::CellPoint;
using qlx::IntrusivePtr;
using qlx::MakeIntrusive;

// The two owner ids tie the fixture together: units, containers, players of the turn manager and
// the session's turn id are all built from them, so the first own unit belongs to the player whose
// turn it is.
constexpr int64_t kHintBenchPlayer = 77;
constexpr int64_t kHintBenchEnemy = 88;
constexpr uint16_t kHintBenchRifle = 50001;
constexpr uint16_t kHintBenchAmmo = 49000;

// A one-cell crate that a shot can break.
IntrusivePtr<qlx::MapObjectProto> HintBenchCrate() {
  // The prototype is parsed from inline text, so the fixture needs no map object asset. Its single
  // map element at offset (0, 0) is what keeps the crate to one cell.
  const IntrusivePtr<qlx::XMLElement> element = qlx::test::RootOfText(
      "<mapobject><name>benchcrate</name><type>5</type><mapelement><x>0</x><y>0</y>"
      "<state><obstacletype>2</obstacletype><height>1</height><node/></state></mapelement></mapobject>");
  return MakeIntrusive<qlx::MapObjectProto>(*element);
}

// Narrows to the 16-bit cell coordinates, so callers must pass values that fit. (-1, -1) is a
// legal argument too and is used at the end to park the hover cell off the map.
CellPoint HintBenchCell(int32_t x, int32_t y) {
  return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Wraps a fresh player record with its team for the turn manager. The ids passed in must be those
// the units carry.
IntrusivePtr<qlx::PlayerItem> HintBenchPlayer(int64_t id, int8_t team) {
  auto record = MakeIntrusive<qlx::Player>(0, "Bench" + std::to_string(id));
  record->id = id;
  auto item = MakeIntrusive<qlx::PlayerItem>(record);
  item->team = team;
  return item;
}

// The function builds the whole battle anew for each run, measures only the hint update, then
// clears the singletons it filled, because session, client and view registry outlive the run.
void BM_UpdateCursorHint(benchmark::State& state) {
  const auto side = static_cast<int16_t>(state.range(0));
  qlx::BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
  qlx::BattleMapView::Instance().Init(side, side, nullptr);
  auto own = MakeIntrusive<qlx::Player>(0, "Bench");
  own->id = kHintBenchPlayer;
  qlx::GameClient::Instance().SetPlayer(own);
  auto map = MakeIntrusive<qlx::Map>(side, side);
  map->GetGround().Fill(0);
  // 100 crates in rows across the middle of the map.
  const IntrusivePtr<qlx::MapObjectProto> crate = HintBenchCrate();
  // Forty crates per row: i = 0 lands on (4, 20), i = 40 on (4, 22) and i = 99 on (23, 24). The
  // largest x is 43, so the rows fit the smallest map of 50 cells, and every map size gets the
  // same cells.
  for (int32_t i = 0; i < 100; ++i) {
    auto item = MakeIntrusive<qlx::MapItem>(HintBenchCell(4 + (i % 40), 20 + 2 * (i / 40)), crate);
    // Crates take ids 9000 to 9099, apart from the units' 7000 to 7029 and the traps' 6000 to
    // 6019.
    item->SetId(9000 + i);
    map->AddItem(item, 0);
  }
  // 15 own units along the top row, 15 enemies along the eighth; the first own unit holds a rifle.
  qlx::GameUnitManager::UnitList units;
  for (int32_t i = 0; i < 30; ++i) {
    const bool mine = i < 15;
    auto record = MakeIntrusive<qlx::Unit>(7000 + i, mine ? kHintBenchPlayer : kHintBenchEnemy);
    auto unit = MakeIntrusive<qlx::GameUnit>();
    unit->SetUnit(record);
    unit->SetTeam(mine ? 1 : 2);
    unit->SetRelation(mine ? 0 : 2);
    unit->GetState().hitPoints = 100;
    unit->GetState().commonActionPoints = 20;
    // A radius of 12 comfortably covers the 6 cells between the rifleman and the hovered enemy.
    unit->GetStats().parameters[6] = 12.0f;  // view radius
    auto container = MakeIntrusive<qlx::GameContainer>(mine ? kHintBenchPlayer : kHintBenchEnemy, 10);
    if (i == 0) {
      auto rifle = MakeIntrusive<qlx::StuffWeapon>();
      rifle->id = 70001;
      rifle->SetPrototype(kHintBenchRifle);
      // The container takes a base-class handle made from the same raw pointer; the count lives in
      // the object, so both handles share one rifle.
      container->Add(IntrusivePtr<qlx::Stuff>(rifle.get()));
      // The slot names the rifle by id, so the id has to be assigned before this line copies it.
      record->slotStuffIds[1] = rifle->id;
      auto ammo = MakeIntrusive<qlx::Stuff>();
      ammo->SetPrototype(kHintBenchAmmo);
      ammo->id = 70002;
      ammo->count = 30;
      container->Add(ammo);
    }
    unit->SetContainer(container);
    // Both rows span x = 2 to 16. Unit i = 15 is the first enemy and gets (2, 8), straight below
    // unit 0 at (2, 2).
    unit->MoveTo(HintBenchCell(mine ? 2 + i : 2 + (i - 15), mine ? 2 : 8), -1);
    units.push_back(unit);
  }
  BattleSession& session = BattleSession::Instance();
  // The reset has to come before the fields are filled, since the session is a singleton that may
  // still hold an earlier benchmark's battle.
  session.Reset();
  session.battleRunning = true;
  session.gameParams.gameType = 1;
  session.ownTeam = 1;
  session.turnPlayerId = kHintBenchPlayer;
  session.turnManager = MakeIntrusive<qlx::GameTurnManager>(qlx::GameTurnManager::PlayerList{
      HintBenchPlayer(kHintBenchPlayer, 1), HintBenchPlayer(kHintBenchEnemy, 2)});
  session.unitManager = MakeIntrusive<qlx::GameUnitManager>(units);
  session.trapManager = MakeIntrusive<qlx::TrapManager>();
  // The traps lie on row 5 from x = 2 to 21, between the two rows of units.
  for (int32_t i = 0; i < 20; ++i)
    session.trapManager->AddTrap(MakeIntrusive<qlx::GameTrap>(60201, 6000 + i, HintBenchCell(2 + i, 5), 2));
  session.visualMap = MakeIntrusive<qlx::VisualMap>(map);
  session.visibilityMatrix = MakeIntrusive<qlx::Matrix<int>>(side, side);
  session.visibilityMatrix->Fill(1);
  // Derived from the map, so the crates must already be on it.
  session.passabilityMatrix = map->MakePassabilityMatrix(1);
  // Unit 7000 is the one given the rifle above, and the action item below is that rifle's
  // prototype; changing one without the other breaks the aiming case.
  session.selectedUnitId = 7000;
  session.actionItemProto = kHintBenchRifle;
  session.gameScreen = MakeIntrusive<qlx::GameScreen>();
  // The enemy 7015 at (2, 8), 6 cells below the rifleman at (2, 2).
  session.hoverCell = HintBenchCell(2, 8);
  // Nothing in the scene changes between iterations, so each one computes the hint for the same
  // hovered enemy.
  for (auto _ : state) {
    session.UpdateCursorHint();
    benchmark::DoNotOptimize(session.areaNode2.get());
  }
  // Confirms that the timed calls took the aiming path and did not leave early. It reads the
  // screen, so it must stay ahead of the teardown.
  if (session.gameScreen->GetAskedCursor() != 15) state.SkipWithError("the rifle did not aim at the enemy");
  // 30 units + 20 traps + 100 crates = 150 objects, the same for each map size.
  state.SetItemsProcessed(state.iterations() * 150);
  session.Reset();
  session.gameScreen = nullptr;
  session.visualMap = nullptr;
  session.visibilityMatrix = nullptr;
  session.actionItemProto = 0;
  session.hoverCell = HintBenchCell(-1, -1);
  // Drops the view port registered at the start, so later benchmarks do not inherit it.
  qlx::BattleViewRegistry::Set(nullptr);
}
BENCHMARK(BM_UpdateCursorHint)->Arg(50)->Arg(128)->Arg(254);

}  // namespace
