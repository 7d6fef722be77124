// The toolbar's button list for a unit carrying 10, 100 and 1000 items over eight held prototypes. Each
// group of the list scans the container once per prototype it offers, so the cost grows linearly with the
// items.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "client/battle/ToolbarRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"

namespace {

constexpr std::array<uint16_t, 8> kHeldPrototypes = {30001, 59001, 59002, 60201, 60202, 20001, 20002, 49000};

// The rifle goes into the container first, then the items cycle through the eight prototypes, and
// the unit gets the container after it is filled. With 10 items, 30001 and 59001 occur twice and
// the others once.
qlx::IntrusivePtr<qlx::GameUnit> ToolbarBenchUnit(int32_t items) {
  auto record = qlx::MakeIntrusive<qlx::Unit>(7701, 77);
  auto unit = qlx::MakeIntrusive<qlx::GameUnit>();
  unit->SetUnit(record);
  // One place more than the items, for the rifle.
  auto container = qlx::MakeIntrusive<qlx::GameContainer>(77, static_cast<int16_t>(items + 1));
  auto rifle = qlx::MakeIntrusive<qlx::StuffWeapon>();
  rifle->SetPrototype(50001);
  rifle->id = 1;
  container->Add(qlx::IntrusivePtr<qlx::Stuff>(rifle.get()));
  // The slot refers to the rifle by its stuff id; the items below are numbered from 100 so that
  // none shares it.
  record->slotStuffIds[1] = 1;
  for (int32_t i = 0; i < items; ++i) {
    auto item = qlx::MakeIntrusive<qlx::Stuff>();
    item->SetPrototype(kHeldPrototypes[static_cast<size_t>(i) % kHeldPrototypes.size()]);
    item->id = 100 + i;
    item->count = 2;
    container->Add(item);
  }
  unit->SetContainer(container);
  unit->GetStats().perkEffects[7] = 1;
  unit->GetStats().skills.fill(100);
  unit->GetState().commonActionPoints = 5;
  return unit;
}

void BM_RebuildToolbar(benchmark::State& state) {
  const qlx::IntrusivePtr<qlx::GameUnit> unit = ToolbarBenchUnit(static_cast<int32_t>(state.range(0)));
  const qlx::ToolbarInput input{.playerLevel = 20, .ownTurn = true, .clanButton = true};
  // Checked once outside the timed loop: a list of another length would mean that different work
  // is measured, so the run is then reported as failed.
  if (qlx::CollectToolbarCandidates(unit.get(), input).size() != 8) state.SkipWithError("expected 8 buttons");
  for (auto _ : state) benchmark::DoNotOptimize(qlx::CollectToolbarCandidates(unit.get(), input));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildToolbar)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
