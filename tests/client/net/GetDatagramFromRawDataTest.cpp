/*
 * Checks how the parser takes framed datagrams out of a byte buffer. Frame builds the bytes, and
 * Parse runs the parser once and returns its result, count, queue and leftover bytes together.
 * Whole frames leave the buffer in order, while an incomplete tail stays for a later call and
 * gives result 0. A bad frame ends the parse with a code from 1 to 4. One test feeds a buffer byte
 * by byte over many calls, and the last one damages valid input at random.
 */
#include "client/net/GetDatagramFromRawData.h"

#include <gtest/gtest.h>

#include <random>

#include "client/net/NetDatagram.h"
#include "tests/client/net/FramingTestSupport.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/FrameBuilder.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using qlx::testpeer::BuildFrame;
using qlx::testpeer::FrameOverrides;

Bytes Frame(const Bytes& payload, uint8_t flags = 7, const FrameOverrides& overrides = {}) {
  return BuildFrame(payload, flags, overrides, PinnedParams());
}

struct Parsed {
  int32_t result;
  int32_t count;
  DatagramQueue queue;
  Bytes rest;
};

// The count starts at -1, so a 0 seen by a test was written by the parser. The rest is read back
// from the same buffer after the call, which tells kept bytes from consumed ones.
Parsed Parse(const Bytes& bytes, const FramingParams& params = PinnedParams()) {
  auto buffer = FileOf(bytes);
  Parsed parsed{};
  parsed.count = -1;
  parsed.result = GetDatagramFromRawData(*buffer, parsed.queue, parsed.count, params);
  parsed.rest = BytesOf(*buffer);
  return parsed;
}

TEST(GetDatagramFromRawData, SevenBytesAreKept) {
  const Bytes bytes = {0x12, 0x05, 0x02, 0x00, 0x00, 0x00, 0x5E};
  const Parsed parsed = Parse(bytes);
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.count, 0);
  EXPECT_TRUE(parsed.queue.empty());
  EXPECT_EQ(parsed.rest, bytes);
}

TEST(GetDatagramFromRawData, HeaderWithoutItsWholePayloadIsKept) {
  Bytes bytes = Frame({0x6A, 0x00, 0x01, 0x02});
  bytes.pop_back();
  const Parsed parsed = Parse(bytes);
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.count, 0);
  EXPECT_EQ(parsed.rest, bytes);
}

TEST(GetDatagramFromRawData, TwoAndAHalfDatagramsQueueTwoInOrderAndKeepTheThirdHeader) {
  const Bytes first = Frame({0x01, 0x00, 0xAA});
  const Bytes second = Frame(Bytes(200, 0x02));
  const Bytes third = Frame({0x03, 0x00, 0x01, 0x02, 0x03, 0x04});
  const Bytes half(third.begin(), third.begin() + third.size() / 2);
  const Parsed parsed = Parse(Concat({first, second, half}));
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.count, 2);
  ASSERT_EQ(parsed.queue.size(), 2u);
  EXPECT_EQ(BytesOf(*parsed.queue[0]->payload), (Bytes{0x01, 0x00, 0xAA}));
  EXPECT_EQ(BytesOf(*parsed.queue[1]->payload), Bytes(200, 0x02));
  EXPECT_EQ(parsed.rest, half);
}

TEST(GetDatagramFromRawData, KeepAliveIsCountedButNotQueued) {
  const Parsed parsed = Parse(Concat({Frame({}, 0x80), Frame({0x05, 0x00})}));
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.count, 2);
  ASSERT_EQ(parsed.queue.size(), 1u);
  EXPECT_EQ(BytesOf(*parsed.queue[0]->payload), (Bytes{0x05, 0x00}));
}

TEST(GetDatagramFromRawData, LengthAtTheLimitIsAccepted) {
  // With flags 1 the payload is sent without packing, so the length field is exactly the limit of
  // 100000; 100001 is refused in the table of bad frames.
  const Parsed parsed = Parse(Frame(Bytes(100000, 0x11), 1));
  EXPECT_EQ(parsed.result, 0);
  ASSERT_EQ(parsed.queue.size(), 1u);
  EXPECT_EQ(parsed.queue[0]->length, 100000);
}

TEST(GetDatagramFromRawData, InflatedPayloadMayPassTheLengthLimit) {
  // The limit applies to the length in the header: 300000 equal bytes pack to far less than
  // 100000. The size after inflating is bounded by inflateCap instead.
  const Parsed parsed = Parse(Frame(Bytes(300000, 'z'), 7));
  EXPECT_EQ(parsed.result, 0);
  ASSERT_EQ(parsed.queue.size(), 1u);
  EXPECT_EQ(parsed.queue[0]->payload->GetSize(), 300000);
}

struct BadRow {
  const char* name;
  Bytes bad;
  int32_t result;
  std::string line;
  FramingParams params = PinnedParams();
};

FramingParams SmallCap() {
  FramingParams params = PinnedParams();
  params.inflateCap = 1000;
  return params;
}

Bytes FlippedPayloadByte() {
  Bytes bytes = Frame({0x6A, 0x00, 0x01, 0x02, 0x03});
  // Byte 9 lies in the payload, so sign and length still pass and the checksum is what fails.
  bytes[9] ^= 0x01;
  return bytes;
}

