/*
 * Holds the framing code to fixed bytes instead of to itself: a round trip alone would not notice
 * an error made the same way in packing and parsing. Each table frame is packed by the client,
 * packed by the test peer and parsed back. A separate compressed frame is only parsed, because
 * another zlib build may pack the same payload into different bytes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "client/net/DatagramHeader.h"
#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "tests/client/net/FramingTestSupport.h"
#include "tests/client/net/GoldenFrames.h"
#include "tools/testpeer/FrameBuilder.h"

namespace {

using namespace qlx;
using namespace qlx::test;

Bytes Pack(const Bytes& payload, uint8_t flags) {
  NetDatagram datagram(FileOf(payload));
  // Fills in the flags, length and checksum and transforms the payload in place, so it must run
  // before the datagram is streamed.
  datagram.prepare_to_send(flags, PinnedParams());
  MemoryFile out;
  out << datagram;
  return BytesOf(out);
}

class NetDatagramGolden : public testing::TestWithParam<GoldenFrame> {};

TEST_P(NetDatagramGolden, PacksToTheHandWrittenBytes) {
  EXPECT_EQ(Pack(GetParam().payload, GetParam().flags), GetParam().wire);
}

TEST_P(NetDatagramGolden, TheTestPeerPacksTheSameBytes) {
  EXPECT_EQ(testpeer::BuildFrame(GetParam().payload, GetParam().flags, {}, PinnedParams()), GetParam().wire);
}

TEST_P(NetDatagramGolden, ParsesBackToThePayload) {
  auto buffer = FileOf(GetParam().wire);
  DatagramQueue queue;
  int32_t count = 0;
  ASSERT_EQ(GetDatagramFromRawData(*buffer, queue, count, PinnedParams()), 0);
  EXPECT_EQ(count, 1);
  // A keep-alive is counted but not queued. An empty payload without that bit is still queued, as
  // EmptyWithFlags7 shows.
  if ((GetParam().flags & NetDatagram::kKeepAlive) != 0) {
    EXPECT_TRUE(queue.empty());
  } else {
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(BytesOf(*queue.front()->payload), GetParam().payload);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NetDatagramGolden, testing::ValuesIn(GoldenFrames()), GoldenFrameName);

TEST(NetDatagramGolden, StoredBlockFrameUnpacksToThePlainPayload) {
  auto buffer = FileOf(kStoredBlockFrame);
  DatagramQueue queue;
  // Starting at -1 shows that the call sets the count rather than adding to it.
  int32_t count = -1;
  ASSERT_EQ(GetDatagramFromRawData(*buffer, queue, count, PinnedParams()), 0);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(BytesOf(*queue.front()->payload), kStoredBlockPayload);
  // Unpacking clears the compression and scramble bits, 0x07 to 0x01, but length and checksum keep
  // their wire values: 16 is the compressed size, not the payload's 5.
  EXPECT_EQ(queue.front()->flags, 0x01);
  EXPECT_EQ(queue.front()->length, 16);
  EXPECT_EQ(queue.front()->checksum, 0xFADD);
  EXPECT_EQ(buffer->GetSize(), 0);
}

TEST(NetDatagramGolden, HeaderReadsFieldsInWireOrder) {
  auto file = FileOf({0x12, 0x87, 0x04, 0x03, 0x02, 0x81, 0x34, 0x12});
  DatagramHeader header;
  *file >> header;
  EXPECT_EQ(header.signature, 0x12);
  EXPECT_EQ(header.flags, 0x87);
  // The bytes 04 03 02 81 are little-endian, and the top bit makes the length negative. Reading
  // the header does not reject it.
  EXPECT_EQ(header.length, static_cast<int32_t>(0x81020304));
  EXPECT_EQ(header.checksum, 0x1234);
  EXPECT_FALSE(file->HasReadError());
}

}  // namespace
