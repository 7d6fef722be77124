// Pack and parse throughput of the datagram framing, for compressible and random payloads.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/PairedRatio.h"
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

// Against zlib alone on the same payload: compress2 into a buffer of compressBound bytes, and uncompress
// into a buffer of the payload's size, each allocated per call as a caller of zlib would.
void BM_FramingPackVsZlib(benchmark::State& state) {
  const auto payload = Payload(state.range(0), state.range(1) != 0);
  const qlx::FramingParams params = Params();
  const auto size = static_cast<uLong>(payload.size());
  qlx::bench::RunPaired(
      state,
      [&] {
        qlx::NetDatagram datagram(FileOf(payload));
        return qlx::bench::TimeNs([&] {
          datagram.prepare_to_send(7, params);
          benchmark::DoNotOptimize(datagram.length);
        });
      },
      [&] {
        return qlx::bench::TimeNs([&] {
          uLongf packed = compressBound(size);
          std::unique_ptr<Bytef[]> out(new Bytef[packed]);
          benchmark::DoNotOptimize(
              compress2(out.get(), &packed, payload.data(), size, Z_DEFAULT_COMPRESSION));
          benchmark::DoNotOptimize(out.get());
        });
      });
}

void BM_FramingUnpackVsZlib(benchmark::State& state) {
  const auto payload = Payload(state.range(0), state.range(1) != 0);
  const qlx::FramingParams params = Params();
  qlx::NetDatagram datagram(FileOf(payload));
  datagram.prepare_to_send(7, params);
  qlx::MemoryFile wire;
  wire << datagram;
  const std::vector<uint8_t> bytes(wire.GetData(), wire.GetData() + wire.GetSize());
  // zlib's side inflates the very stream the datagram carries (after its 8-byte header).
  const std::vector<Bytef> packed(bytes.begin() + qlx::NetDatagram::kHeaderSize, bytes.end());
  const auto packedSize = static_cast<uLong>(packed.size());
  qlx::MemoryFile buffer(static_cast<int32_t>(bytes.size()));
  qlx::DatagramQueue queue;  // the connection's queue lives on; its datagrams die in the sample
  qlx::bench::RunPaired(
      state,
      [&] {
        buffer.SetSize(0);
        buffer.Seek(0, qlx::BaseFile::kSeekBegin);
        buffer.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return qlx::bench::TimeNs([&] {
          int32_t count = 0;
          benchmark::DoNotOptimize(qlx::GetDatagramFromRawData(buffer, queue, count, params));
          queue.clear();
        });
      },
      [&] {
        return qlx::bench::TimeNs([&] {
          uLongf size = static_cast<uLongf>(payload.size());
          std::unique_ptr<Bytef[]> out(new Bytef[size]);
          benchmark::DoNotOptimize(uncompress(out.get(), &size, packed.data(), packedSize));
          benchmark::DoNotOptimize(out.get());
        });
      });
}

// Arguments: payload size, random (1) or compressible (0). The counters give both sides and the median
// ratio of interleaved pairs; run once more with GLIBC_TUNABLES (fixed mmap and trim thresholds) to see
// both sides under the same tuned allocator.
BENCHMARK(BM_FramingPackVsZlib)->ArgsProduct({{100, 1024, 16 * 1024, 60 * 1024}, {0, 1}});
BENCHMARK(BM_FramingUnpackVsZlib)->ArgsProduct({{100, 1024, 16 * 1024, 60 * 1024}, {0, 1}});

}  // namespace
