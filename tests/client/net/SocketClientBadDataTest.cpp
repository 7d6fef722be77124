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

struct BadFrame {
  const char* name;
  FrameOverrides overrides;
  bool flipPayloadByte;
  std::string line;
  int64_t inflateCap = 0;  // non-zero: the client's cap, with a payload of 5000 zero bytes
};

FrameOverrides With(void (*set)(FrameOverrides&)) {
  FrameOverrides overrides;
  set(overrides);
  return overrides;
}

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

void PrintTo(const BadFrame& row, std::ostream* out) { *out << row.name; }

class SocketClientBadData : public PeerFixture, public testing::WithParamInterface<BadFrame> {};

TEST_P(SocketClientBadData, LogsClosesAndKeepsEarlierDatagrams) {
  const BadFrame& row = GetParam();
  if (row.inflateCap != 0) Settings::Instance().SetInt(builtin::kInflateCapKey, row.inflateCap);
  auto client = Connect();
  auto connection = client->GetConnection();
  const Bytes body = row.inflateCap != 0 ? Bytes(5000, 0) : Bytes{1, 2, 3};
  Bytes bad = BuildFrame(CommandPayload(2, body), 7, row.overrides);
  if (row.flipPayloadByte) bad[9] ^= 0x40;
  Bytes bytes = BuildFrame(CommandPayload(1, {0xAB}), 7);
  bytes.insert(bytes.end(), bad.begin(), bad.end());
  ASSERT_TRUE(peer_->SendRaw(connection_, bytes));
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->GetState() != NetClient::kConnected; }));
  EXPECT_EQ(connection->GetState(), NetClient::kClosed);  // by the end of the same poll
  EXPECT_FALSE(connection->Send(Datagram({0x01, 0x00}), 7));
  EXPECT_EQ(log_->CountLines(row.line), 1u) << testing::PrintToString(log_->Texts());
  EXPECT_EQ(log_->CountLines("NetClient::SetIncomingData: incorrect data received from ip: 127.0.0.1: "
                             "connection will terminate."),
            1u);
  auto first = connection->PopDatagram();
  ASSERT_TRUE(first);
  EXPECT_EQ(BytesOf(*first->payload), (Bytes{0x01, 0x00, 0xAB}));
  EXPECT_FALSE(connection->PopDatagram());
}

INSTANTIATE_TEST_SUITE_P(Table, SocketClientBadData, testing::ValuesIn(kBadFrames),
                         [](const testing::TestParamInfo<BadFrame>& info) {
                           return std::string(info.param.name);
                         });

TEST(NetClient, SplitInputGivesTheSameDatagramsAsWhole) {
  const Bytes frames =
      Concat({qlx::testpeer::BuildFrame(CommandPayload(1, Bytes(100, 3)), 7),
              qlx::testpeer::BuildFrame({}, 0x80), qlx::testpeer::BuildFrame(CommandPayload(2, {}), 7)});
  for (size_t split = 0; split <= frames.size(); ++split) {
    NetClient client(platform::kInvalidSocket, platform::SocketAddress{}, 0);
    ASSERT_TRUE(client.SetIncomingData(frames.data(), static_cast<int32_t>(split)));
    ASSERT_TRUE(client.SetIncomingData(frames.data() + split, static_cast<int32_t>(frames.size() - split)));
    EXPECT_EQ(client.GetTrafficStats().datagramsIn, 3);
    ASSERT_TRUE(client.PopDatagram());
    ASSERT_TRUE(client.PopDatagram());
    EXPECT_FALSE(client.PopDatagram());
  }
}

}  // namespace
