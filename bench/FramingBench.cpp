// Pack and parse throughput of the datagram framing, for compressible and random payloads.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "client/net/DatagramHeader.h"
#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/MemoryFile.h"

namespace {

std::vector<uint8_t> Payload(int64_t size, bool random) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::mt19937 generator(7);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = random ? static_cast<uint8_t>(generator()) : static_cast<uint8_t>("framing "[i % 8]);
  }
  return bytes;
}

qlx::FramingParams Params() {
  qlx::FramingParams params;
  params.maxDatagramSize = 1 << 20;
  return params;
}

qlx::IntrusivePtr<qlx::MemoryFile> FileOf(const std::vector<uint8_t>& bytes) {
  auto file = qlx::MakeIntrusive<qlx::MemoryFile>(static_cast<int32_t>(bytes.size()));
  file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  return file;
}

void BM_FramingPack(benchmark::State& state) {
  const auto payload = Payload(state.range(0), state.range(1) != 0);
  const qlx::FramingParams params = Params();
  for (auto _ : state) {
    qlx::NetDatagram datagram(FileOf(payload));
    datagram.prepare_to_send(7, params);
    benchmark::DoNotOptimize(datagram.length);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_FramingParse(benchmark::State& state) {
  const qlx::FramingParams params = Params();
  qlx::NetDatagram datagram(FileOf(Payload(state.range(0), state.range(1) != 0)));
  datagram.prepare_to_send(7, params);
  qlx::MemoryFile wire;
  wire << datagram;
  const std::vector<uint8_t> bytes(wire.GetData(), wire.GetData() + wire.GetSize());
  for (auto _ : state) {
    auto buffer = FileOf(bytes);
    qlx::DatagramQueue queue;
    int32_t count = 0;
    benchmark::DoNotOptimize(qlx::GetDatagramFromRawData(*buffer, queue, count, params));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Arguments: payload size, random (1) or compressible (0).
#define FRAMING_ARGS ArgsProduct({{100, 1024, 60 * 1024}, {0, 1}})
BENCHMARK(BM_FramingPack)->FRAMING_ARGS;
BENCHMARK(BM_FramingParse)->FRAMING_ARGS;

}  // namespace
