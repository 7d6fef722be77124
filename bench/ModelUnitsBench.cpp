// Containers and layered face frames; run from the source root so the sample data is found.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/MultiLayerAnimation.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "engine/scene/repository/PackedNodeSet.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/UnitFaceRepository.h"

namespace {

// Weapons of prototype 50001 with ids 1, 2, 3 ...
qlx::IntrusivePtr<qlx::MemoryFile> ContainerRecord(int32_t count) {
  // The size is a 12-byte header plus 27 bytes an item, so 100 items take 2712 bytes. The count
  // has to fit in 16 bits, since only the two low bytes of the count and of each id are written.
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(12 + 27 * count);
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  // Values of two bytes go low byte first: 0x58, 0x1B is 7000, and a count of 1000 (0x03E8) is
  // written as E8 03.
  const uint8_t header[] = {
      1, 0, 0, 0, 0, 0, 0, 0, 0x58, 0x1B, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  file->Write(header, sizeof(header));
  for (int32_t i = 1; i <= count; ++i) {
    // The id fills bytes 0 and 1, and 0x51, 0xC3 in bytes 8 and 9 is 50001. Byte 12 runs through 0
    // to 199, so item 200 gets 0 there, and the 13 bytes without an initializer are zero.
    uint8_t item[27] = {static_cast<uint8_t>(i),
                        static_cast<uint8_t>(i >> 8),
                        0,
                        0,
                        0,
                        0,
                        0,
                        0,
                        0x51,
                        0xC3,
                        0x01,
                        0x00,
                        static_cast<uint8_t>(i % 200),
                        0x00};
    file->Write(item, sizeof(item));
  }
  // Writing leaves the position at the end, while a reader has to start at the header.
  file->Seek(0, qlx::BaseFile::kSeekBegin);
  return file;
}

qlx::IntrusivePtr<qlx::GameContainer> ReadContainer(int32_t count) {
  auto file = ContainerRecord(count);
  return qlx::MakeIntrusive<qlx::GameContainer>(qlx::IntrusivePtr<qlx::BaseFile>(file.get()));
}

void BM_ContainerRead(benchmark::State& state) {
  // Looked up ahead of the loop so that any first-time work for the prototype stays out of the
  // timing.
  qlx::PrototypeRepository::Instance().FindStuff(50001);
  auto file = ContainerRecord(static_cast<int32_t>(state.range(0)));
  const qlx::IntrusivePtr<qlx::BaseFile> stream(file.get());
  qlx::GameContainer container;
  for (auto _ : state) {
    // The rewind is timed with the read, because each pass has to start at the header again.
    file->Seek(0, qlx::BaseFile::kSeekBegin);
    benchmark::DoNotOptimize(container.Read(stream));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContainerRead)->Arg(100)->Arg(1000)->Arg(7000);

void BM_ValidContainer(benchmark::State& state) {
  auto container = ReadContainer(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qlx::ValidContainer(*container));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValidContainer)->Arg(7000);

void BM_ContainerCopy(benchmark::State& state) {
  auto container = ReadContainer(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // The copy dies at the end of the iteration, so its destruction is timed as well.
    qlx::GameContainer copy(*container);
    benchmark::DoNotOptimize(copy.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContainerCopy)->Arg(1000);

void BM_ContainerSort(benchmark::State& state) {
  auto container = ReadContainer(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Disturbs the order before each sort; otherwise every sort after the first would be handed
    // its own output. The move is part of the time.
    container->MoveToIndex(1, 500);
    container->Sort();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContainerSort)->Arg(1000);

void BM_BuildFrame(benchmark::State& state) {
  qlx::UnitFaceRepository& repository = qlx::UnitFaceRepository::Instance();
  qlx::IntrusivePtr<qlx::PackedNodeSet> set =
      repository.GetPackedNodes()->GetNodeSet("/-object/outfit/hair_red.xml", true);
  // All 27 layers point to the same node set, so one loaded file is enough for the whole stack.
  const std::vector<qlx::IntrusivePtr<qlx::PackedNodeSet>> layers(27, set);
  qlx::MultiLayerAnimation animation(layers, &repository.GetLayerOrder(), -0.01f);
  for (auto _ : state) benchmark::DoNotOptimize(animation.BuildFrame(34));
  // Gives the rate per layer, so the 27 has to follow the size of layers.
  state.SetItemsProcessed(state.iterations() * 27);
}
BENCHMARK(BM_BuildFrame);

}  // namespace
