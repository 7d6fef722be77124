/*
 * Feeds broken, split and highly compressed frames to the client's receiving side. Frames come
 * from BuildFrame and reach the connection through a real socket and polls, or straight through
 * SetIncomingData where no socket is needed. A bad frame or an overfull queue closes the
 * connection, yet datagrams accepted before that can still be popped. The burst tests depend on
 * limits put into Settings before the client connects.
 */
#include <gtest/gtest.h>

#include "engine/core/system/Settings.h"
#include "tests/client/net/PeerFixture.h"
#include "tools/testpeer/FrameBuilder.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using testpeer::BuildFrame;
using testpeer::CommandPayload;
using testpeer::FrameOverrides;

// One row of the table: how the frame is damaged and the exact log line the client must give for
// it.
struct BadFrame {
  const char* name;
  FrameOverrides overrides;
  bool flipPayloadByte;
  std::string line;
  int64_t inflateCap = 0;  // non-zero: the client's cap, with a payload of 5000 zero bytes
};

// Lets a table row change one field of the overrides inside an initializer and leave the others at
// their defaults. The lambdas capture nothing, so they convert to the plain function pointer.
FrameOverrides With(void (*set)(FrameOverrides&)) {
  FrameOverrides overrides;
  set(overrides);
  return overrides;
}

// The length is checked at one over the limit (100001 against 100000), below zero and at the
// largest 32-bit value. A changed checksum field and a changed payload byte end in the same CRC
// line, as do corrupt and oversized compressed data in the same unpack line.
const BadFrame kBadFrames[] = {
    {"Signature", With([](FrameOverrides& o) { o.signature = 0x21; }), false,
     "GetDatagramFromRawData: invalid header sign!"},
    {"LengthOverTheLimit", With([](FrameOverrides& o) { o.length = 100001; }), false,
     "GetDatagramFromRawData: datagram size is 100001, max=100000"},
    {"NegativeLength", With([](FrameOverrides& o) { o.length = -5; }), false,
     "GetDatagramFromRawData: datagram size is -5, max=100000"},
    {"LargestLength", With([](FrameOverrides& o) { o.length = 0x7FFFFFFF; }), false,
     "GetDatagramFromRawData: datagram size is 2147483647, max=100000"},
    {"ChecksumField", With([](FrameOverrides& o) { o.checksum = 0x1234; }), false,
     "GetDatagramFromRawData: invalid datagram CRC."},
    {"FlippedPayloadByte", {}, true, "GetDatagramFromRawData: invalid datagram CRC."},
    {"CorruptZlib", With([](FrameOverrides& o) { o.corruptZlib = true; }), false,
     "GetDatagramFromRawData: cannot unpack datagram."},
    {"InflatePastTheCap", {}, false, "GetDatagramFromRawData: cannot unpack datagram.", 1000},
};

// GoogleTest calls this to print a failing row, which then shows its name and not its raw bytes.
void PrintTo(const BadFrame& row, std::ostream* out) { *out << row.name; }

class SocketClientBadData : public PeerFixture, public testing::WithParamInterface<BadFrame> {};

