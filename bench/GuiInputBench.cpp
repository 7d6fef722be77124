#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "tests/support/XmlText.h"

namespace {

using namespace qlx;

// A clock that moves one millisecond whenever the benchmark says, so every input pass has its own time.
class SteppedClock : public Clock {
 public:
  uint64_t Counter() override { return ms; }
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return ms; }
  void Delay(uint32_t wait) override { ms += wait; }

  uint64_t ms = 1;
};

// A screen layout of count components in rows of twenty, 40 × 20 each, with a hover look in and out.
std::string InputLayout(int32_t count) {
  std::string xml =
      "<screen><name>bench</name><rootcomponent><name>root</name>"
      "<event><name>create</name><node><mesh width=\"800\" height=\"600\"/></node></event>";
  for (int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    xml += "<component><name>c" + n + "</name><width>40</width><height>20</height><hint>tip " + n +
           "</hint><event><name>create</name><node><mesh width=\"40\" height=\"20\"/><position><x>" +
           std::to_string(i % 20 * 40 - 380) + "</x><y>" + std::to_string(i / 20 % 30 * 20 - 290) +
           "</y></position></node></event><event><name>mousein</name><node><mesh width=\"42\" "
           "height=\"22\"/></node></event><event><name>mouseout</name><node><mesh width=\"40\" "
           "height=\"20\"/></node></event></component>";
  }
  return xml + "</rootcomponent></screen>";
}

// One input pass per iteration over a screen of range(0) components while the pointer crosses a
// component every pass, with the button going down and up.
void BM_ProcessInput(benchmark::State& state) {
  const auto clock = std::make_shared<SteppedClock>();
  SetClockForTest(clock);
  Core::Instance().SetStorageFolder(Utf8ToWide(std::filesystem::temp_directory_path().string() + "/"));
  Core::Instance().GetSystemTimer()->Update();
  const int32_t count = static_cast<int32_t>(state.range(0));
  {
    auto screen = MakeIntrusive<GUIScreen>();
    screen->LoadDocument("bench.xml", test::RootOfText(InputLayout(count)));
    GUIManager::Instance().PushScreen(screen, 0, true);
    screen->Update();
    int64_t pass = 0;
    for (auto _ : state) {
      ++clock->ms;
      Core::Instance().GetSystemTimer()->Update();
      // Across the first row and back, one component further each pass.
      const int32_t column = static_cast<int32_t>(pass % 40 < 20 ? pass % 20 : 19 - pass % 20);
      screen->InjectPointerState(column * 40 - 380, -290, pass % 4 == 1, false);
      screen->ProcessInput();
      ++pass;
    }
    GUIManager::Instance().PopAllScreens();
  }
  Core::Instance().GetTaskManager().Run();
  SetClockForTest(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProcessInput)->Arg(100)->Arg(1000);

}  // namespace
