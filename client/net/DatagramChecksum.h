#pragma once

#include <cstddef>
#include <cstdint>

namespace qlx {

class MemoryFile;

// The byte sum of the payload (mod 65536) times the multiplier, low 16 bits; 0 for an empty payload.
uint16_t DatagramChecksum(MemoryFile& payload, uint16_t multiplier);
uint16_t DatagramChecksum(const uint8_t* bytes, size_t size, uint16_t multiplier);

// The checksum of the payload as it stands, then scrambles it with the key: both in one pass.
uint16_t DatagramChecksumThenScramble(MemoryFile& payload, uint16_t multiplier, uint8_t key);

// Copies size bytes, each exclusive-or the key (0: a plain copy), and answers the checksum of the bytes
// as they were: both in one pass.
uint16_t CopyWithChecksum(const uint8_t* from, uint8_t* to, size_t size, uint16_t multiplier, uint8_t key);

// Copies size bytes, each exclusive-or the key (0: a plain copy).
void CopyScrambled(const uint8_t* from, uint8_t* to, size_t size, uint8_t key);

// CopyScrambled that also answers the Adler-32 (as zlib defines it) of the bytes as they were, carried on
// from adler (1 to start).
uint32_t CopyScrambledAdler32(const uint8_t* from, uint8_t* to, size_t size, uint8_t key, uint32_t adler = 1);

// Replaces every byte b of the stream's content by b ^ key; nothing for an empty stream.
void ScrambleBytes(MemoryFile& data, uint8_t key);
void ScrambleBytes(uint8_t* bytes, size_t size, uint8_t key);

}  // namespace qlx
