/*
 * Checks each step of packing and unpacking a datagram on its own, then the whole path over many
 * sizes and flags. Packing scrambles, then compresses, then takes the checksum of the bytes that
 * will be sent; unpacking verifies the checksum first and undoes the rest in reverse. In the
 * flags, bit 0 stands for the checksum, bit 1 for compression and bit 2 for scrambling. The
 * expected values come from small helpers here, from worked numbers or from zlib, so the code
 * under test does not confirm itself.
 */
#include "client/net/NetDatagram.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "client/net/DatagramChecksum.h"
#include "client/net/DatagramHeader.h"
#include "client/net/GetDatagramFromRawData.h"
#include "tests/client/net/FramingTestSupport.h"

namespace {

using namespace qlx;
using namespace qlx::test;

// Scrambling is a XOR with the pinned key, so applying it twice gives the original bytes back.
Bytes Scrambled(Bytes bytes) {
  for (auto& byte : bytes) byte ^= 0x5C;
  return bytes;
}

uint16_t SumChecksum(const Bytes& bytes) {
  uint32_t sum = 0;
  for (uint8_t byte : bytes) sum += byte;
  // Cutting the sum to 16 bits first keeps the product within 32 bits, as 65535 × 40503 still
  // fits, and does not change the low 16 bits.
  return static_cast<uint16_t>((sum & 0xFFFF) * 40503u);
}

// Flags 7 are asked for but 5 are sent: below 60 bytes the compression bit is dropped, and the
// length is that of the plain payload.
TEST(NetDatagram, UnderSixtyBytesIsScrambledAndChecksummedButNotCompressed) {
  const Bytes payload = RandomBytes(59, 1);
  NetDatagram datagram(FileOf(payload));
  datagram.prepare_to_send(7, PinnedParams());
  MemoryFile out;
  out << datagram;
  const Bytes scrambled = Scrambled(payload);
  const uint16_t checksum = SumChecksum(scrambled);
  const Bytes header = {
      0x12, 0x05, 59, 0, 0, 0, static_cast<uint8_t>(checksum & 0xFF), static_cast<uint8_t>(checksum >> 8)};
  EXPECT_EQ(BytesOf(out), Concat({header, scrambled}));
}

TEST(NetDatagram, FromSixtyBytesScramblesBeforeCompressingAndChecksumsTheCompressedBytes) {
  // Random bytes that zlib cannot shrink, and a long run that it shrinks well.
  for (const Bytes& payload : {RandomBytes(60, 2), Bytes(5000, 'a')}) {
    NetDatagram datagram(FileOf(payload));
    datagram.prepare_to_send(7, PinnedParams());
    EXPECT_EQ(datagram.flags, 0x07);
    const Bytes sent = BytesOf(*datagram.payload);
    EXPECT_EQ(datagram.length, static_cast<int32_t>(sent.size()));
    EXPECT_EQ(datagram.checksum, SumChecksum(sent));
    // zlib itself must give back the scrambled bytes.
    Bytes inflated(payload.size() + 16);
    // uncompress takes the buffer's capacity in size and writes the real length back. The 16 spare
    // bytes let an output that is slightly too long show up in the comparison.
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &size, sent.data(), sent.size()), Z_OK);
    inflated.resize(size);
    EXPECT_EQ(inflated, Scrambled(payload));
  }
}

TEST(NetDatagram, CompressionIsKeptEvenWhenLonger) {
  const Bytes payload = RandomBytes(60, 3);
  NetDatagram datagram(FileOf(payload));
  datagram.prepare_to_send(2, PinnedParams());
  EXPECT_EQ(datagram.flags, 0x02);
  // Random bytes do not shrink and the zlib wrapper adds to them, so the result passes 60. Code
  // that sizes a buffer must allow for this growth.
  EXPECT_GT(datagram.length, 60);
}

