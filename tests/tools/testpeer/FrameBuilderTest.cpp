/*
 * Checks the frames the test peer packs, first against fixed bytes and then by letting the
 * client's parser take them apart. The overrides exist to produce frames that are wrong in a
 * chosen field, so the tests pin down how each one reaches the wire.
 */
#include "tools/testpeer/FrameBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "tests/client/net/FramingTestSupport.h"

namespace {

using namespace qlx;
using qlx::test::FileOf;
using qlx::test::kRoundTripSizes;
using qlx::test::PinnedParams;
using qlx::test::RandomBytes;
using qlx::test::SizeAndFlagsName;
using testpeer::BuildFrame;
using testpeer::Bytes;
using testpeer::FrameOverrides;

// Overrides are written as given even where they contradict the payload: a length of -1 becomes FF
// FF FF FF in front of two bytes, and 0xBEEF goes out as EF BE.
TEST(FrameBuilder, FrameBuilderOverridesEachField) {
  FrameOverrides overrides;
  overrides.signature = 0x11;
  overrides.flags = 0x40;
  overrides.length = -1;
  overrides.checksum = 0xBEEF;
  const Bytes frame = BuildFrame({0x6A, 0x00}, 7, overrides);
  EXPECT_EQ(frame, (Bytes{0x11, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0x36, 0x5C}));
}

// The payload 01 is replaced by eight fixed bytes, and the requested flags 5 become 7. The
// checksum matches those bytes, so a receiver gets past it and fails only when inflating.
TEST(FrameBuilder, CorruptZlibSetsTheCompressedBitAndAValidChecksum) {
  FrameOverrides overrides;
  overrides.corruptZlib = true;
  // Sum of 78 9C FF FF FF FF 00 11 is 0x521; 0x521 * 40503 = 0x32B7817 -> 17 78.
  EXPECT_EQ(BuildFrame({0x01}, 5, overrides, PinnedParams()),
            (Bytes{0x12, 0x07, 0x08, 0x00, 0x00, 0x00, 0x17, 0x78, 0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,
                   0x11}));
}

TEST(FrameBuilder, CommandPayloadPutsTheIdFirstLittleEndian) {
  EXPECT_EQ(testpeer::CommandPayload(0x1234, {0xAA}), (Bytes{0x34, 0x12, 0xAA}));
}

// Frames the peer packs parse in the client to the payload they carry.
class FrameBuilderToClient : public testing::TestWithParam<std::tuple<size_t, uint8_t>> {};

TEST_P(FrameBuilderToClient, TheClientParsesThePayloadBack) {
  const auto [size, requested] = GetParam();
  // The last argument differs from case to case: the flags stay below 10, so size 1 with flags 7
  // gives 17.
  const Bytes payload = RandomBytes(size, static_cast<uint32_t>(size * 10 + requested));
  FramingParams params = PinnedParams();
  params.maxDatagramSize = 200000;  // random 100000 bytes grow a little when compressed
  auto wire = FileOf(BuildFrame(payload, requested, {}, params));

  DatagramQueue queue;
  int32_t count = 0;
  ASSERT_EQ(GetDatagramFromRawData(*wire, queue, count, params), 0);
  ASSERT_EQ(queue.size(), 1u);
  // Of the requested flags only bit 0 is left after parsing, so 7 becomes 1 while 2 and 4 become
  // 0.
  EXPECT_EQ(queue.front()->flags, requested & 0x01);
  EXPECT_EQ(qlx::test::BytesOf(*queue.front()->payload), payload);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameBuilderToClient,
                         testing::Combine(testing::ValuesIn(kRoundTripSizes),
                                          testing::Values<uint8_t>(0, 1, 2, 4, 7)),
                         SizeAndFlagsName);

}  // namespace
