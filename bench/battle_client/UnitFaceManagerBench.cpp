// Unit figures: composing a figure of all 13 outfit layers with the rifle and the armour, and the 20 ms
// update of n walking figures (a redraw only when a figure's frame changes, every 100 ms), which should
// grow linearly with the figures.
#include "client/battle/UnitFaceManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"

namespace {

// A clock moved by hand.
class FaceBenchClock : public qlx::Clock {
 public:
  uint64_t Counter() override { return ms_; }
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return ms_; }
  void Delay(uint32_t ms) override { ms_ += ms; }
  void Advance(uint64_t ms) { ms_ += ms; }

 private:
  uint64_t ms_ = 1000;
};

// The sample male figure: the default elements in every outfit layer, the figure body, coloured hair and
// the hat.
qlx::UnitOutfit FaceBenchOutfit() {
  qlx::UnitOutfit outfit;
  for (size_t layer = 0; layer < qlx::UnitOutfit::kLayerCount; ++layer)
    outfit.permanentElements[layer] = static_cast<uint16_t>(100 + layer);
  outfit.permanentElements[0] = 5001;
  outfit.permanentElements[6] = 621;
  outfit.permanentElements[8] = 5060;
  return outfit;
}

qlx::UnitEquipmentSummary FaceBenchEquipment() {
  qlx::UnitEquipmentSummary equipment;
  equipment.weapons[0].protoId = 50001;
  equipment.armorProtoId = 10001;
  return equipment;
}

void BM_UnitFaceRebuild(benchmark::State& state) {
  auto face = qlx::MakeIntrusive<qlx::UnitFaceManager>(FaceBenchOutfit(), true);
  const qlx::UnitEquipmentSummary equipment = FaceBenchEquipment();
  face->SetFace(equipment);
  if (face->GetAnimationClass() != 2) state.SkipWithError("the rifle's picture was not composed");
  for (auto _ : state) {
    face->SetFace(equipment);
    benchmark::DoNotOptimize(face->GetAnimation());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitFaceRebuild);

void BM_UnitFaceUpdate(benchmark::State& state) {
  auto clock = std::make_shared<FaceBenchClock>();
  qlx::SetClockForTest(clock);
  const qlx::IntrusivePtr<qlx::Timer> timer = qlx::Core::Instance().GetGameTimer();
  timer->Start(true);
  timer->Update();
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<qlx::IntrusivePtr<qlx::UnitFaceManager>> faces;
  const qlx::UnitEquipmentSummary equipment = FaceBenchEquipment();
  for (int32_t i = 0; i < count; ++i) {
    auto face = qlx::MakeIntrusive<qlx::UnitFaceManager>(FaceBenchOutfit(), true);
    face->SetFace(equipment);
    face->SetStepSounds(false);
    face->SetOutputNode(qlx::MakeIntrusive<qlx::SceneNode>());
    face->SetDirection(qlx::FacePose{i % 8, 1});
    faces.push_back(face);
  }
  int64_t redraws = 0;
  for (auto _ : state) {
    clock->Advance(20);
    timer->Update();
    for (const auto& face : faces) {
      const int32_t before = face->GetFrame();
      face->Update(true);
      redraws += face->GetFrame() != before ? 1 : 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["redraws_per_pass"] = benchmark::Counter(
      static_cast<double>(redraws) / static_cast<double>(std::max<int64_t>(1, state.iterations())));
  faces.clear();
  qlx::SetClockForTest(nullptr);
}
BENCHMARK(BM_UnitFaceUpdate)->Arg(10)->Arg(100);

}  // namespace
