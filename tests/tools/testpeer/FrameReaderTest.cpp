/*
 * Checks the unpacking side of the test peer with hand-written frames, damaged frames and frames
 * packed by the client's own NetDatagram. Most tests go through Decode, which splits a frame into
 * header and payload and keeps the unpack result, so success (0) and the two failures (3 and 4)
 * are compared in the same way.
 */
#include "tools/testpeer/FrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "client/net/DatagramHeader.h"
#include "client/net/NetDatagram.h"
#include "tests/client/net/FramingTestSupport.h"
#include "tests/client/net/GoldenFrames.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using testpeer::FrameHeader;
using testpeer::ReadFrameHeader;
using testpeer::UnpackFrame;

// The payload of a whole frame after the peer's unpacking, or the unpack result when it fails.
struct Decoded {
  // Starts at -1, which is none of the results expected here.
  int32_t result = -1;
  FrameHeader header;
  Bytes payload;
};

// The frame must hold at least the eight header bytes, since they are read and skipped without a
// check. UnpackFrame works in place: payload goes in as packed bytes and comes out plain.
Decoded Decode(const Bytes& frame, const FramingParams& params = PinnedParams()) {
  Decoded decoded;
  decoded.header = ReadFrameHeader(frame.data());
  decoded.payload.assign(frame.begin() + 8, frame.end());
  decoded.result = UnpackFrame(decoded.header, decoded.payload, params);
  return decoded;
}

TEST(FrameReader, HeaderReadsFieldsInWireOrder) {
  const FrameHeader header = ReadFrameHeader(Bytes{0x12, 0x87, 0x04, 0x03, 0x02, 0x81, 0x34, 0x12}.data());
  EXPECT_EQ(header.signature, 0x12);
  EXPECT_EQ(header.flags, 0x87);
  // The top bit is set on purpose: the four bytes give a negative length, which shows that the
  // field is signed.
  EXPECT_EQ(header.length, static_cast<int32_t>(0x81020304));
  EXPECT_EQ(header.checksum, 0x1234);
}

class FrameReaderGolden : public testing::TestWithParam<GoldenFrame> {};

TEST_P(FrameReaderGolden, UnpacksTheHandWrittenFrame) {
  const Decoded decoded = Decode(GetParam().wire);
  EXPECT_EQ(decoded.result, 0);
  EXPECT_EQ(decoded.header.signature, 0x12);
  // The length counts the bytes after the header as they travel, not the unpacked payload.
  EXPECT_EQ(decoded.header.length, static_cast<int32_t>(GetParam().wire.size() - 8));
  EXPECT_EQ(decoded.payload, GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameReaderGolden, testing::ValuesIn(GoldenFrames()), GoldenFrameName);

TEST(FrameReaderGolden, StoredBlockFrameUnpacksToThePlainPayload) {
  const Decoded decoded = Decode(kStoredBlockFrame);
  EXPECT_EQ(decoded.result, 0);
  EXPECT_EQ(decoded.header.flags, 0x07);
  // 2 bytes of zlib header, 5 of block header, 5 of data and 4 of Adler-32 make 16.
  EXPECT_EQ(decoded.header.length, 16);
  EXPECT_EQ(decoded.header.checksum, 0xFADD);
  EXPECT_EQ(decoded.payload, kStoredBlockPayload);
}

TEST(FrameReader, FaultsGiveTheirResults) {
  Bytes badChecksum = kStoredBlockFrame;
  // Byte 6 is the low byte of the checksum, so 0xFADD becomes 0xFADC while the payload stays
  // intact.
  badChecksum[6] ^= 0x01;
  EXPECT_EQ(Decode(badChecksum).result, 3);

  // Checksum bit clear, a zlib header followed by a block of the reserved type 3.
  EXPECT_EQ(
      Decode({0x12, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x11})
          .result,
      4);
  // The stored block cut before its Adler-32 never reaches the stream end.
  Bytes cut(kStoredBlockFrame.begin(), kStoredBlockFrame.end() - 4);
  // Clears the checksum bit, 7 to 6. With it set, the shortened payload would already fail with 3
  // and never reach the inflate step.
  cut[1] = 0x06;
  EXPECT_EQ(Decode(cut).result, 4);

  FramingParams capped = PinnedParams();
  capped.inflateCap = 4;  // the stored block inflates to 5 bytes
  EXPECT_EQ(Decode(kStoredBlockFrame, capped).result, 4);
}

// Frames the client packs decode in the peer to the payload they carry.
class FrameReaderFromClient : public testing::TestWithParam<std::tuple<size_t, uint8_t>> {};

TEST_P(FrameReaderFromClient, ThePeerUnpacksThePayload) {
  const auto [size, requested] = GetParam();
  const Bytes payload = RandomBytes(size, static_cast<uint32_t>(size * 10 + requested));
  NetDatagram datagram(FileOf(payload));
  datagram.prepare_to_send(requested, PinnedParams());
  MemoryFile wire;
  wire << datagram;

  const Decoded decoded = Decode(BytesOf(wire));
  EXPECT_EQ(decoded.result, 0);
  // Compared with the flags the datagram holds after prepare_to_send, not with the requested ones,
  // as packing may settle on others.
  EXPECT_EQ(decoded.header.flags, datagram.flags);
  EXPECT_EQ(decoded.payload, payload);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameReaderFromClient,
                         testing::Combine(testing::ValuesIn(kRoundTripSizes),
                                          testing::Values<uint8_t>(0, 1, 2, 4, 7, 0x87)),
                         SizeAndFlagsName);

}  // namespace