TEST(NetDatagram, ChecksumTakesTheByteSumModulo65536) {
  // 300 bytes of 0xFF sum to 76500 = 65536 + 10964.
  auto payload = FileOf(Bytes(300, 0xFF));
  EXPECT_EQ(DatagramChecksum(*payload, 40503), static_cast<uint16_t>(10964u * 40503u));
  MemoryFile empty;
  // Without bytes the sum is 0, and so is the checksum.
  EXPECT_EQ(DatagramChecksum(empty, 40503), 0);
}

// Runs of 0xFF across word, block and 1024-byte boundaries (the sum goes a word at a time and folds its
// partial sums); the one-pass variant gives the same checksum and leaves the bytes scrambled.
TEST(NetDatagram, ChecksumOfRunsAcrossWordBoundaries) {
  // For one byte, 255 × 40503 = 10328265; taking away 157 × 65536 leaves 39113.
  const struct {
    int32_t size;
    uint16_t checksum;  // (255 × size mod 65536) × 40503, low 16 bits
  } cases[] = {{1, 39113},    {7, 11647},    {8, 50760},   {9, 24337},    {31, 32855},
               {32, 6432},    {33, 45545},   {63, 39287},  {1023, 35639}, {1024, 9216},
               {1025, 48329}, {1031, 20863}, {4099, 23131}};
  for (const auto& c : cases) {
    auto payload = FileOf(Bytes(static_cast<size_t>(c.size), 0xFF));
    EXPECT_EQ(DatagramChecksum(*payload, 40503), c.checksum) << c.size;
    EXPECT_EQ(DatagramChecksumThenScramble(*payload, 40503, 0x5C), c.checksum) << c.size;
    // The checksum covers the bytes as they were before scrambling; afterwards each is 0xFF ^ 0x5C
    // = 0xA3.
    EXPECT_EQ(BytesOf(*payload), Bytes(static_cast<size_t>(c.size), 0xA3)) << c.size;
    ScrambleBytes(*payload, 0x5C);
    EXPECT_EQ(BytesOf(*payload), Bytes(static_cast<size_t>(c.size), 0xFF)) << c.size;
  }
}

// Bytes 0, 1, 2, ... so that a byte summed twice, skipped or scrambled in the wrong place shows: the
// one-pass checksum and the in-place scramble over a head shorter than a block and whole blocks.
TEST(NetDatagram, OnePassChecksumAndScrambleOfARamp) {
  // For 33 bytes the sum is 528, and 528 × 40503 = 21385584, whose low 16 bits are 20848. The last
  // byte is 0x20, scrambled to 0x7C; for 100 bytes it is 0x63, scrambled to 0x3F.
  const struct {
    int32_t size;
    uint16_t checksum;  // (0 + 1 + ... + size - 1) × 40503, low 16 bits
    uint8_t lastScrambled;
  } cases[] = {{33, 20848, 0x7C}, {100, 15226, 0x3F}};
  for (const auto& c : cases) {
    Bytes ramp(static_cast<size_t>(c.size));
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
    auto payload = FileOf(ramp);
    EXPECT_EQ(DatagramChecksumThenScramble(*payload, 40503, 0x5C), c.checksum) << c.size;
    const Bytes scrambled = BytesOf(*payload);
    EXPECT_EQ(scrambled[0], 0x5C) << c.size;
    EXPECT_EQ(scrambled[32], 0x7C) << c.size;
    EXPECT_EQ(scrambled.back(), c.lastScrambled) << c.size;
    ScrambleBytes(*payload, 0x5C);
    EXPECT_EQ(BytesOf(*payload), ramp) << c.size;
    Bytes copy(ramp.size());
    // Takes the sum while copying; with 0 as the last argument the copy equals the source.
    EXPECT_EQ(CopyWithChecksum(ramp.data(), copy.data(), ramp.size(), 40503, 0), c.checksum) << c.size;
    EXPECT_EQ(copy, ramp) << c.size;
  }
}

