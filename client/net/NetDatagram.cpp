#include "client/net/NetDatagram.h"

#include <zlib.h>

#include <algorithm>

#include "client/net/DatagramChecksum.h"
#include "client/net/ZStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// The first room an inflate of size bytes gets: three times the input, within the cap, but past 64 KiB
// no more than the input itself (a larger first buffer would come fresh from the system for each
// datagram; outputs that need more grow).
constexpr int64_t kLargestFirstRoom = 65536;

int32_t FirstInflateRoom(int32_t size, int64_t inflateCap) {
  const int64_t input = std::max(size, 0);
  const int64_t room = std::min({3 * input, std::max(input, kLargestFirstRoom), inflateCap});
  return static_cast<int32_t>(std::clamp<int64_t>(room, 0, INT32_MAX));
}

// The payload an unpack reads into, with room for capacity bytes: the datagram's own when it is empty and
// held by nobody else (as a new datagram's is), else a new one.
void TakeFreshPayload(IntrusivePtr<MemoryFile>& payload, int32_t capacity) {
  if (payload->GetSize() != 0 || payload->GetCapacity() != 0 || payload->RefCount() != 1) {
    payload = MakeIntrusive<MemoryFile>(capacity);
    return;
  }
  payload->Seek(0, BaseFile::kSeekBegin);
  if (capacity > 0) payload->PrepareWrite(capacity);
}

}  // namespace

NetDatagram::NetDatagram(IntrusivePtr<MemoryFile> payload)
    : payload(payload ? std::move(payload) : MakeIntrusive<MemoryFile>()) {
  this->payload->Seek(0, BaseFile::kSeekBegin);
}

void NetDatagram::prepare_to_send(uint8_t requested, const FramingParams& params) {
  signature = kSignature;
  flags = 0;
  if ((requested & kScrambled) != 0 && payload->GetSize() > 0) {
    ScrambleBytes(*payload, params.scrambleKey);
    flags |= kScrambled;
  }
  if ((requested & kCompressed) != 0 && payload->GetSize() >= MinCompressSize) {
    auto packed = MakeIntrusive<MemoryFile>(payload->GetSize());
    if (DeflateStream(payload.get(), packed.get(), Z_DEFAULT_COMPRESSION) == 0) {
      payload = packed;
      flags |= kCompressed;
    } else {
      LogLine(LogLevel::Warning) << "NetDatagram::prepare_to_send"
                                 << ": cannot pack datagram";
    }
  }
  payload->Seek(0, BaseFile::kSeekBegin);
  length = payload->GetSize();
  checksum = 0;
  if ((requested & kChecksum) != 0) {
    checksum = DatagramChecksum(*payload, params.checksumMultiplier);
    flags |= kChecksum;
  }
  if ((requested & kKeepAlive) != 0) flags |= kKeepAlive;
}

int32_t NetDatagram::Unpack(const FramingParams& params) {
  const bool checked = (flags & kChecksum) != 0;
  const bool compressed = (flags & kCompressed) != 0;
  const bool scrambled = (flags & kScrambled) != 0;
  if (checked && scrambled && !compressed) {
    // The checksum and the unscrambling over the same bytes, in one pass; a mismatch scrambles back.
    if (DatagramChecksumThenScramble(*payload, params.checksumMultiplier, params.scrambleKey) != checksum) {
      ScrambleBytes(*payload, params.scrambleKey);
      return 3;
    }
    flags &= static_cast<uint8_t>(~kScrambled);
    payload->Seek(0, BaseFile::kSeekBegin);
    return 0;
  }
  if (checked && DatagramChecksum(*payload, params.checksumMultiplier) != checksum) return 3;
  if (compressed) {
    auto inflated = MakeIntrusive<MemoryFile>(FirstInflateRoom(payload->GetSize(), params.inflateCap));
    if (InflateStream(payload.get(), inflated.get(), params.inflateCap) != 0) return 4;
    payload = inflated;
    flags &= static_cast<uint8_t>(~kCompressed);
  }
  if (scrambled) {
    ScrambleBytes(*payload, params.scrambleKey);
    flags &= static_cast<uint8_t>(~kScrambled);
  }
  payload->Seek(0, BaseFile::kSeekBegin);
  return 0;
}

int32_t NetDatagram::UnpackFrom(const uint8_t* bytes, const FramingParams& params) {
  const int32_t size = std::max(length, 0);
  const bool checked = (flags & kChecksum) != 0;
  if ((flags & kCompressed) != 0) {
    // The checksum over the bytes as received, then zlib straight from them.
    if (checked && DatagramChecksum(bytes, static_cast<size_t>(size), params.checksumMultiplier) != checksum)
      return 3;
    // A short output starts on the stack (no room reserved) and gets a payload of its own size; the key
    // comes off on the way.
    const int32_t room = FirstInflateRoom(size, params.inflateCap);
    TakeFreshPayload(payload, room <= kInflateStackRoom ? 0 : room);
    const uint8_t key = (flags & kScrambled) != 0 ? params.scrambleKey : 0;
    if (InflateBytes(bytes, size, payload.get(), params.inflateCap, key) != 0) return 4;
    flags &= static_cast<uint8_t>(~(kCompressed | kScrambled));
  } else {
    // Copy, checksum and unscramble in one pass.
    TakeFreshPayload(payload, size);
    const uint8_t key = (flags & kScrambled) != 0 ? params.scrambleKey : 0;
    uint8_t* out = size > 0 ? payload->PrepareWrite(size) : nullptr;
    uint16_t sum = 0;
    if (out != nullptr) {
      sum = CopyWithChecksum(bytes, out, static_cast<size_t>(size), params.checksumMultiplier, key);
      payload->CommitWrite(size);
    } else if (size > 0) {
      return 4;
    }
    if (checked && sum != checksum) return 3;
    flags &= static_cast<uint8_t>(~kScrambled);
  }
  payload->Seek(0, BaseFile::kSeekBegin);
  return 0;
}

}  // namespace qlx
