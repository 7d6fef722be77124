// The global map: loading square maps with an island of half the side, building their picture and
// finding a route across the island. Loads and pictures grow with the cell count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/Player.h"

namespace {

// The one picture shared by all terrains and landscapes of the sample map, so that tile content
// does not vary between cells.
const char* const kTile = "<node><mesh><width>90</width><height>44</height></mesh></node>";

// A "globalmap" element of side × side cells: water round a grass island from side / 4 to 3 side / 4, a
// second layer with a mountain ridge across the island's middle but for its ends.
std::string MapText(int32_t side) {
  std::string xml = "<globalmap>";
  xml += std::string("<terrain><sign>g</sign><enableflip_h/>") + kTile + kTile + "</terrain>";
  xml += std::string("<terrain><sign>m</sign><obstacle/>") + kTile + "</terrain>";
  for (const char* pattern : {"0*0*0*111", "-2", "-1", "****1****", "****0****"})
    xml += std::string("<landscape><case3x3>") + pattern + "</case3x3>" + kTile + "</landscape>";
  // For side 32 the island covers cells 8 .. 23 both ways, as to = 24 is excluded.
  const int32_t from = side / 4;
  const int32_t to = side - side / 4;
  std::string layer1 = "\n";
  std::string layer2 = "\n";
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const bool island = x >= from && x < to && y >= from && y < to;
      layer1 += island ? 'g' : '.';
      // The ridge leaves the island's first and last columns open. For side 32 it fills x = 9 ..
      // 22 of row 16, so a route can pass only at x = 8 or x = 23; without these gaps the island
      // would be cut in two.
      layer2 += island && y == side / 2 && x > from && x < to - 1 ? 'm' : '.';
    }
    layer1 += '\n';
    layer2 += '\n';
  }
  xml += "<map>" + layer1 + "</map><map>" + layer2 + "</map></globalmap>";
  return xml;
}

qlx::IntrusivePtr<qlx::XMLElement> MapElement(int32_t side) {
  const std::string xml = MapText(side);
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>();
  file->Write(xml.data(), static_cast<int32_t>(xml.size()));
  // Writing leaves the position at the end of the file, so it has to go back before the loader
  // reads.
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  qlx::XMLLoader loader{qlx::IntrusivePtr<qlx::BaseFile>(file.get())};
  const qlx::IntrusivePtr<qlx::XMLElement> document = loader.Execute(true, false);
  // Gives null if the text did not parse or the document is empty; otherwise the result is the
  // document's first child, the "globalmap" element itself.
  if (!document || document->GetChildren().empty()) return nullptr;
  return document->GetChildren().front().element;
}

void BM_GlobalMapLoad(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  // The XML is parsed once, before the loop, so the timing covers only the storage's own loading.
  const qlx::IntrusivePtr<qlx::XMLElement> element = MapElement(side);
  qlx::GlobalMapStorage& storage = qlx::GlobalMapStorage::Instance();
  for (auto _ : state) {
    storage.Load(element);
    benchmark::DoNotOptimize(storage.GetCells().get());
  }
  // The storage is a singleton that may still hold a map of another size, so a width equal to side
  // shows that this one was taken in.
  if (storage.GetWidth() != side) state.SkipWithError("the map did not load");
  // N is the number of cells, not the side: side 32 counts as 1024 and side 128 as 16384. The cast
  // comes first so that the product is formed in 64 bits.
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_GlobalMapLoad)->Arg(32)->Arg(64)->Arg(128)->Complexity(benchmark::oN);

void BM_GlobalMapBuildPicture(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  qlx::GlobalMapStorage& storage = qlx::GlobalMapStorage::Instance();
  storage.Load(MapElement(side));
  size_t cells = 0;
  for (auto _ : state) {
    // Labels and picture are made anew in each iteration, so the time includes creating and
    // releasing them.
    qlx::GlobalMapStorage::Labels labels;
    const qlx::IntrusivePtr<qlx::SceneNode> picture = storage.BuildMapNode(0, labels, nullptr);
    cells = picture->ChildSnapshot().size();
    benchmark::DoNotOptimize(cells);
  }
  // The picture must hold one child for each cell, water included: 4096 for side 64.
  if (cells != static_cast<size_t>(side) * static_cast<size_t>(side)) state.SkipWithError("cells missing");
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_GlobalMapBuildPicture)->Arg(32)->Arg(64)->Arg(128)->Complexity(benchmark::oN);

// From the island's top-left cell to its bottom-right one, round the ridge.
void BM_GlobalMapFindRoute(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  qlx::GlobalMapStorage& storage = qlx::GlobalMapStorage::Instance();
  storage.Load(MapElement(side));
  const auto first = static_cast<int16_t>(side / 4);
  // For side 128 the route runs from (32, 32) to (95, 95), both on grass, while the ridge fills x
  // = 33 .. 94 of row 64. The search therefore has to find its way to an open end.
  const auto last = static_cast<int16_t>(side - side / 4 - 1);
  std::vector<qlx::CellPoint> route;
  for (auto _ : state) {
    route = storage.FindRoute(qlx::CellPoint{first, first}, qlx::CellPoint{last, last});
    benchmark::DoNotOptimize(route.data());
  }
  // An empty route means that no way was found, and the timing would then describe a failed
  // search.
  if (route.empty()) state.SkipWithError("no route");
}
BENCHMARK(BM_GlobalMapFindRoute)->Arg(128);

}  // namespace