TEST_P(SocketClientBadData, LogsClosesAndKeepsEarlierDatagrams) {
  const BadFrame& row = GetParam();
  if (row.inflateCap != 0) Settings::Instance().SetInt(builtin::kInflateCapKey, row.inflateCap);
  auto client = Connect();
  auto connection = client->GetConnection();
  // With the two id bytes the large body unpacks to 5002 bytes, well past that row's cap of 1000.
  const Bytes body = row.inflateCap != 0 ? Bytes(5000, 0) : Bytes{1, 2, 3};
  Bytes bad = BuildFrame(CommandPayload(2, body), 7, row.overrides);
  // The header takes bytes 0 to 7, so index 9 is the second payload byte. The checksum was
  // computed before this flip and no longer matches.
  if (row.flipPayloadByte) bad[9] ^= 0x40;
  Bytes bytes = BuildFrame(CommandPayload(1, {0xAB}), 7);
  // The good and the bad frame go out in one send, so the good one has to survive even when both
  // are read together.
  bytes.insert(bytes.end(), bad.begin(), bad.end());
  ASSERT_TRUE(peer_->SendRaw(connection_, bytes));
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->GetState() != NetClient::kConnected; }));
  EXPECT_EQ(connection->GetState(), NetClient::kClosed);  // by the end of the same poll
  EXPECT_FALSE(connection->Send(Datagram({0x01, 0x00}), 7));
  EXPECT_EQ(log_->CountLines(row.line), 1u) << testing::PrintToString(log_->Texts());
  EXPECT_EQ(log_->CountLines("NetClient::SetIncomingData: incorrect data received from ip: 127.0.0.1: "
                             "connection will terminate."),
            1u);
  // Closing leaves the queue in place: the first datagram is still there, and the bad one never
  // entered it.
  auto first = connection->PopDatagram();
  ASSERT_TRUE(first);
  EXPECT_EQ(BytesOf(*first->payload), (Bytes{0x01, 0x00, 0xAB}));
  EXPECT_FALSE(connection->PopDatagram());
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SocketClientBadData, testing::ValuesIn(kBadFrames),
                         [](const testing::TestParamInfo<BadFrame>& info) {
                           return std::string(info.param.name);
                         });

TEST(NetClient, SplitInputGivesTheSameDatagramsAsWhole) {
  const Bytes frames =
      Concat({qlx::testpeer::BuildFrame(CommandPayload(1, Bytes(100, 3)), 7),
              qlx::testpeer::BuildFrame({}, 0x80), qlx::testpeer::BuildFrame(CommandPayload(2, {}), 7)});
  // Each cut is tried, including 0 and the full size, where one of the two calls passes no bytes
  // and must still succeed.
  for (size_t split = 0; split <= frames.size(); ++split) {
    NetClient client(platform::kInvalidSocket, platform::SocketAddress{}, 0);
    ASSERT_TRUE(client.SetIncomingData(frames.data(), static_cast<int32_t>(split)));
    ASSERT_TRUE(client.SetIncomingData(frames.data() + split, static_cast<int32_t>(frames.size() - split)));
    // The middle frame, with flags 0x80 and no payload, is counted as received but is not queued,
    // so three datagrams in give only two to pop.
    EXPECT_EQ(client.GetTrafficStats().datagramsIn, 3);
    ASSERT_TRUE(client.PopDatagram());
    ASSERT_TRUE(client.PopDatagram());
    EXPECT_FALSE(client.PopDatagram());
  }
}

// Small limits, so that a burst of highly compressed frames meets them at once: each frame unpacks to a
// little under 1 MiB, a poll may unpack 2 MiB and the connection may hold 5.5 MiB.
class NetClientBurst : public PeerFixture {
 protected:
  static constexpr int64_t kBudget = 2 << 20;
  static constexpr int32_t kFrames = 12;

  void SetUp() override {
    PeerFixture::SetUp();
    Settings::Instance().SetInt(builtin::kInflateCapKey, 1 << 20);
    Settings::Instance().SetInt(builtin::kPollInflateBudgetKey, kBudget);
    // This is 5767168 bytes, the number the log line in the queue cap test must show.
    Settings::Instance().SetInt(builtin::kIncomingQueueCapKey, (11 << 20) / 2);
  }

