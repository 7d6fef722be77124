// libFuzzer entry over the datagram readers: the parser on the whole input, and a connection without a
// socket fed the input in two pieces. Aborts when an invariant breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetClient.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/MemoryFile.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

qlx::FramingParams FuzzParams() {
  qlx::FramingParams params;
  params.scrambleKey = 0x5C;
  params.checksumMultiplier = 40503;
  params.maxDatagramSize = 100000;
  params.inflateCap = 1 << 20;  // small enough to keep each run fast
  return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  const qlx::FramingParams params = FuzzParams();
  const auto length = static_cast<int32_t>(size);

  qlx::MemoryFile buffer;
  if (length > 0) buffer.Write(data, length);
  qlx::DatagramQueue queue;
  int32_t count = -1;
  const int32_t result = qlx::GetDatagramFromRawData(buffer, queue, count, params);
  Require(result >= 0 && result <= 4);
  Require(count >= static_cast<int32_t>(queue.size()));
  for (const auto& datagram : queue) Require((datagram->flags & 0x06) == 0 && datagram->payload);

  const int32_t split = length > 0 ? static_cast<int32_t>(data[0] % (size + 1)) : 0;
  qlx::NetClient client(qlx::platform::kInvalidSocket, qlx::platform::SocketAddress{}, 0, params);
  const bool first = client.SetIncomingData(data, split);
  const bool second = client.SetIncomingData(data + split, length - split);
  Require(first || client.GetState() == qlx::NetClient::kClosing);
  (void)second;
  int32_t popped = 0;
  while (auto datagram = client.PopDatagram()) {
    Require((datagram->flags & 0x06) == 0);
    ++popped;
  }
  Require(client.GetTrafficStats().datagramsIn >= popped);
  return 0;
}
