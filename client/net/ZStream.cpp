#include "client/net/ZStream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>

#include "client/net/DatagramChecksum.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx {

namespace {

// Room asked for once the destination's spare capacity is used up.
constexpr int64_t kGrowStep = 65536;

// Room for inflate's state (about 7 KiB), the one allocation of an inflate that finishes in its first
// output room; the sliding window of a longer one comes from the heap.
constexpr size_t kInflateArenaSize = 8192;

// zlib's allocations for one inflate, carved from a buffer that lives in the caller's frame while they
// fit, from the heap beyond.
struct InflateArena {
  alignas(std::max_align_t) unsigned char bytes[kInflateArenaSize];
  size_t used = 0;
};

voidpf InflateArenaAlloc(voidpf opaque, uInt items, uInt size) {
  auto* arena = static_cast<InflateArena*>(opaque);
  const uint64_t wanted = uint64_t{items} * size;
  constexpr size_t kAlign = alignof(std::max_align_t);
  const uint64_t rounded = (wanted + kAlign - 1) / kAlign * kAlign;
  if (rounded <= kInflateArenaSize - arena->used) {
    void* block = arena->bytes + arena->used;
    arena->used += static_cast<size_t>(rounded);
    return block;
  }
  return ::operator new(static_cast<size_t>(wanted), std::nothrow);
}

void InflateArenaFree(voidpf opaque, voidpf address) {
  auto* arena = static_cast<InflateArena*>(opaque);
  const auto* block = static_cast<const unsigned char*>(address);
  if (block >= arena->bytes && block < arena->bytes + kInflateArenaSize) return;
  ::operator delete(address);
}

// True for the two header bytes of a stream that zlib takes: deflate, a window of at most 32 KiB, no
// preset dictionary, the check bits right.
bool PlainHeader(const uint8_t* bytes, int32_t size) {
  if (size < 2) return false;
  const unsigned method = bytes[0];
  const unsigned flags = bytes[1];
  return (method & 0x0F) == Z_DEFLATED && (method >> 4) <= 7 && (flags & 0x20) == 0 &&
         ((method << 8) | flags) % 31 == 0;
}

// The big-endian Adler-32 of a stream's trailer.
uint32_t TrailerAt(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// A stream with a plain header and stored blocks only (deflate's form for bytes it cannot shrink) is
// copied as it lies, without inflate, its Adler-32 checked against the trailer. False, with nothing
// committed to the destination, for any other stream and for any fault.
bool CopyStoredBlocks(const uint8_t* bytes, int32_t size, MemoryFile* destination, int64_t maxOutput,
                      uint8_t key) {
  // Each block: a byte holding the last-block bit and the type (the bits above are padding), the length,
  // its complement, the bytes. The first walk checks them all and the trailer's presence.
  constexpr int32_t kBlockHead = 5;
  const auto lengthAt = [&](int32_t at) { return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8)); };
  int64_t total = 0;
  int32_t at = 2;
  for (;;) {
    if (size - at < kBlockHead || (bytes[at] & 0x06) != 0) return false;
    const int32_t length = lengthAt(at + 1);
    if ((length ^ 0xFFFF) != lengthAt(at + 3) || size - at - kBlockHead < length) return false;
    total += length;
    const bool last = (bytes[at] & 0x01) != 0;
    at += kBlockHead + length;
    if (last) break;
  }
  if (size - at < 4 || total > maxOutput) return false;
  const uint32_t expected = TrailerAt(bytes + at);
  uint8_t* out = total > 0 ? destination->PrepareWrite(static_cast<int32_t>(total)) : nullptr;
  if (total > 0 && out == nullptr) return false;
  uint32_t check = 1;
  for (at = 2;;) {
    const int32_t length = lengthAt(at + 1);
    const bool last = (bytes[at] & 0x01) != 0;
    at += kBlockHead;
    check = CopyScrambledAdler32(bytes + at, out, static_cast<size_t>(length), key, check);
    out += length;
    at += length;
    if (last) break;
  }
  if (check != expected) return false;
  destination->CommitWrite(static_cast<int32_t>(total));
  return true;
}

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