std::vector<BadRow> BadRows() {
  FrameOverrides badSign;
  badSign.signature = 0x13;
  FrameOverrides tooLong;
  tooLong.length = 100001;
  FrameOverrides negative;
  negative.length = -5;
  FrameOverrides huge;
  huge.length = 0x7FFFFFFF;
  FrameOverrides zlib;
  zlib.corruptZlib = true;
  // A bad length gives 2 although the frame holds far fewer bytes, so it must be checked before
  // the wait for a whole payload; otherwise 100001 or 0x7FFFFFFF would look like an incomplete
  // frame and give 0. The last row inflates to 5000 bytes against a cap of 1000.
  return {
      {"BadSignature", Frame({0x01, 0x00}, 7, badSign), 1, "GetDatagramFromRawData: invalid header sign!"},
      {"LengthOverTheLimit", Frame({0x01, 0x00}, 7, tooLong), 2,
       "GetDatagramFromRawData: datagram size is 100001, max=100000"},
      {"NegativeLength", Frame({0x01, 0x00}, 7, negative), 2,
       "GetDatagramFromRawData: datagram size is -5, max=100000"},
      {"LargestLength", Frame({0x01, 0x00}, 7, huge), 2,
       "GetDatagramFromRawData: datagram size is 2147483647, max=100000"},
      {"FlippedPayloadByte", FlippedPayloadByte(), 3, "GetDatagramFromRawData: invalid datagram CRC."},
      {"CorruptZlib", Frame({0x01, 0x00}, 7, zlib), 4, "GetDatagramFromRawData: cannot unpack datagram."},
      {"InflatePastTheCap", Frame(Bytes(5000, 0), 7), 4, "GetDatagramFromRawData: cannot unpack datagram.",
       SmallCap()},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadRow;
// without it a failure would print the row's raw bytes.
void PrintTo(const BadRow& row, std::ostream* out) { *out << row.name; }

class GetDatagramFromRawDataErrors : public testing::TestWithParam<BadRow> {};

TEST_P(GetDatagramFromRawDataErrors, EndTheParseWithTheirResultAndLineAndKeepEarlierDatagrams) {
  const BadRow& row = GetParam();
  auto log = AttachRecordingLog();
  const Bytes good = Frame({0x07, 0x00, 0x42});
  const Bytes bytes = Concat({good, row.bad, Frame({0x08, 0x00})});
  const Parsed parsed = Parse(bytes, row.params);
  EXPECT_EQ(parsed.result, row.result);
  EXPECT_EQ(parsed.count, 1);
  ASSERT_EQ(parsed.queue.size(), 1u);
  EXPECT_EQ(BytesOf(*parsed.queue[0]->payload), (Bytes{0x07, 0x00, 0x42}));
  // After an error the buffer still holds the good frame that was also queued, unlike after result
  // 0, where queued frames are gone from it.
  EXPECT_EQ(parsed.rest, bytes);  // not compacted
  EXPECT_EQ(log->CountLines(row.line), 1u) << testing::PrintToString(log->Texts());
}

INSTANTIATE_TEST_SUITE_P(Table, GetDatagramFromRawDataErrors, testing::ValuesIn(BadRows()),
                         [](const testing::TestParamInfo<BadRow>& info) {
                           // This becomes part of the test's name, so it must be unique and made
                           // of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(GetDatagramFromRawData, HeaderCutAtEachByteIsKeptWhole) {
  const Bytes frame = Frame({0x6A, 0x00, 0x01, 0x02, 0x03});
  // Stops short of the full size, so the part is a proper prefix; it starts with an empty buffer,
  // and later cuts fall inside the payload.
  for (size_t cut = 0; cut < frame.size(); ++cut) {
    const Bytes part(frame.begin(), frame.begin() + cut);
    const Parsed parsed = Parse(part);
    EXPECT_EQ(parsed.result, 0) << cut;
    EXPECT_TRUE(parsed.queue.empty()) << cut;
    EXPECT_EQ(parsed.rest, part) << cut;
  }
}

TEST(GetDatagramFromRawData, LargestLengthDribbledAllocatesNothingUntilComplete) {
  // A 100000-byte datagram fed one byte at a time arrives once, at its last byte.
  const Bytes frame = Frame(Bytes(100000, 0x33), 1);
  auto buffer = MakeIntrusive<MemoryFile>();
  DatagramQueue queue;
  int32_t count = 0;
  for (size_t i = 0; i < frame.size(); ++i) {
    // Each byte must go to the end, wherever the parser left the position.
    buffer->Seek(0, BaseFile::kSeekEnd);
    buffer->Write(&frame[i], 1);
    ASSERT_EQ(GetDatagramFromRawData(*buffer, queue, count, PinnedParams()), 0);
    if (i + 1 < frame.size()) {
      ASSERT_TRUE(queue.empty()) << i;
    }
  }
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(buffer->GetSize(), 0);
}

TEST(GetDatagramFromRawData, RandomBytesNeverBreakTheInvariants) {
  // The fixed seed repeats the same damage on each run, because the standard defines the output of
  // mt19937.
  std::mt19937 generator(12);
  const Bytes valid = Concat({Frame({0x01, 0x00}), Frame(Bytes(100, 7)), Frame({}, 0x80)});
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = valid;
    const int flips = static_cast<int>(generator() % 4);
    for (int i = 0; i < flips; ++i)
      bytes[generator() % bytes.size()] ^= static_cast<uint8_t>(1u << (generator() % 8));
    // The + 1 lets the new size reach the full size as well as 0; the buffer is cut or left alone,
    // not grown.
    bytes.resize(generator() % (bytes.size() + 1));
    const Parsed parsed = Parse(bytes);
    ASSERT_GE(parsed.result, 0);
    ASSERT_LE(parsed.result, 4);
    // Not equality, because a keep-alive such as the last valid frame is counted without being
    // queued.
    ASSERT_GE(parsed.count, static_cast<int32_t>(parsed.queue.size()));
    // Queued datagrams come out with bits 0x02 and 0x04 cleared, although Frame sets both by
    // default.
    for (const auto& datagram : parsed.queue) ASSERT_EQ(datagram->flags & 0x06, 0);
  }
}

}  // namespace
