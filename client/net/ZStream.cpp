#include "client/net/ZStream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {

namespace {

// Room asked for once the destination's spare capacity is used up.
constexpr int64_t kGrowStep = 65536;

}  // namespace

int32_t DeflateStream(MemoryFile* source, MemoryFile* destination, int32_t level) {
  if (source == nullptr || destination == nullptr) return Z_STREAM_ERROR;
  source->Seek(0, BaseFile::kSeekBegin);
  destination->Seek(0, BaseFile::kSeekBegin);
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK) return Z_MEM_ERROR;
  stream.next_in = const_cast<Bytef*>(source->GetData());
  stream.avail_in = static_cast<uInt>(source->GetSize());
  // With deflateBound bytes of room one call finishes the stream; the loop is only a safety net.
  int64_t room = static_cast<int64_t>(deflateBound(&stream, static_cast<uLong>(source->GetSize())));
  int result = Z_OK;
  for (;;) {
    room = std::clamp<int64_t>(room, 1, INT32_MAX);
    uint8_t* out = destination->PrepareWrite(static_cast<int32_t>(room));
    if (out == nullptr) {
      result = Z_MEM_ERROR;
      break;
    }
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    result = deflate(&stream, Z_FINISH);
    if (result == Z_STREAM_ERROR) break;
    destination->CommitWrite(static_cast<int32_t>(room - stream.avail_out));
    if (result != Z_OK) break;
    room = kGrowStep;
  }
  deflateEnd(&stream);
  return result == Z_STREAM_END ? 0 : (result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_STREAM_ERROR);
}

int32_t InflateStream(MemoryFile* source, MemoryFile* destination, int64_t maxOutput) {
  if (source == nullptr) return Z_STREAM_ERROR;
  source->Seek(0, BaseFile::kSeekBegin);
  return InflateBytes(source->GetData(), source->GetSize(), destination, maxOutput);
}

int32_t InflateBytes(const uint8_t* bytes, int32_t size, MemoryFile* destination, int64_t maxOutput) {
  if (destination == nullptr || size < 0) return Z_STREAM_ERROR;
  destination->Seek(0, BaseFile::kSeekBegin);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Z_MEM_ERROR;
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = static_cast<uInt>(size);
  int64_t total = 0;
  int result = Z_OK;
  for (;;) {
    // Inflate into the spare capacity; one byte beyond the cap shows that the output passes it.
    int64_t room = int64_t{destination->GetCapacity()} - destination->GetPosition();
    if (room <= 0) room = kGrowStep;
    room = std::clamp<int64_t>(std::min(room, maxOutput - total + 1), 1, INT32_MAX);
    uint8_t* out = destination->PrepareWrite(static_cast<int32_t>(room));
    if (out == nullptr) {
      result = Z_MEM_ERROR;
      break;
    }
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
      break;
    const int64_t produced = room - stream.avail_out;
    total += produced;
    if (total > maxOutput) {
      result = Z_BUF_ERROR;
      break;
    }
    destination->CommitWrite(static_cast<int32_t>(produced));
    if (result == Z_STREAM_END) break;
    // No progress, or room left over with no input left: the stream is cut short.
    if (result == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out > 0)) {
      result = Z_BUF_ERROR;
      break;
    }
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? 0 : result;
}

}  // namespace qlx
