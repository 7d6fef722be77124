#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/ByteStream.h"
#include "engine/core/IntrusivePtr.h"
#include "engine/core/MemoryFile.h"

namespace qlx::fuzz {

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
    switch (kind % 13) {
      case 0: {
        bool v;
        *file >> v;
        break;
      }
      case 1: {
        char v;
        *file >> v;
        break;
      }
      case 2: {
        int8_t v;
        *file >> v;
        break;
      }
      case 3: {
        int16_t v;
        *file >> v;
        break;
      }
      case 4: {
        uint16_t v;
        *file >> v;
        break;
      }
      case 5: {
        int32_t v;
        *file >> v;
        break;
      }
      case 6: {
        uint32_t v;
        *file >> v;
        break;
      }
      case 7: {
        int64_t v;
        *file >> v;
        break;
      }
      case 8: {
        uint64_t v;
        *file >> v;
        break;
      }
      case 9: {
        float v = 0;
        *file >> v;
        break;
      }
      case 10: {
        CellPoint v;
        *file >> v;
        break;
      }
      case 11: {
        std::string v;
        *file >> v;
        break;
      }
      default: {
        std::u16string v;
        *file >> v;
        break;
      }
    }
  }
  ShortStringsSwitch = previous;
  return file->HasReadError();
}

}  // namespace qlx::fuzz
