// Item records and prototype lookups; run from the source root so the sample data is found.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"

namespace {

constexpr int kRecords = 1000;
// One record of 27 bytes. The file sizes and the write loop take their length from the vector, so
// the record can change without touching them.
const std::vector<uint8_t> kWeapon = {0x39, 0x30, 0, 0, 0, 0, 0, 0, 0x51, 0xC3, 0x01, 0x00, 0x96, 0x00,
                                      0x6F, 0xC3, 0, 0, 0, 0, 0, 0, 0,    0,    0x01, 0x0E, 0x00};

// Lays the same record end to end 1000 times, 27000 bytes in all, so that a pass over the file
// needs no seek between records.
qlx::IntrusivePtr<qlx::MemoryFile> WeaponRecords() {
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(kWeapon.size() * kRecords));
  for (int i = 0; i < kRecords; ++i) file->Write(kWeapon.data(), static_cast<int32_t>(kWeapon.size()));
  return file;
}

void BM_StuffReadWeapon(benchmark::State& state) {
  // Looks the prototype up before the loop, so that whatever the repository loads on first use
  // stays out of the timing.
  qlx::PrototypeRepository::Instance().FindStuff(50001);
  auto file = WeaponRecords();
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::Stuff item;
  for (auto _ : state) {
    // Each pass consumes all the records, so without the rewind the second iteration would start
    // at the end of the file.
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    // Reads into the same item each time, which keeps constructing a Stuff out of the measurement.
    for (int i = 0; i < kRecords; ++i) benchmark::DoNotOptimize(item.Read(stream));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StuffReadWeapon);

void BM_StuffWriteWeapon(benchmark::State& state) {
  qlx::Stuff item;
  item.Read(qlx::IntrusivePtr<qlx::BaseFile>(WeaponRecords().get()));
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(kWeapon.size() * kRecords));
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  for (auto _ : state) {
    // Returns to the start so that each iteration overwrites the same bytes instead of writing
    // behind those of the last one.
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    for (int i = 0; i < kRecords; ++i) benchmark::DoNotOptimize(item.Write(stream));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StuffWriteWeapon);

void BM_FindStuff(benchmark::State& state) {
  auto& repository = qlx::PrototypeRepository::Instance();
  // The list needs at least one id, as both the index and the modulo below depend on it.
  const std::vector<uint16_t> ids = repository.ListIdsOfKind(1);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(repository.FindStuff(ids[next]));
    // Wraps around at the end, so three ids would be looked up in the order 0, 1, 2, 0.
    next = (next + 1) % ids.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindStuff);

void BM_LoadStuffSample(benchmark::State& state) {
  for (auto _ : state) {
    // Starts from an empty repository each time.
    qlx::ResetSingletonsForTest();
    // Instance is fetched again here because the reset comes first in each pass. The reset lies
    // inside the loop too, so its cost is part of the reported time.
    qlx::PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
  }
}
BENCHMARK(BM_LoadStuffSample)->Unit(benchmark::kMicrosecond);

}  // namespace
