#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx::test {

// A memory file holding the bytes, positioned at 0.
inline IntrusivePtr<MemoryFile> FileOf(const void* data, size_t size) {
  auto file = MakeIntrusive<MemoryFile>();
  if (size > 0) file->Write(data, static_cast<int32_t>(size));
  file->Seek(0, BaseFile::kSeekBegin);
  return file;
}
inline IntrusivePtr<MemoryFile> FileOf(const std::vector<uint8_t>& bytes) {
  return FileOf(bytes.data(), bytes.size());
}
inline IntrusivePtr<MemoryFile> FileOfText(std::string_view text) { return FileOf(text.data(), text.size()); }
// The same, as the stream type readers take.
inline IntrusivePtr<BaseFile> StreamOf(const void* data, size_t size) {
  return IntrusivePtr<BaseFile>(FileOf(data, size).get());
}
inline IntrusivePtr<BaseFile> StreamOf(const std::vector<uint8_t>& bytes) {
  return StreamOf(bytes.data(), bytes.size());
}

// Everything the memory file holds.
inline std::vector<uint8_t> BytesOf(MemoryFile& file) {
  const uint8_t* data = file.GetData();
  return data ? std::vector<uint8_t>(data, data + file.GetSize()) : std::vector<uint8_t>();
}

}  // namespace qlx::test
