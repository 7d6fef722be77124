/*
 * Times building a GUI screen from an already parsed XML layout, and sending hover events to one
 * component of such a screen. A generated layout string is parsed once into a tree held in a
 * static, and both benchmarks load their screens from that same tree, so neither string building
 * nor parsing falls inside a timed loop. The component count, the looked-up name and the item
 * count all rest on the 500 components generated there.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIScreen.h"
#include "tests/support/XmlText.h"

namespace {

using namespace qlx;

// A screen layout of count components in rows of ten groups, each with a node, a hover look and a script.
std::string GeneratedLayout(int32_t count) {
  std::string xml =
      "<screen><name>bench</name><rootcomponent><name>root</name>"
      "<event><name>create</name><node><mesh width=\"800\" height=\"600\"/></node></event>";
  for (int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    // Twenty columns 40 wide and rows 20 high, counted from the top left cell at (-380, -290).
    // Component 250 has column 10 and row 12, so it lands at x = 10 * 40 - 380 = 20 and y = 12 *
    // 20 - 290 = -50.
    xml += "<component><name>c" + n + "</name><width>40</width><height>20</height><tag>" + n +
           "</tag><script click=\"press " + n +
           "\"/><event><name>create</name><node><mesh width=\"40\" height=\"20\"/><position><x>" +
           std::to_string(i % 20 * 40 - 380) + "</x><y>" + std::to_string(i / 20 * 20 - 290) +
           "</y></position></node></event><event><name>mousein</name><node><mesh width=\"42\" "
           "height=\"22\"/></node></event><event><name>mouseout</name><node><mesh width=\"40\" "
           "height=\"20\"/></node></event></component>";
  }
  return xml + "</rootcomponent></screen>";
}

IntrusivePtr<XMLElement> ParseText(const std::string& xml) { return test::RootOfText(xml); }

// The parsed layout, read once; the configuration is saved into the temporary folder.
const IntrusivePtr<XMLElement>& Layout() {
  static const IntrusivePtr<XMLElement> layout = [] {
    // Sits in the static's initializer, so the folder is set once, before the first screen is
    // loaded from the layout.
    Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
    return ParseText(GeneratedLayout(500));
  }();
  return layout;
}

void BM_LoadLayout(benchmark::State& state) {
  const IntrusivePtr<XMLElement>& layout = Layout();
  for (auto _ : state) {
    // A new screen each pass keeps loads from piling up on one object; its creation and the
    // release of this handle are timed along with the load.
    auto screen = MakeIntrusive<GUIScreen>();
    benchmark::DoNotOptimize(screen->LoadDocument("bench.xml", layout));
  }
  // The 500 must match the count given to GeneratedLayout, or the rate per component is wrong.
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);

// One hover in and out on a loaded component with looks for both.
void BM_HandleEventHover(benchmark::State& state) {
  auto screen = MakeIntrusive<GUIScreen>();
  screen->LoadDocument("bench.xml", Layout());
  // The name exists only while the layout has more than 250 components, and the result is used
  // unchecked.
  const IntrusivePtr<GUIComponent> component = screen->GetRoot()->FindComponent("c250", false);
  for (auto _ : state) {
    // In and out are sent as a pair so that each pass ends on the out event, and the pair counts
    // as two items.
    component->HandleEvent(kEventMouseIn, 0, 0);
    component->HandleEvent(kEventMouseOut, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_HandleEventHover);

}  // namespace
