#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/repository/PackedNodeSet.h"

namespace {

using namespace qlx;

IntrusivePtr<XMLElement> ParseXml(const std::string& xml) {
  auto file = MakeIntrusive<MemoryFile>();
  file->Write(xml.data(), static_cast<int32_t>(xml.size()));
  file->Seek(0, BaseFile::kSeekBegin);
  auto loader = MakeIntrusive<XMLLoader>(IntrusivePtr<BaseFile>(file.get()));
  return loader->Execute(true, false)->GetChildren().front().element;
}

// A style with one corner, two sides, a decoration and the background; the rest is mirrored.
IntrusivePtr<GUIPanel> BenchPanel() {
  return MakeIntrusive<GUIPanel>(ParseXml(
      "<panel name=\"bench\"><corner_lt><mesh><width>16</width><height>16</height><anchorx>0</anchorx>"
      "<anchory>0</anchory></mesh></corner_lt><side_t><mesh width=\"16\" height=\"16\"/></side_t>"
      "<side_l><mesh width=\"16\" height=\"16\"/></side_l><center_t><mesh width=\"8\" "
      "height=\"8\"/></center_t>"
      "<center><mesh width=\"16\" height=\"16\"/></center></panel>"));
}

// Building a 300 × 200 panel: twelve piece copies and their fitting.
void BM_PanelCreateNode(benchmark::State& state) {
  auto panel = BenchPanel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(panel->CreateNode(300.0f, 200.0f, 0xFF4080C0u, 0xFFFFFF00u, {}, {}, {}));
  }
}
BENCHMARK(BM_PanelCreateNode);

// A compound state asked for again at a stable size: a copy of the built node, nothing parsed.
void BM_CompoundStableSize(benchmark::State& state) {
  auto compound =
      MakeIntrusive<NodeCompound>(ParseXml("<nodecompound name=\"b\"><state name=\"n\"><mesh width=\"%1\" "
                                           "height=\"%1\"/><node><mesh width=\"%0.5\" "
                                           "height=\"4\"/></node></state></nodecompound>"));
  compound->CreateNode(120.0f, 32.0f, "n", 0xFFFFFFFFu);
  for (auto _ : state) benchmark::DoNotOptimize(compound->CreateNode(120.4f, 32.0f, "n", 0xFFFFFFFFu));
}
BENCHMARK(BM_CompoundStableSize);

// One face part: a node copy and the texture name of its entry.
void BM_PackedNodeCreateNode(benchmark::State& state) {
  auto set = MakeIntrusive<PackedNodeSet>();
  set->Load(
      ParseXml("<p><texture>/texture/faces/face_%d.png</texture><count>4</count><packednode><index>0</index>"
               "<width>64</width><height>64</height></packednode><packednode><index>3</index><identityindex>0"
               "</identityindex><fliphorizontal>1</fliphorizontal></packednode></p>"));
  for (auto _ : state) benchmark::DoNotOptimize(set->CreateNode(3));
}
BENCHMARK(BM_PackedNodeCreateNode);

}  // namespace
