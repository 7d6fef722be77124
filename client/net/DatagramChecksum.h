#pragma once

#include <cstdint>

namespace qlx {

class MemoryFile;

// The byte sum of the payload (mod 65536) times the multiplier, low 16 bits; 0 for an empty payload.
uint16_t DatagramChecksum(MemoryFile& payload, uint16_t multiplier);

// Replaces every byte b of the stream's content by b ^ key; nothing for an empty stream.
void ScrambleBytes(MemoryFile& data, uint8_t key);

}  // namespace qlx
