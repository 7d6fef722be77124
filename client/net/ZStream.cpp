#include "client/net/ZStream.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {

namespace {

constexpr int32_t kChunk = 65536;

// Writes what zlib produced into the chunk to the destination.
bool Drain(MemoryFile& destination, const std::vector<uint8_t>& chunk, uInt left) {
  const auto produced = static_cast<int32_t>(chunk.size() - left);
  return produced == 0 || destination.Write(chunk.data(), produced) == produced;
}

}  // namespace

int32_t DeflateStream(MemoryFile* source, MemoryFile* destination, int32_t level) {
  if (source == nullptr || destination == nullptr) return Z_STREAM_ERROR;
  source->Seek(0, BaseFile::kSeekBegin);
  destination->Seek(0, BaseFile::kSeekBegin);
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK) return Z_MEM_ERROR;
  std::vector<uint8_t> chunk(kChunk);
  const uint8_t* input = source->GetData();
  const int32_t size = source->GetSize();
  int32_t offset = 0;
  int result = Z_OK;
  do {
    const int32_t piece = std::min(kChunk, size - offset);
    stream.next_in = const_cast<Bytef*>(input + offset);
    stream.avail_in = static_cast<uInt>(piece);
    offset += piece;
    const int flush = offset >= size ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = chunk.data();
      stream.avail_out = kChunk;
      result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR || !Drain(*destination, chunk, stream.avail_out)) {
        deflateEnd(&stream);
        return Z_STREAM_ERROR;
      }
    } while (stream.avail_out == 0);
  } while (offset < size);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? 0 : Z_DATA_ERROR;
}

int32_t InflateStream(MemoryFile* source, MemoryFile* destination, int64_t maxOutput) {
  if (source == nullptr || destination == nullptr) return Z_STREAM_ERROR;
  source->Seek(0, BaseFile::kSeekBegin);
  destination->Seek(0, BaseFile::kSeekBegin);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Z_MEM_ERROR;
  std::vector<uint8_t> chunk(kChunk);
  stream.next_in = const_cast<Bytef*>(source->GetData());
  stream.avail_in = static_cast<uInt>(source->GetSize());
  int64_t total = 0;
  int result = Z_OK;
  do {
    stream.next_out = chunk.data();
    stream.avail_out = kChunk;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
      break;
    const uInt produced = kChunk - stream.avail_out;
    total += produced;
    if (total > maxOutput) {
      result = Z_BUF_ERROR;
      break;
    }
    if (!Drain(*destination, chunk, stream.avail_out)) {
      result = Z_MEM_ERROR;
      break;
    }
    // No progress and no input left: the stream is cut short.
    if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && produced < kChunk)) {
      result = Z_BUF_ERROR;
      break;
    }
  } while (result != Z_STREAM_END);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? 0 : (result == Z_OK ? Z_BUF_ERROR : result);
}

}  // namespace qlx
