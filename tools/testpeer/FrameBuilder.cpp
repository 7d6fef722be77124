/*
 * Packs command payloads into wire frames for the peer, with optional faults. A payload from
 * CommandPayload goes through BuildFrame, which scrambles, compresses and checksums it in that
 * order, so a reader has to undo the steps backwards. The flags on the wire record what was really
 * done to the body, not what the caller asked for.
 */
#include "tools/testpeer/FrameBuilder.h"

#include <zlib.h>

#include <algorithm>

namespace qlx::testpeer {

namespace {

void AppendLittleEndian(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One zlib stream at the default level; nothing when zlib refuses.
std::optional<Bytes> Deflate(const Bytes& plain) {
  // compressBound gives the worst case, so the buffer is large enough before the call; compress2
  // then overwrites size with the real length, to which the buffer is cut.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return std::nullopt;
  packed.resize(size);
  return packed;
}

}  // namespace

Bytes CommandPayload(uint16_t id, const Bytes& body) {
  Bytes payload(2 + body.size());
  payload[0] = static_cast<uint8_t>(id & 0xFF);
  payload[1] = static_cast<uint8_t>(id >> 8);
  std::copy(body.begin(), body.end(), payload.begin() + 2);
  return payload;
}

uint16_t FrameChecksum(const Bytes& payload, uint16_t multiplier) {
  uint16_t sum = 0;
  for (uint8_t byte : payload) sum = static_cast<uint16_t>(sum + byte);
  // Widening to 32 bits first avoids signed overflow, as two uint16 values would be multiplied as
  // int. Bytes FF FF 02 sum to 512; times 300 that is 153600, whose low 16 bits are 22528.
  return static_cast<uint16_t>(static_cast<uint32_t>(sum) * multiplier);
}

Bytes BuildFrame(const Bytes& payload, uint8_t flags, const FrameOverrides& overrides,
                 const FramingParams& params) {
  Bytes body = payload;
  uint8_t wireFlags = 0;
  if ((flags & kFrameScrambled) != 0 && !body.empty()) {
    for (uint8_t& byte : body) byte ^= params.scrambleKey;
    wireFlags |= kFrameScrambled;
  }
  // A body under 60 bytes, or one zlib refuses, stays as it is and its compressed flag stays
  // clear.
  if ((flags & kFrameCompressed) != 0 && body.size() >= kMinCompressSize) {
    if (auto packed = Deflate(body)) {
      body = std::move(*packed);
      wireFlags |= kFrameCompressed;
    }
  }
  // Done before the checksum, so the broken stream still passes that test and fails only on
  // inflating.
  if (overrides.corruptZlib) {
    // A zlib header followed by a block of the reserved type 3.
    body = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x11};
    wireFlags |= kFrameCompressed;
  }
  uint16_t checksum = 0;
  if ((flags & kFrameChecksum) != 0) {
    checksum = FrameChecksum(body, params.checksumMultiplier);
    wireFlags |= kFrameChecksum;
  }
  if ((flags & kFrameKeepAlive) != 0) wireFlags |= kFrameKeepAlive;

  Bytes frame;
  frame.reserve(kFrameHeaderSize + body.size());
  frame.push_back(overrides.signature.value_or(kFrameSignature));
  frame.push_back(overrides.flags.value_or(wireFlags));
  // An override changes only the header field; the body below is still written whole, so the
  // stated length can differ from the real one.
  AppendLittleEndian(frame,
                     static_cast<uint32_t>(overrides.length.value_or(static_cast<int32_t>(body.size()))), 4);
  AppendLittleEndian(frame, overrides.checksum.value_or(checksum), 2);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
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
