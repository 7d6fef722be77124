/*
 * Takes received frames apart: the header is decoded from raw bytes, then the payload is verified,
 * inflated and unscrambled in place. That is the reverse of the order in which BuildFrame packs,
 * and the flags in the header decide which steps run.
 */
#include "tools/testpeer/FrameReader.h"

#include <zlib.h>

namespace qlx::testpeer {

namespace {

// The whole stream inflated, or nothing when it is broken, cut short or larger than the cap.
std::optional<Bytes> Inflate(const Bytes& packed, int64_t cap) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  Bytes plain;
  uint8_t chunk[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = sizeof chunk - stream.avail_out;
    // Tested before the chunk is appended, so plain never grows past the cap. Setting an error
    // ends the loop and leads to the empty result.
    if (static_cast<int64_t>(plain.size() + produced) > cap) result = Z_BUF_ERROR;
    if (result == Z_OK || result == Z_STREAM_END) plain.insert(plain.end(), chunk, chunk + produced);
    // With the input used up and nothing produced, the stream was cut short; without this exit the
    // loop could not make progress.
    if (result == Z_OK && produced == 0 && stream.avail_in == 0) result = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return plain;
}

}  // namespace

FrameHeader ReadFrameHeader(const uint8_t* data) {
  FrameHeader header;
  header.signature = data[0];
  header.flags = data[1];
  header.length =
      static_cast<int32_t>(static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                           static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24);
  header.checksum = static_cast<uint16_t>(data[6] | data[7] << 8);
  return header;
}

int32_t UnpackFrame(const FrameHeader& header, Bytes& payload, const FramingParams& params) {
  // The checksum covers the bytes as they came off the wire, so it must be compared before
  // inflating or unscrambling changes them.
  if ((header.flags & kFrameChecksum) != 0 &&
      FrameChecksum(payload, params.checksumMultiplier) != header.checksum)
    return 3;
  if ((header.flags & kFrameCompressed) != 0) {
    auto plain = Inflate(payload, params.inflateCap);
    if (!plain) return 4;
    payload = std::move(*plain);
  }
  if ((header.flags & kFrameScrambled) != 0)
    for (uint8_t& byte : payload) byte ^= params.scrambleKey;
  return 0;
}

}  // namespace qlx::testpeer
