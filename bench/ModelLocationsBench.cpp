// Loading the locations file and reading clan battle records; run from the source root so the sample data
// is found.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/LocationManager.h"

namespace {

void BM_LocationManagerLoadSample(benchmark::State& state) {
  // One manager takes all the loads, so the iterations after the first measure loading over areas
  // that are already there.
  qlx::LocationManager manager;
  for (auto _ : state) {
    manager.Load(qlx::LocationManager::kDefaultPath);
    benchmark::DoNotOptimize(manager.GetAreas().size());
  }
  // Expects 3 areas however often Load ran, so a load that added to the earlier areas would fail
  // here as well as one that found no file.
  if (manager.GetAreas().size() != 3) state.SkipWithError("the sample did not load");
}
BENCHMARK(BM_LocationManagerLoadSample);

// 100 battle records, each with two players on side 1 ("dusk", brief) and one on side 2.
qlx::IntrusivePtr<qlx::MemoryFile> ClanBattleRecords() {
  // The bytes of one player, shared by the three player entries of each battle.
  const std::vector<uint8_t> dusk = {0x04, 0x00, 0x64, 0x75, 0x73, 0x6B, 0x0C, 0x02, 0x00, 0x00, 0x00, 0x80};
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>();
  // The leading count must agree with the loop below and with the check after the benchmark. A
  // battle takes 18 + 12 + 12 + 3 + 12 = 57 bytes, so the file holds 2 + 100 * 57 = 5702.
  const uint8_t count[] = {100, 0};
  file->Write(count, sizeof(count));
  for (int32_t i = 0; i < 100; ++i) {
    // One byte carries the loop index, so the records differ from each other. It has room for
    // indexes up to 255.
    const uint8_t head[] = {
        0x00, 0xA8, 0x9C, 0x71, 0x66, 0x8B, 0xDD, 0x01, 0x05, 0x00, static_cast<uint8_t>(i),
        0x00, 0x01, 0x78, 0x00, 0x01, 0x02, 0x00};
    file->Write(head, sizeof(head));
    file->Write(dusk.data(), static_cast<int32_t>(dusk.size()));
    file->Write(dusk.data(), static_cast<int32_t>(dusk.size()));
    const uint8_t side2[] = {0x01, 0x01, 0x00};
    file->Write(side2, sizeof(side2));
    file->Write(dusk.data(), static_cast<int32_t>(dusk.size()));
  }
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  return file;
}

void BM_ClanBattleTagBlockRead(benchmark::State& state) {
  auto file = ClanBattleRecords();
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::ClanBattleTagBlock block;
  for (auto _ : state) {
    // Puts the position back on the count, as the last read left it behind the records it
    // consumed.
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(block.Read(stream));
  }
  // The block is reused between iterations, so 100 also means that a new read replaced the old
  // tags.
  if (block.tags.size() != 100) state.SkipWithError("the records did not read");
}
BENCHMARK(BM_ClanBattleTagBlockRead);

}  // namespace
