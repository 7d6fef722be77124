#include "tools/testpeer/FrameBuilder.h"

#include <algorithm>
#include <cstring>

#include "client/net/DatagramChecksum.h"
#include "client/net/DatagramHeader.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"

namespace qlx::testpeer {

Bytes CommandPayload(uint16_t id, const Bytes& body) {
  Bytes payload(2 + body.size());
  payload[0] = static_cast<uint8_t>(id & 0xFF);
  payload[1] = static_cast<uint8_t>(id >> 8);
  std::copy(body.begin(), body.end(), payload.begin() + 2);
  return payload;
}

Bytes BuildFrame(const Bytes& payload, uint8_t flags, const FrameOverrides& overrides,
                 const FramingParams& params) {
  auto file = MakeIntrusive<MemoryFile>();
  if (!payload.empty()) file->Write(payload.data(), static_cast<int32_t>(payload.size()));
  NetDatagram datagram(file);
  datagram.prepare_to_send(flags, params);
  if (overrides.corruptZlib) {
    // A zlib header followed by a block of the reserved type 3.
    static const uint8_t broken[] = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x11};
    datagram.payload = MakeIntrusive<MemoryFile>();
    datagram.payload->Write(broken, sizeof broken);
    datagram.length = static_cast<int32_t>(sizeof broken);
    datagram.flags |= NetDatagram::kCompressed;
    if ((datagram.flags & NetDatagram::kChecksum) != 0) {
      datagram.checksum = DatagramChecksum(*datagram.payload, params.checksumMultiplier);
    }
  }
  if (overrides.signature) datagram.signature = *overrides.signature;
  if (overrides.flags) datagram.flags = *overrides.flags;
  if (overrides.length) datagram.length = *overrides.length;
  if (overrides.checksum) datagram.checksum = *overrides.checksum;
  MemoryFile out;
  out << datagram;
  return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

std::string ToHex(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(size * 3);
  for (size_t i = 0; i < size; ++i) {
    if (i > 0) text += ' ';
    text += digits[data[i] >> 4];
    text += digits[data[i] & 0x0F];
  }
  return text;
}

}  // namespace qlx::testpeer
