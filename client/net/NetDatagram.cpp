#include "client/net/NetDatagram.h"

#include <zlib.h>

#include <algorithm>

#include "client/net/DatagramChecksum.h"
#include "client/net/ZStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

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
  if ((flags & kChecksum) != 0 && DatagramChecksum(*payload, params.checksumMultiplier) != checksum) return 3;
  if ((flags & kCompressed) != 0) {
    const int64_t capacity =
        std::min<int64_t>(3 * static_cast<int64_t>(payload->GetSize()), params.inflateCap);
    auto inflated =
        MakeIntrusive<MemoryFile>(static_cast<int32_t>(std::clamp<int64_t>(capacity, 0, INT32_MAX)));
    if (InflateStream(payload.get(), inflated.get(), params.inflateCap) != 0) return 4;
    payload = inflated;
    flags &= static_cast<uint8_t>(~kCompressed);
  }
  if ((flags & kScrambled) != 0) {
    ScrambleBytes(*payload, params.scrambleKey);
    flags &= static_cast<uint8_t>(~kScrambled);
  }
  payload->Seek(0, BaseFile::kSeekBegin);
  return 0;
}

}  // namespace qlx
