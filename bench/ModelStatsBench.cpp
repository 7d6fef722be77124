// Unit statistics over a written perk family, and the skill preset load; run from the source root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/base/Singleton.h"
#include "game/model/GameSettings.h"
#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"

namespace {

constexpr int kFamilySize = 200;
constexpr int kOwnedPerks = 30;

// A family of 200 perks in chains of four same-named ranks, with bonuses and requirements, written to a
// temporary folder that is removed again.
class BenchPerkFamily {
 public:
  BenchPerkFamily() {
    std::error_code error;
    // The random suffix keeps two runs at the same time from sharing a folder, where one would
    // delete the file of the other.
    root_ = std::filesystem::temp_directory_path(error) /
            ("qlx-model-stats-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_ / "perc", error);
    std::ofstream file(root_ / "perc" / "family.xml");
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<group>\n";
    for (int id = 1; id <= kFamilySize; ++id) {
      // Four ids in a row share a name through the integer division: 1 to 4 are bench0, 5 to 8 are
      // bench1, which makes 50 chains.
      file << "<perc><id>" << id << "</id><name>perc.bench" << (id - 1) / 4 << "</name><category>" << id % 7
           << "</category><hp>1.5</hp><accuracy>0.01</accuracy><skill_pistol>1</skill_pistol>"
           << "<required_level>" << id % 20 << "</required_level><required_hp>" << id % 50
           << "</required_hp>";
      // Each rank requires the one before it, except the first of a chain: perk 6 requires 5,
      // while 5 requires none.
      if ((id - 1) % 4 != 0) file << "<required_perc>" << id - 1 << "</required_perc>";
      file << "</perc>\n";
    }
    file << "</group>\n";
    // Closing writes out the buffered text, which has to be on disk before the repository reads
    // the file.
    file.close();
    // The order matters: the reset drops a repository that may hold other data, the new one is
    // given the folder, and only then does a lookup ask it for a perk.
    qlx::ResetSingletonsForTest();
    qlx::PrototypeRepository::Instance().SetBaseFolderForTest(root_.string());
    qlx::PrototypeRepository::Instance().FindPerk(1, 0);
  }

  ~BenchPerkFamily() {
    // Later benchmarks find the sample data again.
    qlx::ResetSingletonsForTest();
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing, since an
    // exception leaving a destructor would end the program.
    std::filesystem::remove_all(root_, error);
  }

 private:
  std::filesystem::path root_;
};

// Call it while a BenchPerkFamily is alive, so that the ids refer to the written perks.
qlx::StatManager OwnerOfFirstPerks(int count) {
  qlx::StatManager manager;
  manager.perks.clear();
  // Rising ids put each perk after the one it requires. With 30 perks that is seven full chains
  // and the first two ranks of the eighth.
  for (int id = 1; id <= count; ++id) manager.AddPerk(static_cast<uint16_t>(id));
  manager.skills[1] = 20;
  return manager;
}

void BM_ComputeUnitStats(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the manager and the results that were built
  // from its perks.
  BenchPerkFamily family;
  const qlx::StatManager manager = OwnerOfFirstPerks(kOwnedPerks);
  qlx::UnitStats stats;
  for (auto _ : state) {
    qlx::ComputeUnitStats(manager, stats, 40);
    benchmark::DoNotOptimize(stats);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeUnitStats);

void BM_CollectAvailablePerks(benchmark::State& state) {
  BenchPerkFamily family;
  const qlx::StatManager manager = OwnerOfFirstPerks(kOwnedPerks);
  // Kept across iterations, so the set is filled again in place instead of being constructed each
  // time.
  qlx::PerkIdSet available;
  for (auto _ : state) {
    manager.CollectAvailablePerks(available, 40);
    benchmark::DoNotOptimize(available);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollectAvailablePerks);

void BM_LoadGameSettings(benchmark::State& state) {
  for (auto _ : state) {
    // Constructing from the path does the load, so each iteration measures a complete load and the
    // destruction of the settings.
    qlx::GameSettings settings(qlx::GameSettings::kPresetPath);
    benchmark::DoNotOptimize(settings.version);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadGameSettings);

}  // namespace
