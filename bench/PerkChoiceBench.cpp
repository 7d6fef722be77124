#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/items/perks/PercAddScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"

namespace perk_choice_bench {
namespace {

using namespace qlx;

constexpr int32_t kFamilySize = 800;

// The perk choice list on its real layout, headless, over a family of 800 perks written to a temporary
// folder: perk k needs level k + 1 and has a category of its own every seventh perk, so that the level
// limit sets how many perks are listed.
struct PerkChoiceBenchSetup {
  PerkChoiceBenchSetup() {
    Core::Instance();
    SceneRepository::Instance();
    if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
    if (!Font::GetByIndex(1)) Font::Load(1, "/sample/font/block8x16.xml");
    GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false);
    folder = std::filesystem::temp_directory_path() / "perkchoicebench";
    std::filesystem::create_directories(folder / "perc");
    std::ofstream out(folder / "perc" / "family.xml", std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<group>\n";
    for (int32_t k = 0; k < kFamilySize; ++k) {
      out << "<perc><id>" << (k + 1) << "</id><name>perc.bench" << (k * 7919 % 10007) << "</name><category>"
          << (k % 7) << "</category><required_level>" << (k + 1) << "</required_level></perc>\n";
    }
    out << "</group>\n";
    out.close();
    PrototypeRepository::Instance().SetBaseFolderForTest(folder.string());
  }

  std::filesystem::path folder;
};

PerkChoiceBenchSetup& Setup() {
  static PerkChoiceBenchSetup setup;
  return setup;
}

// Building the list of N perks: collecting, ordering and one row per perk.
void BM_PercAddBuild(benchmark::State& state) {
  Setup();
  auto record = MakeIntrusive<StatManager>(StatManager::kUnitOwner);
  record->perks.clear();
  const auto level = static_cast<uint16_t>(state.range(0));
  int64_t rows = 0;
  for (auto _ : state) {
    auto screen = MakeIntrusive<PercAddScreen>(record, level, int16_t{1}, PerkIdSet{});
    rows = screen->GetList() ? screen->GetList()->GetItemCount() : 0;
    benchmark::DoNotOptimize(rows);
  }
  if (rows != state.range(0)) state.SkipWithError("the list does not hold N perks");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PercAddBuild)->Arg(50)->Arg(200)->Arg(800)->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace perk_choice_bench