TEST(NetDatagram, ChecksumMismatchLeavesAScrambledPayloadAsReceived) {
  NetDatagram datagram(FileOf({1, 2, 3, 4, 5, 6, 7, 8, 9}));
  datagram.flags = 0x05;
  datagram.checksum = 0x1234;  // the right one is 45 × 40503 mod 65536 = 53163
  // The checksum is tested before anything is changed, so after result 3 the payload and flags are
  // still those received. That is why the same datagram can be unpacked again below with the right
  // checksum.
  EXPECT_EQ(datagram.Unpack(PinnedParams()), 3);
  EXPECT_EQ(BytesOf(*datagram.payload), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(datagram.flags, 0x05);
  datagram.checksum = 53163;
  EXPECT_EQ(datagram.Unpack(PinnedParams()), 0);
  // Now the scramble is undone, 1 ^ 0x5C = 0x5D for the first byte, and bit 2 is cleared from the
  // flags.
  EXPECT_EQ(BytesOf(*datagram.payload), (Bytes{0x5D, 0x5E, 0x5F, 0x58, 0x59, 0x5A, 0x5B, 0x54, 0x55}));
  EXPECT_EQ(datagram.flags, 0x01);
}

TEST(NetDatagram, SwappingTwoPayloadBytesPassesTheChecksum) {
  // A known weakness of a byte-sum checksum: the order of the bytes does not count.
  NetDatagram datagram(FileOf({0x6A, 0x00, 0x01, 0x02}));
  datagram.prepare_to_send(1, PinnedParams());
  // With only bit 0 asked for, the payload is still plain here, and the sum stays 0x6D whichever
  // way round the two bytes stand.
  std::swap(datagram.payload->GetData()[2], datagram.payload->GetData()[3]);
  EXPECT_EQ(datagram.Unpack(PinnedParams()), 0);
  EXPECT_EQ(BytesOf(*datagram.payload), (Bytes{0x6A, 0x00, 0x02, 0x01}));
}

class NetDatagramRoundTrip : public testing::TestWithParam<std::tuple<size_t, uint8_t>> {};

TEST_P(NetDatagramRoundTrip, PackThenParseGivesThePayloadBack) {
  const auto [size, requested] = GetParam();
  // The seed is built from size and flags, so each case has its own bytes and repeats them on
  // every run: size 60 with flags 7 gives 607.
  const Bytes payload = RandomBytes(size, static_cast<uint32_t>(size * 10 + requested));
  NetDatagram datagram(FileOf(payload));
  FramingParams params = PinnedParams();
  params.maxDatagramSize = 200000;  // random 100000 bytes grow a little when compressed
  datagram.prepare_to_send(requested, params);

  // The flags that packing should really set: for a request of 7, size 0 gives 1, size 59 gives 5
  // and size 60 gives 7.
  uint8_t packed = requested & 0x01;
  if ((requested & 0x04) != 0 && size > 0) packed |= 0x04;
  if ((requested & 0x02) != 0 && size >= 60) packed |= 0x02;
  EXPECT_EQ(datagram.flags, packed);

  MemoryFile wire;
  wire << datagram;
  DatagramQueue queue;
  int32_t count = 0;
  // The parser gets the same params, so the raised size limit holds on both sides.
  ASSERT_EQ(GetDatagramFromRawData(wire, queue, count, params), 0);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.front()->flags, packed & 0x81);  // bits 1 and 2 cleared, 0 and 7 kept
  EXPECT_EQ(BytesOf(*queue.front()->payload), payload);
}

// Runs each size with no flags, with each bit alone and with all three together.
INSTANTIATE_TEST_SUITE_P(Table, NetDatagramRoundTrip,
                         testing::Combine(testing::ValuesIn(kRoundTripSizes),
                                          testing::Values<uint8_t>(0, 1, 2, 4, 7)),
                         SizeAndFlagsName);

}  // namespace
