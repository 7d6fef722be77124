// Map generation at growing sizes, and one compound placement whose avoid scan covers the whole map.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "game/battle/GroundKind.h"
#include "game/battle/Map.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapElementGroup.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "tests/support/XmlText.h"
#include "tools/mapgen_dump/GoldenMapCases.h"

namespace {

using namespace qlx;

constexpr uint16_t kBothImportances = 0x00C0;

// The first element of an XML text.
IntrusivePtr<XMLElement> ParseElement(std::string_view xml) { return test::RootOfText(xml); }

// A 2 × 2 block that keeps `distance` away from road.
IntrusivePtr<MapCompound> BlockAvoidingRoad(float distance) {
  // Parsed once and shared by all compounds made here, while the group and the compound are new in
  // each call and can take their own distance. All four cells carry the same obstacle type, so the
  // block has no open cell.
  static const IntrusivePtr<MapObjectProto> block = MakeIntrusive<MapObjectProto>(
      *ParseElement("<mapobject><name>block-2x2</name>"
                    "<mapelement><x>0</x><y>0</y><state><obstacletype>4</obstacletype></state></mapelement>"
                    "<mapelement><x>1</x><y>0</y><state><obstacletype>4</obstacletype></state></mapelement>"
                    "<mapelement><x>0</x><y>1</y><state><obstacletype>4</obstacletype></state></mapelement>"
                    "<mapelement><x>1</x><y>1</y><state><obstacletype>4</obstacletype></state></mapelement>"
                    "</mapobject>"));
  auto group = MakeIntrusive<MapElementGroup>(*ParseElement("<group/>"));
  group->candidates.push_back(block);
  auto compound = MakeIntrusive<MapCompound>();
  compound->groups.push_back(group);
  compound->avoidGround = {kGroundRoad};
  compound->avoidDistance = distance;
  return compound;
}

// An empty side × side map whose only road cell is the last one; the compound tries its spots.
void PlaceCompound(benchmark::State& state, float distance, bool placed) {
  // Everything up to the loop is setup outside the timing: an all-zero passability matrix, plain
  // terrain with a single road cell, and an empty list of items already on the map.
  const auto side = static_cast<int32_t>(state.range(0));
  Matrix<int> passability(side, side);
  passability.Fill(0);
  Matrix<int> ground(side, side);
  ground.Fill(kGroundTerrain);
  // With the road in the last cell, a scan in row order passes over all other cells before it
  // meets the one that can reject a spot.
  ground.At(side - 1, side - 1) = kGroundRoad;
  const IntrusivePtr<MapCompound> compound = BlockAvoidingRoad(distance);
  const MapCompound::ItemList mapItems;
  MapCompound::ItemList out;
  for (auto _ : state) {
    // A new generator with the same seed in each pass repeats the same sequence of draws, so
    // passes don't differ by luck.
    SeededRandom random;
    random.Seed(1);
    // The expected outcome is checked in each pass, because a placement that ends the other way
    // takes a different path and its time would be reported under the wrong name.
    if (compound->Generate(passability, ground, random, out, mapItems) != placed) {
      state.SkipWithError("placement gave the other result");
      return;
    }
  }
  state.SetComplexityN(int64_t{side} * side);
}

// A distance of 3 rules out only spots close to the last corner, so nearly the whole map remains
// open to the block.
void BM_CompoundPlacementAccepted(benchmark::State& state) { PlaceCompound(state, 3.0f, true); }
BENCHMARK(BM_CompoundPlacementAccepted)
    ->Arg(50)
    ->Arg(128)
    ->Arg(254)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Every spot fits and is rejected by the scan's last cell: 100 full scans, then false.
void BM_CompoundPlacementRejected(benchmark::State& state) { PlaceCompound(state, 400.0f, false); }
// 400 exceeds any straight-line distance on these maps: on side 254 the diagonal between corner
// cells is 253 × 1.414, about 358. A larger side would need a larger distance to keep rejecting
// every spot.
BENCHMARK(BM_CompoundPlacementRejected)
    ->Arg(50)
    ->Arg(128)
    ->Arg(254)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The scaled setting of that side at seed 1.
void BM_MapGenScaled(benchmark::State& state) {
  // The side is used only to form the name, such as "scaled-128"; the real dimensions come from
  // the setting that is found.
  const std::string name = "scaled-" + std::to_string(state.range(0));
  const IntrusivePtr<MapSetting> setting = FindGoldenSetting(name, kScaledSettingFolder);
  if (setting == nullptr) {
    state.SkipWithError("scaled setting not found");
    return;
  }
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  for (auto _ : state) {
    // Seeding anew in each pass generates the same map every time, so the time doesn't depend on
    // how many passes are run.
    SeededRandom random;
    random.Seed(1);
    // The returned map is a temporary, so letting go of it at the end of this statement also falls
    // within the timed pass.
    benchmark::DoNotOptimize(setting->Generate(random, objects, kBothImportances).get());
  }
  // Uses the setting's own width and height, so the fit follows the map actually generated and not
  // the number in its name.
  state.SetComplexityN(int64_t{setting->width} * setting->height);
}
BENCHMARK(BM_MapGenScaled)->Arg(50)->Arg(128)->Arg(254)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
