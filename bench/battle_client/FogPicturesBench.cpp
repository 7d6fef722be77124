// The three fog pictures of a square map: every cell is visited once per picture, so the cost grows with
// the cell count.
#include "client/battle/FogPictures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using qlx::CellPoint;
using qlx::FogUnit;

void BM_FogPictures(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  qlx::Matrix<int> visibility(side, side);
  // One cell in five is seen, scattered so that fog borders occur all over: (0, 0) gives 0 and (1,
  // 1) gives 10, both seen, while (1, 0) gives 7 and stays fogged.
  for (int32_t x = 0; x < side; ++x)
    for (int32_t y = 0; y < side; ++y) visibility.At(x, y) = (x * 7 + y * 3) % 5 == 0 ? 1 : 0;
  std::vector<FogUnit> units;
  for (int32_t i = 0; i < 12; ++i) {
    FogUnit unit;
    unit.cell = CellPoint(static_cast<int16_t>((i * 11) % side), static_cast<int16_t>((i * 5) % side));
    // Teams cycle through 1, 2, 3, so the three own units each have a different team.
    unit.team = static_cast<int8_t>(i % 3 + 1);
    unit.colorIndex = static_cast<int8_t>(i % 14);
    unit.own = i < 3;
    units.push_back(unit);
  }
  constexpr int32_t depth = 3;
  // Marks a border three cells deep: with side 50, coordinates 0 to 2 and 47 to 49 on either axis.
  const auto dangerous = [side](CellPoint cell) {
    return cell.x < depth || cell.y < depth || cell.x >= side - depth || cell.y >= side - depth;
  };
  for (auto _ : state) {
    // The set is built and destroyed inside the loop, so its allocations are part of the measured
    // time.
    qlx::FogPictureSet set = qlx::FogPictures(visibility, side, side, dangerous, units, {false, false, 1});
    benchmark::DoNotOptimize(set.mapFog.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FogPictures)->Arg(50)->Arg(128)->Arg(254);

}  // namespace