  // Sends the burst, then polls (popping every datagram after each poll when asked) until the connection
  // closes or every frame arrived; answers the command ids in the order they were taken.
  std::vector<uint16_t> RunBurst(SocketClient& client, bool popping) {
    auto connection = client.GetConnection();
    Bytes burst;
    for (uint16_t id = 1; id <= kFrames; ++id) {
      // With its id the payload is 1048478 bytes, just under the 1048576 allowed for one frame.
      const Bytes frame = BuildFrame(CommandPayload(id, Bytes((1 << 20) - 100, 0)), 7);
      burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // Nearly 12 MiB of zeros must shrink to under 64 KiB on the wire, or the burst would not
    // strain the unpacking limits.
    EXPECT_LT(burst.size(), 64u * 1024);
    EXPECT_TRUE(peer_->SendRaw(connection_, burst));
    std::vector<uint16_t> ids;
    const auto take = [&] {
      while (auto datagram = connection->PopDatagram()) {
        // The command id is in the first two payload bytes, low byte first.
        ids.push_back(
            static_cast<uint16_t>(datagram->payload->GetData()[0] | datagram->payload->GetData()[1] << 8));
      }
    };
    platform::SocketSet read, write;
    // The poll count bounds the loop, so a client that stops making progress ends in a failed
    // check and not in a hang.
    for (int poll = 0; poll < 2000 && connection->GetState() == NetClient::kConnected && ids.size() < kFrames;
         ++poll) {
      const int64_t before = connection->GetPendingStats().queuedBytes;
      client.Poll(read, write, 5);
      // A queued frame counts 1048486 bytes with its header, so two add 2096972, within the budget
      // of 2097152, and a third would break it. The measure is taken before popping, which would
      // lower the figure.
      EXPECT_LE(connection->GetPendingStats().queuedBytes - before, kBudget);
      if (popping) take();
    }
    // Collects what is still queued when the loop ends, which is all of it when popping was off.
    take();
    return ids;
  }
};

TEST_F(NetClientBurst, AConsumerGetsEveryDatagramInOrderOverSeveralPolls) {
  auto client = Connect();
  const std::vector<uint16_t> ids = RunBurst(*client, true);
  EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(client->GetConnection()->GetState(), NetClient::kConnected);
  EXPECT_EQ(client->GetConnection()->GetTrafficStats().datagramsIn, 12);
}

TEST_F(NetClientBurst, NobodyTakingClosesAtTheQueueCapWithOneLine) {
  auto client = Connect();
  auto connection = client->GetConnection();
  const std::vector<uint16_t> ids = RunBurst(*client, false);
  EXPECT_EQ(connection->GetState(), NetClient::kClosed);
  // Five frames hold 5242430 bytes and six hold 6290916, so the sixth is the one that crosses the
  // cap of 5767168. It is still delivered, and the connection closes after it.
  EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(
      log_->CountLines("NetClient::SetIncomingData: more than 5767168 bytes received and not taken from ip: "
                       "127.0.0.1: connection will terminate."),
      1u)
      << testing::PrintToString(log_->Texts());
  // Reaching the cap is reported by its own line and must not also be reported as incorrect data.
  EXPECT_EQ(log_->CountLines("NetClient::SetIncomingData: incorrect data received from ip: 127.0.0.1: "
                             "connection will terminate."),
            0u);
  EXPECT_FALSE(connection->Send(Datagram({0x01, 0x00}), 7));
}

// Sending streams start small again after a burst, and the unsent tail of a flush counts as outgoing.
TEST(NetClientStreams, CapacityFallsBackAfterABurstAndTheUnsentTailIsPending) {
  NetClient client(platform::kInvalidSocket, platform::SocketAddress{}, 0);
  ASSERT_TRUE(client.Send(Datagram(Bytes(4 << 20, 1)), 0));
  auto burst = client.TakeOutgoing();
  ASSERT_TRUE(burst);
  // The 4 MiB payload plus the 8 header bytes.
  EXPECT_GE(burst->GetCapacity(), (4 << 20) + 8);
  ASSERT_TRUE(client.Send(Datagram(Bytes(92, 2)), 0));  // 100 bytes on the wire
  auto next = client.TakeOutgoing();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->GetSize(), 100);
  EXPECT_LT(next->GetCapacity(), 65536);  // a fresh stream's, not the burst's

  // 30 of the 100 bytes count as sent, so 70 stay pending, and the next datagram adds its 10 to
  // them.
  client.KeepUnsentTail(next, 30);
  EXPECT_EQ(client.GetPendingStats().outgoingBytes, 70);
  ASSERT_TRUE(client.Send(Datagram({0x01, 0x00}), 0));  // 10 bytes on the wire
  EXPECT_EQ(client.GetPendingStats().outgoingBytes, 80);
}

}  // namespace
