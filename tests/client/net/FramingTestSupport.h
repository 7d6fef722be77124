#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "client/net/FramingParams.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx::test {

using Bytes = std::vector<uint8_t>;

// The framing values the hand-written vectors were made with.
inline FramingParams PinnedParams() {
  FramingParams params;
  params.scrambleKey = 0x5C;
  params.checksumMultiplier = 40503;
  params.maxDatagramSize = 100000;
  params.inflateCap = 16 * 1024 * 1024;
  return params;
}

inline IntrusivePtr<MemoryFile> FileOf(const Bytes& bytes) {
  auto file = MakeIntrusive<MemoryFile>();
  if (!bytes.empty()) file->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}

inline Bytes BytesOf(MemoryFile& file) {
  const uint8_t* data = file.GetData();
  return data ? Bytes(data, data + file.GetSize()) : Bytes();
}

// The same bytes for the same seed.
inline Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(generator());
  return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace qlx::test
