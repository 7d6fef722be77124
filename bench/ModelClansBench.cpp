// Clan tops and the award board.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTop.h"

namespace {

// Appends the lowest byte first, so 0x0102 with size 2 becomes 02 01. The size must not exceed 4,
// since a 32-bit value cannot be shifted by 32 or more.
void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int32_t size) {
  for (int32_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Rank items of clans 1 .. count, then the ten rows of the six carried kinds, each naming two awards.
qlx::IntrusivePtr<qlx::MemoryFile> ClanTopRecord(int32_t count) {
  std::vector<uint8_t> bytes;
  // The count takes two bytes, so it has to stay within 65535 to match the number of clan records
  // that follow.
  PutLe(bytes, static_cast<uint32_t>(count), 2);
  for (int32_t clan = 1; clan <= count; ++clan) {
    PutLe(bytes, static_cast<uint32_t>(clan), 2);
    for (int32_t table = 0; table < qlx::kClanTopTables; ++table) {
      PutLe(bytes, static_cast<uint32_t>(table), 2);
      // Gives each clan and table its own value while there are fewer than 100 tables: clan 3 in
      // table 2 gets 302.
      PutLe(bytes, static_cast<uint32_t>(clan * 100 + table), 4);
    }
    PutLe(bytes, 0, 2);
  }
  for (int32_t kind = 0; kind < 6; ++kind) {
    for (int32_t row = 0; row < qlx::ClanTop::kRowsPerTable; ++row) {
      PutLe(bytes, static_cast<uint32_t>(row), 2);
      // This count has to match the two award ids written after it, or the reader would lose its
      // place in the rows that follow.
      PutLe(bytes, 2, 1);
      PutLe(bytes, 101, 2);
      PutLe(bytes, 121, 2);
    }
  }
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(bytes.size()));
  file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position at the end, so the file is rewound before it is handed out.
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  return file;
}

void BM_ClanTopRead(benchmark::State& state) {
  auto file = ClanTopRecord(static_cast<int32_t>(state.range(0)));
  // A second reference to the same object under its base type: seeking through file also moves the
  // position that Read starts from.
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::ClanTop top;
  for (auto _ : state) {
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(top.Read(stream));
  }
  // The same top is read into on each iteration, so this also fails if repeated reads pile up
  // items instead of ending with one per clan.
  if (top.items.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("clan top not read");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClanTopRead)->Arg(1000);

// Medals 1 .. count placed in order (no prototype); each step moves one medal next to another.
void BM_ClanMedalListMoveMedal(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qlx::ClanMedalList list;
  for (int32_t id = 1; id <= count; ++id) {
    list.medals.push_back(qlx::MakeIntrusive<qlx::ClanMedal>(id, 0, 0, static_cast<int16_t>(id - 1)));
  }
  int32_t step = 0;
  for (auto _ : state) {
    const int32_t a = 1 + step % count;
    // With count 100, step 0 pairs medals 1 and 51, and step 1 pairs 2 and 88. The two ids differ
    // at each step, because 36 * step + 50 is not a multiple of 4 and so not of 100.
    const int32_t b = 1 + (step * 37 + count / 2) % count;
    // The last argument flips with the parity of step, so both of its cases get an equal share of
    // the time.
    benchmark::DoNotOptimize(list.MoveMedal(a, b, (step & 1) != 0));
    ++step;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClanMedalListMoveMedal)->Arg(100);

}  // namespace
