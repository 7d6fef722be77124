// Vectors written by hand from the wire format, with scramble key 0x5C and checksum multiplier 40503.
#include <gtest/gtest.h>
#include <zlib.h>

#include "client/net/DatagramHeader.h"
#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "tests/client/net/FramingTestSupport.h"

namespace {

using namespace qlx;
using namespace qlx::test;

Bytes Pack(const Bytes& payload, uint8_t flags) {
  NetDatagram datagram(FileOf(payload));
  datagram.prepare_to_send(flags, PinnedParams());
  MemoryFile out;
  out << datagram;
  return BytesOf(out);
}

struct PackVector {
  const char* name;
  Bytes payload;
  uint8_t flags;
  Bytes wire;
};

class NetDatagramGolden : public testing::TestWithParam<PackVector> {};

TEST_P(NetDatagramGolden, PacksToTheHandWrittenBytes) {
  EXPECT_EQ(Pack(GetParam().payload, GetParam().flags), GetParam().wire);
}

// 6A ^ 5C = 36, 00 ^ 5C = 5C; sum 0x92 * 40503 = 0x5A3B5E -> 5E 3B; flags 1 | 4.
INSTANTIATE_TEST_SUITE_P(
    Table, NetDatagramGolden,
    testing::Values(
        PackVector{
            "Command106", {0x6A, 0x00}, 7, {0x12, 0x05, 0x02, 0x00, 0x00, 0x00, 0x5E, 0x3B, 0x36, 0x5C}},
        PackVector{"KeepAlive", {}, 0x80, {0x12, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        PackVector{"EmptyWithFlags7", {}, 7, {0x12, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        PackVector{
            "PlainNoFlags", {0x01, 0x02}, 0, {0x12, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02}},
        // Checksum only: sum 3 * 40503 = 121509 = 0x1DAA5 -> A5 DA.
        PackVector{
            "ChecksumOnly", {0x01, 0x02}, 1, {0x12, 0x01, 0x02, 0x00, 0x00, 0x00, 0xA5, 0xDA, 0x01, 0x02}}),
    [](const testing::TestParamInfo<PackVector>& info) { return std::string(info.param.name); });

// Payload 6A 00 01 02 03 scrambled to 36 5C 5D 5E 5F, wrapped in a zlib stream with one stored block:
// header 78 01, block 01 (final, stored), LEN 05 00, NLEN FA FF, the bytes, Adler-32 04 B5 01 AD.
// Byte sum of the 16 bytes is 1419; 1419 * 40503 = 0x36CFADD -> DD FA.
const Bytes kStoredBlockFrame = {0x12, 0x07, 0x10, 0x00, 0x00, 0x00, 0xDD, 0xFA,  // header
                                 0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF,        // zlib + stored block
                                 0x36, 0x5C, 0x5D, 0x5E, 0x5F,                    // scrambled bytes
                                 0x04, 0xB5, 0x01, 0xAD};                         // Adler-32

TEST(NetDatagramGolden, StoredBlockFrameUnpacksToThePlainPayload) {
  auto buffer = FileOf(kStoredBlockFrame);
  DatagramQueue queue;
  int32_t count = -1;
  ASSERT_EQ(GetDatagramFromRawData(*buffer, queue, count, PinnedParams()), 0);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(BytesOf(*queue.front()->payload), (Bytes{0x6A, 0x00, 0x01, 0x02, 0x03}));
  EXPECT_EQ(queue.front()->flags, 0x01);
  EXPECT_EQ(queue.front()->length, 16);
  EXPECT_EQ(queue.front()->checksum, 0xFADD);
  EXPECT_EQ(buffer->GetSize(), 0);
}

TEST(NetDatagramGolden, HandWrittenPackVectorsParseBack) {
  auto buffer = FileOf({0x12, 0x05, 0x02, 0x00, 0x00, 0x00, 0x5E, 0x3B, 0x36, 0x5C});
  DatagramQueue queue;
  int32_t count = 0;
  ASSERT_EQ(GetDatagramFromRawData(*buffer, queue, count, PinnedParams()), 0);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(BytesOf(*queue.front()->payload), (Bytes{0x6A, 0x00}));
}

TEST(NetDatagramGolden, HeaderReadsFieldsInWireOrder) {
  auto file = FileOf({0x12, 0x87, 0x04, 0x03, 0x02, 0x81, 0x34, 0x12});
  DatagramHeader header;
  *file >> header;
  EXPECT_EQ(header.signature, 0x12);
  EXPECT_EQ(header.flags, 0x87);
  EXPECT_EQ(header.length, static_cast<int32_t>(0x81020304));
  EXPECT_EQ(header.checksum, 0x1234);
  EXPECT_FALSE(file->HasReadError());
}

}  // namespace
