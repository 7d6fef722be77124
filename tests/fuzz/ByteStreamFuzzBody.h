#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx::fuzz {

template <typename T>
void ReadOne(BaseFile& file) {
  T value{};
  file >> value;
}

inline constexpr void (*kReaders[])(BaseFile&) = {
    ReadOne<bool>,     ReadOne<char>,      ReadOne<int8_t>,      ReadOne<uint8_t>,        ReadOne<int16_t>,
    ReadOne<uint16_t>, ReadOne<int32_t>,   ReadOne<uint32_t>,    ReadOne<int64_t>,        ReadOne<uint64_t>,
    ReadOne<float>,    ReadOne<CellPoint>, ReadOne<std::string>, ReadOne<std::u16string>,
};

// Reads records of every kind from hostile bytes: the first byte picks the string prefix width, then each
// record's kind is itself read from the stream. Answers whether the file's read-error flag ended up set.
inline bool ReadByteStream(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const bool previous = ShortStringsSwitch;
  ShortStringsSwitch = (data[0] & 1) == 0;
  const IntrusivePtr<MemoryFile> file = MakeIntrusive<MemoryFile>();
  file->Write(data + 1, static_cast<int32_t>(size - 1));
  file->Seek(0, BaseFile::kSeekBegin);
  for (int record = 0; record < 100000 && !file->IsEof(); ++record) {
    uint8_t kind = 0;
    *file >> kind;
    kReaders[kind % (sizeof(kReaders) / sizeof(kReaders[0]))](*file);
  }
  ShortStringsSwitch = previous;
  return file->HasReadError();
}

}  // namespace qlx::fuzz
