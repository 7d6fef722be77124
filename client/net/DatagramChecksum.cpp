#include "client/net/DatagramChecksum.h"

#include "engine/core/files/MemoryFile.h"

namespace qlx {

uint16_t DatagramChecksum(MemoryFile& payload, uint16_t multiplier) {
  const uint8_t* data = payload.GetData();
  const int32_t size = payload.GetSize();
  uint16_t sum = 0;
  for (int32_t i = 0; i < size; ++i) sum = static_cast<uint16_t>(sum + data[i]);
  return static_cast<uint16_t>(static_cast<uint32_t>(sum) * multiplier);
}

void ScrambleBytes(MemoryFile& data, uint8_t key) {
  uint8_t* bytes = data.GetData();
  const int32_t size = data.GetSize();
  for (int32_t i = 0; i < size; ++i) bytes[i] ^= key;
}

}  // namespace qlx