namespace {

// InflateBytes through zlib into the rewound destination. With `raw` (for a plain header only) zlib
// inflates the deflate data alone and the Adler-32 of the output is taken here, in the copy or the
// scramble that goes over the output anyway; any failure then is only "not done this way".
int32_t InflateThroughZlib(const uint8_t* bytes, int32_t size, MemoryFile* destination, int64_t maxOutput,
                           uint8_t key, bool raw) {
  InflateArena arena;
  // inflateInit reads only these fields (and sets the rest).
  z_stream stream;
  const int32_t skipped = raw ? 2 : 0;
  stream.next_in = const_cast<Bytef*>(bytes + skipped);
  stream.avail_in = static_cast<uInt>(size - skipped);
  stream.zalloc = InflateArenaAlloc;
  stream.zfree = InflateArenaFree;
  stream.opaque = &arena;
  if (inflateInit2(&stream, raw ? -MAX_WBITS : MAX_WBITS) != Z_OK) return Z_MEM_ERROR;
  uint32_t check = 1;
  // Copies or scrambles count bytes of output in place, summing them when raw.
  const auto take = [&](const uint8_t* from, uint8_t* to, size_t count) {
    if (raw) {
      check = CopyScrambledAdler32(from, to, count, key, check);
    } else if (from != to) {
      CopyScrambled(from, to, count, key);
    } else if (key != 0) {
      ScrambleBytes(to, count, key);
    }
  };
  int64_t total = 0;
  int result = Z_OK;
  // The room for one call: what is asked, but one byte beyond the cap at most (it shows that the output
  // passes the cap).
  const auto roomFor = [&](int64_t wanted) {
    return std::clamp<int64_t>(std::min(wanted, maxOutput - total + 1), 1, INT32_MAX);
  };
  // One call into room bytes at out: the bytes it produced, or -1 when the stream failed or passed the cap.
  // Z_FINISH: a stream that ends within this room needs no sliding window (no allocation, no copy into
  // it); one that does not gets its window and goes on as without it, answering Z_BUF_ERROR each time.
  const auto inflateInto = [&](uint8_t* out, int64_t room) -> int64_t {
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    result = inflate(&stream, Z_FINISH);
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
      return -1;
    const int64_t produced = room - stream.avail_out;
    total += produced;
    if (total > maxOutput) {
      result = Z_BUF_ERROR;
      return -1;
    }
    return produced;
  };
  // After a call that counted: the end, or room left over (the stream is cut short), ends the inflate.
  const auto ended = [&] {
    if (result == Z_STREAM_END) return true;
    if (stream.avail_out == 0) return false;
    result = Z_BUF_ERROR;
    return true;
  };
  bool done = false;
  if (destination->GetCapacity() == 0) {
    uint8_t first[kInflateStackRoom];
    const int64_t produced = inflateInto(first, roomFor(kInflateStackRoom));
    done = produced < 0;
    if (produced > 0) {
      // An output that goes on gets kGrowStep bytes of room beyond this part at once.
      const bool more = result != Z_STREAM_END && stream.avail_out == 0;
      uint8_t* out = destination->PrepareWrite(static_cast<int32_t>(produced + (more ? kGrowStep : 0)));
      if (out == nullptr) {
        result = Z_MEM_ERROR;
        done = true;
      } else {
        take(first, out, static_cast<size_t>(produced));
        destination->CommitWrite(static_cast<int32_t>(produced));
      }
    }
    if (!done) done = ended();
  }
  while (!done) {
    // Into the spare capacity, or kGrowStep bytes more once it is used up.
    int64_t room = int64_t{destination->GetCapacity()} - destination->GetPosition();
    room = roomFor(room > 0 ? room : kGrowStep);
    uint8_t* out = destination->PrepareWrite(static_cast<int32_t>(room));
    if (out == nullptr) {
      result = Z_MEM_ERROR;
      break;
    }
    const int64_t produced = inflateInto(out, room);
    if (produced < 0) break;
    take(out, out, static_cast<size_t>(produced));
    destination->CommitWrite(static_cast<int32_t>(produced));
    done = ended();
  }
  if (raw && result == Z_STREAM_END && (stream.avail_in < 4 || TrailerAt(stream.next_in) != check))
    result = Z_DATA_ERROR;
  inflateEnd(&stream);
  return result == Z_STREAM_END ? 0 : result;
}

}  // namespace

int32_t InflateBytes(const uint8_t* bytes, int32_t size, MemoryFile* destination, int64_t maxOutput,
                     uint8_t key) {
  if (destination == nullptr || size < 0) return Z_STREAM_ERROR;
  destination->Seek(0, BaseFile::kSeekBegin);
  // Into an empty destination a stream with a plain header is copied (stored blocks) or goes raw; when
  // that fails it goes again, whole.
  if (destination->GetSize() != 0 || !PlainHeader(bytes, size))
    return InflateThroughZlib(bytes, size, destination, maxOutput, key, false);
  const int32_t capacity = destination->GetCapacity();
  if (CopyStoredBlocks(bytes, size, destination, maxOutput, key) ||
      InflateThroughZlib(bytes, size, destination, maxOutput, key, true) == 0)
    return 0;
  // Once more, whole, into room as the destination had it (the rooms decide which bytes a failure
  // leaves), so that the failure and those bytes are zlib's own.
  destination->SetSize(0);
  destination->Seek(0, BaseFile::kSeekBegin);
  if (destination->GetCapacity() == capacity)
    return InflateThroughZlib(bytes, size, destination, maxOutput, key, false);
  MemoryFile again(capacity);
  const int32_t result = InflateThroughZlib(bytes, size, &again, maxOutput, key, false);
  if (again.GetSize() > 0) destination->Write(again.GetData(), again.GetSize());
  return result;
}

}  // namespace qlx
