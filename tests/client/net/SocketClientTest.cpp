/*
 * Tests the socket client against a peer on the loopback address: connecting, closing, traffic,
 * counters, timing and error reports. A client is driven in one of three ways: by direct polls
 * from the test, by its task in the scheduler, or by a thread of its own. Datagrams go in through
 * the connection's Send and come out through PopDatagram, while the peer's journal shows what went
 * over the wire. The timing tests run on a fake clock, so limits are checked to the millisecond
 * without waiting.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "client/net/ClientTask.h"
#include "engine/core/system/Settings.h"
#include "engine/core/tasks/Core.h"
#include "tests/client/net/PeerFixture.h"
#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/FakeClock.h"
#include "tools/testpeer/FrameBuilder.h"

namespace {

using namespace qlx;
using namespace qlx::test;

// The exact line a successful connect logs, which the failed connects must not produce.
std::string Established(uint16_t port) {
  return "* Connection established: 127.0.0.1:" + std::to_string(port);
}

class SocketClientConnect : public PeerFixture {};

TEST_F(SocketClientConnect, EstablishesSchedulesAndClosesManually) {
  auto client = Connect();
  EXPECT_TRUE(log_->HasLine(Established(port_)));
  ASSERT_TRUE(client->GetTask());
  EXPECT_EQ(client->GetTask()->GetName(), "SocketClient. Port: " + std::to_string(port_));
  EXPECT_EQ(client->GetTask()->GetInterval(), 10u);
  EXPECT_EQ(client->GetConnection()->GetPort(), port_);
  EXPECT_EQ(client->GetConnection()->GetIpString(), "127.0.0.1");

  // Close flushes what is pending without any poll.
  ASSERT_TRUE(client->GetConnection()->Send(Datagram({0x6A, 0x00}), 7));
  // A reference of the test's own keeps the task object readable after Close, to see that it is no
  // longer alive.
  IntrusivePtr<Task> task = client->GetTask();
  client->Close();
  EXPECT_TRUE(client->IsClosed());
  EXPECT_FALSE(task->IsAlive());
  EXPECT_TRUE(peer_->WaitFor(106, kPumpLimitMs));
  const auto texts = log_->Texts();
  ASSERT_GE(texts.size(), 2u);
  // The connection is destroyed before Close logs its own line, so the test keeps no pointer to
  // it, which would delay this one. The 10 bytes sent show as 0K, and the datagram as x1.
  EXPECT_EQ(texts[texts.size() - 2], "NetClient::~NetClient: ID: 0 in: 0K (x0), out: 0K (x1)");
  EXPECT_EQ(texts.back(), "* Socket closed manually.");
}

TEST_F(SocketClientConnect, TheSchedulerPumpsTheConnection) {
  peer_->SetDefaultHandler("game",
                           [](testpeer::PeerExchange& exchange) { exchange.Reply(exchange.Id(), {}); });
  auto client = Connect();
  ASSERT_TRUE(client->GetConnection()->Send(Datagram({0x30, 0x00}), 7));
  TaskManager& tasks = Core::Instance().GetTaskManager();
  // The loop below runs only the scheduler and never polls the client, so a reply can arrive only
  // through the client's task. The deadline is in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
  while (!client->GetConnection()->HasIncoming() && std::chrono::steady_clock::now() < deadline) tasks.Run();
  EXPECT_TRUE(client->GetConnection()->HasIncoming());
}

TEST(SocketClientFailedConnect, ClosedPortGivesOneErrorLineAndNoConnection) {
  auto log = AttachRecordingLog();
  const test::ClosedLoopbackPort closed;
  const uint16_t port = closed.Port();
  SocketClient client("127.0.0.1", port, false);
  EXPECT_TRUE(client.IsClosed());
  EXPECT_FALSE(client.GetConnection());
  // The error code stays readable on the client although no connection object exists.
  EXPECT_EQ(client.GetLastError(), ECONNREFUSED);
  ASSERT_EQ(log->lines.size(), 1u) << testing::PrintToString(log->Texts());
  EXPECT_EQ(log->lines[0].level, 2);
  // The text starts with the colon because there is no connection whose id and address could stand
  // before it.
  EXPECT_EQ(log->lines[0].text, ": winsock error #" + std::to_string(ECONNREFUSED));
  client.Close();
  // Closing a client that never connected adds no line.
  EXPECT_EQ(log->lines.size(), 1u);
}

TEST(SocketClientFailedConnect, FullBacklogFailsWithinTheConnectWait) {
  auto log = AttachRecordingLog();
  // Set before the client is built, because the constructor itself connects and waits.
  Settings::Instance().SetInt(builtin::kConnectTimeoutKey, 300);
  uint16_t port = 0;
  const platform::SocketHandle listener = platform::ListenLoopback(0, 0, port);
  ASSERT_NE(listener, platform::kInvalidSocket);
  platform::SocketAddress address;
  ASSERT_TRUE(platform::ResolveIpv4("127.0.0.1", port, address));
  // Fill the accept queue: nobody accepts, so later handshakes are never answered.
  std::vector<platform::SocketHandle> fillers;
  // Four attempts are made and their results ignored, since some may connect and others time out.
  // What counts is that the queue is full afterwards.
  for (int i = 0; i < 4; ++i) {
    fillers.push_back(platform::CreateTcpSocket());
    platform::ConnectWithTimeout(fillers.back(), address, 50);
  }
  const auto start = std::chrono::steady_clock::now();
  SocketClient client("127.0.0.1", port, false);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(client.IsClosed());
  // The lower bound sits a little under the 300 ms wait to allow for timer rounding, and shows
  // that the connect did wait. The upper bound leaves room for a slow machine.
  EXPECT_GE(elapsed, std::chrono::milliseconds(250));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  EXPECT_TRUE(log->HasLine(": winsock error #" + std::to_string(ETIMEDOUT)));
  EXPECT_FALSE(log->HasLine(Established(port)));
  // These are plain handles with no owner, so the test closes them itself.
  for (auto socket : fillers) platform::CloseSocket(socket);
  platform::CloseSocket(listener);
}

class SocketClientTraffic : public PeerFixture {};

TEST_F(SocketClientTraffic, Flags7RoundTripIsCompressedFromSixtyBytes) {
  peer_->SetDefaultHandler(
      "game", [](testpeer::PeerExchange& exchange) { exchange.Reply(exchange.Id(), exchange.Body()); });
  auto client = Connect();
  auto connection = client->GetConnection();
  const Bytes small = {0x10, 0x00, 0x01, 0x02};
  Bytes large = {0x11, 0x00};
  // Two id bytes and 198 equal bytes, which is well over sixty and compresses easily.
  large.resize(200, 0x55);
  ASSERT_TRUE(connection->Send(Datagram(small), 7));
  ASSERT_TRUE(connection->Send(Datagram(large), 7));
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->GetPendingStats().queuedDatagrams == 2; }));
  const auto journal = peer_->Journal();
  ASSERT_EQ(journal.size(), 2u);
  // Both datagrams are sent with flags 7, but bit 0x02 is cleared for the 4-byte payload and stays
  // set for the 200-byte one. It marks the frames that are compressed.
  EXPECT_EQ(journal[0].wireFlags, 0x05);
  EXPECT_EQ(journal[0].IdText(), "16");
  // The journal keeps the id apart from the body, so 10 00 is missing here.
  EXPECT_EQ(journal[0].bodyHex, "01 02");
  EXPECT_EQ(journal[1].wireFlags, 0x07);
  EXPECT_EQ(journal[1].IdText(), "17");
  // The echoed payloads come back in the order sent and already unpacked.
  EXPECT_EQ(BytesOf(*connection->PopDatagram()->payload), small);
  EXPECT_EQ(BytesOf(*connection->PopDatagram()->payload), large);
  EXPECT_EQ(connection->PopDatagram(), nullptr);
}

TEST_F(SocketClientTraffic, DatagramDribbledOneByteAtATimeArrivesOnce) {
  auto client = Connect();
  auto connection = client->GetConnection();
  const Bytes frame = testpeer::BuildFrame(testpeer::CommandPayload(300, {1, 2, 3}), 7);
  // The frame has 13 bytes: 8 of header, 2 of id and 3 of body. Each byte is awaited before the
  // next is sent, so the client has to parse an incomplete frame twelve times and may report a
  // datagram only at the thirteenth.
  for (size_t i = 0; i < frame.size(); ++i) {
    ASSERT_TRUE(peer_->SendRaw(connection_, {frame[i]}));
    ASSERT_TRUE(PumpUntil(
        *client, [&] { return connection->GetTrafficStats().bytesIn == static_cast<int64_t>(i + 1); }));
    EXPECT_EQ(connection->HasIncoming(), i + 1 == frame.size());
  }
  EXPECT_TRUE(connection->PopDatagram());
  EXPECT_FALSE(connection->PopDatagram());
  EXPECT_EQ(connection->GetTrafficStats().datagramsIn, 1);
}

TEST_F(SocketClientTraffic, CountersAndPendingStats) {
  auto client = Connect();
  auto connection = client->GetConnection();
  ASSERT_TRUE(connection->Send(Datagram({0x01, 0x00, 0x09}), 0));  // 8 + 3 bytes on the wire
  EXPECT_EQ(connection->GetPendingStats().outgoingBytes, 11);
  ASSERT_TRUE(peer_->Push(connection_, 5, Bytes(98, 0x01), 0));  // payload 100
  ASSERT_TRUE(peer_->Push(connection_, 6, {}, 0));               // payload 2
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->GetPendingStats().queuedDatagrams == 2; }));
  const NetClient::PendingStats pending = connection->GetPendingStats();
  // The polls that brought the two datagrams in also flushed the 11 bytes waiting to go out.
  EXPECT_EQ(pending.outgoingBytes, 0);
  // The queue counts the 8 header bytes of each datagram along with its payload, which makes 118,
  // the same as the bytes received.
  EXPECT_EQ(pending.queuedBytes, 100 + 8 + 2 + 8);
  const TrafficStats stats = connection->GetTrafficStats();
  EXPECT_EQ(stats.datagramsOut, 1);
  EXPECT_EQ(stats.bytesOut, 11);
  EXPECT_EQ(stats.datagramsIn, 2);
  EXPECT_EQ(stats.bytesIn, 108 + 10);
  // Sizes are shown in whole kilobytes, so 118 and 11 bytes both print as 0K, and the counts in
  // brackets tell the traffic apart.
  EXPECT_EQ(stats.ToString(), "in: 0K (x2), out: 0K (x1)");
}

TEST_F(SocketClientTraffic, PeerCloseAfterOneDatagramClosesTheClientButKeepsTheDatagram) {
  auto client = Connect();
  auto connection = client->GetConnection();
  ASSERT_TRUE(peer_->Push(connection_, 77, {0x01}));
  peer_->CloseAfter(connection_, 0);
  // The close is noticed while polling. The datagram that came before it must be read first and
  // stay in the queue.
  ASSERT_TRUE(PumpUntil(*client, [&] { return client->IsClosed(); }));
  EXPECT_EQ(connection->GetState(), NetClient::kClosed);
  auto datagram = connection->PopDatagram();
  ASSERT_TRUE(datagram);
  EXPECT_EQ(BytesOf(*datagram->payload), (Bytes{77, 0x00, 0x01}));
  EXPECT_FALSE(connection->Send(Datagram({0x01, 0x00}), 7));
}

TEST_F(SocketClientTraffic, PeerThatStopsReadingNeverBlocksThePollAndGetsEveryByteInOrder) {
  auto client = Connect();
  auto connection = client->GetConnection();
  // With the peer not reading, the socket buffers fill and the client has to keep the rest itself.
  peer_->SetReading(connection_, false);
  Bytes expected;
  bool backPressure = false;
  platform::SocketSet read;
  platform::SocketSet write;
  for (int i = 0; i < 40; ++i) {
    Bytes payload(100000 - 8);
    // The pattern shifts by 31 from one frame to the next, so swapped, lost or repeated frames
    // would show in the final comparison.
    for (size_t j = 0; j < payload.size(); ++j) payload[j] = static_cast<uint8_t>(i * 31 + j * 7);
    const Bytes wire = testpeer::BuildFrame(payload, 0);
    expected.insert(expected.end(), wire.begin(), wire.end());
    ASSERT_TRUE(connection->Send(Datagram(payload), 0));
    const auto start = std::chrono::steady_clock::now();
    client->Poll(read, write, 0);
    // The poll is told to wait 0 ms. Two seconds is far above its normal time and is passed only
    // if a send blocks.
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Bytes left after a poll mean the socket took no more. If this never happened, the test would
    // not have reached the case it is about.
    backPressure = backPressure || connection->HasOutgoing();
  }
  EXPECT_TRUE(backPressure);
  peer_->SetReading(connection_, true);
  ASSERT_TRUE(PumpUntil(
      *client, [&] { return peer_->ReceivedSize(connection_) >= expected.size(); }, 20000));
  // The comparison sits inside EXPECT_TRUE, so a mismatch does not print the 4000000 bytes of both
  // sides.
  EXPECT_TRUE(peer_->Received(connection_) == expected);
  EXPECT_EQ(connection->GetState(), NetClient::kConnected);
}

class SocketClientClock : public PeerFixture {
 protected:
  void SetUp() override {
    PeerFixture::SetUp();
    // The clock is installed and moved to 1000 before a test connects, so the connection's own
    // times count from 1000.
    clock_ = InstallFakeClock();
    clock_->Advance(1000);
  }
  std::shared_ptr<FakeClock> clock_;
};

TEST_F(SocketClientClock, KeepAliveLeavesOneMillisecondAfterTheInterval) {
  auto client = Connect();
  auto connection = client->GetConnection();
  connection->SetKeepAliveInterval(60000);
  ASSERT_TRUE(connection->Send(Datagram({0x01, 0x00}), 7));
  ASSERT_TRUE(PumpUntil(*client, [&] { return JournalSize() == 1; }));
  // Exactly the interval is not enough: the keep-alive is due only when more than 60000 ms have
  // passed.
  clock_->Advance(60000);
  platform::SocketSet read, write;
  client->Poll(read, write, 0);
  EXPECT_EQ(connection->GetTrafficStats().datagramsOut, 1);
  clock_->Advance(1);
  ASSERT_TRUE(PumpUntil(*client, [&] { return JournalSize() == 2; }));
  const auto entry = peer_->Journal().back();
  // A keep-alive is a bare header with flags 0x80, no payload and so no id, but it counts as a
  // datagram sent.
  EXPECT_TRUE(entry.keepAlive);
  EXPECT_EQ(entry.wireFlags, 0x80);
  EXPECT_EQ(entry.length, 0);
  EXPECT_EQ(entry.IdText(), "none");
  EXPECT_EQ(connection->GetTrafficStats().datagramsOut, 2);
}

TEST_F(SocketClientClock, TakeOutgoingRestartsTheKeepAliveWait) {
  auto client = Connect();
  auto connection = client->GetConnection();
  connection->SetKeepAliveInterval(60000);
  ASSERT_TRUE(connection->Send(Datagram({0x01, 0x00}), 7));  // at 1000
  clock_->Advance(29000);
  ASSERT_TRUE(connection->TakeOutgoing());  // at 30000; the bytes are dropped
  platform::SocketSet read, write;
  clock_->Advance(60000);
  // At 90000 exactly 60000 ms have passed since the bytes were taken, so nothing is due. Counted
  // from the send at 1000, the keep-alive would have been due at 61001.
  client->Poll(read, write, 0);
  EXPECT_FALSE(connection->HasOutgoing());
  EXPECT_EQ(connection->GetTrafficStats().datagramsOut, 1);
  clock_->Advance(1);
  // CheckAlive is called directly, without a poll, and counts the keep-alive by itself at 90001.
  connection->CheckAlive();
  EXPECT_EQ(connection->GetTrafficStats().datagramsOut, 2);
}

TEST_F(SocketClientClock, BothIntervalsZeroNeverSendOrTimeOut) {
  auto client = Connect();
  auto connection = client->GetConnection();
  ASSERT_TRUE(peer_->Push(connection_, 9, {}));
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->HasIncoming(); }));
  platform::SocketSet read, write;
  // The steps add up to 5000000000 ms, more than a 32-bit counter can hold, so the elapsed time
  // goes far beyond any usual limit.
  for (int i = 0; i < 5; ++i) {
    clock_->Advance(1000000000);
    client->Poll(read, write, 0);
  }
  EXPECT_EQ(connection->GetState(), NetClient::kConnected);
  EXPECT_EQ(connection->GetTrafficStats().datagramsOut, 0);
}

// A peer that accepts and stays silent, or sends half a frame and stalls, is timed out from the
// connection's start.
TEST_F(SocketClientClock, PeerThatNeverCompletesADatagramIsTimedOutFromTheStart) {
  const Bytes frame = testpeer::BuildFrame(testpeer::CommandPayload(9, Bytes(10, 1)), 0);  // 20 bytes
  // The first pass sends nothing. The second sends the 8 header bytes and 6 of the 12 payload
  // bytes, so the frame stays incomplete.
  for (const size_t sent : {size_t{0}, size_t{14}}) {
    SCOPED_TRACE(sent);
    auto client = Connect();
    auto connection = client->GetConnection();
    connection->SetTimeout(120000);
    if (sent != 0) {
      ASSERT_TRUE(peer_->SendRaw(connection_, Bytes(frame.begin(), frame.begin() + sent)));
      ASSERT_TRUE(PumpUntil(*client, [&] { return connection->GetTrafficStats().bytesIn == 14; }));
    }
    platform::SocketSet read, write;
    // At exactly the timeout the connection stays up, and one millisecond more closes it. The
    // clock keeps running between passes, so the second connection's wait starts at 121001 and not
    // at 1000.
    clock_->Advance(120000);
    client->Poll(read, write, 0);
    EXPECT_EQ(connection->GetState(), NetClient::kConnected);
    clock_->Advance(1);
    client->Poll(read, write, 0);
    EXPECT_EQ(connection->GetState(), NetClient::kClosed);
    EXPECT_EQ(connection->GetTrafficStats().datagramsIn, 0);
  }
  // One line for each of the two passes.
  EXPECT_EQ(log_->CountLines("NetClient::CheckAlive: disconnected by timeout. ID: 0, IP: 127.0.0.1"), 2u);
}

TEST_F(SocketClientClock, TimeOutOneMillisecondAfterTheLimitAndPeerKeepAliveRestartsIt) {
  auto client = Connect();
  auto connection = client->GetConnection();
  connection->SetTimeout(120000);
  ASSERT_TRUE(peer_->Push(connection_, 9, {}));
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->HasIncoming(); }));  // received at 1000
  platform::SocketSet read, write;
  clock_->Advance(100000);
  ASSERT_TRUE(peer_->SendKeepAlive(connection_));
  ASSERT_TRUE(
      PumpUntil(*client, [&] { return connection->GetTrafficStats().datagramsIn == 2; }));  // at 101000
  // This brings the clock to 221000, exactly the timeout after the keep-alive. Without the restart
  // the connection would have closed at 121001.
  clock_->Advance(120000);
  client->Poll(read, write, 0);
  EXPECT_EQ(connection->GetState(), NetClient::kConnected);
  clock_->Advance(1);
  client->Poll(read, write, 0);
  EXPECT_EQ(connection->GetState(), NetClient::kClosed);
  EXPECT_EQ(log_->CountLines("NetClient::CheckAlive: disconnected by timeout. ID: 0, IP: 127.0.0.1"), 1u);
}

TEST_F(SocketClientClock, ReportSocketErrorTexts) {
  auto client = Connect();
  auto connection = client->GetConnection();
  ASSERT_TRUE(peer_->Push(connection_, 9, Bytes(2000, 1), 0));  // payload 2002, queued at 1000
  ASSERT_TRUE(PumpUntil(*client, [&] { return connection->HasIncoming(); }));
  clock_->Advance(2000);
  ASSERT_TRUE(connection->Send(Datagram({0x01, 0x00}), 0));                     // at 3000
  ASSERT_TRUE(PumpUntil(*client, [&] { return !connection->HasOutgoing(); }));  // flushed at 3000
  clock_->Advance(6000);                                                        // 9000
  struct Row {
    int32_t error;
    bool reported;
    std::string line;
  };
  // At 9000 the last outgoing activity was at 3000, hence 6 s in both places, and the queued
  // datagram came at 1000, hence 8 s. With its header it holds 2010 bytes, which is cut down to
  // 1K. EAGAIN only means that the socket is not ready, so it is stored but not reported.
  const Row rows[] = {
      {ECONNRESET, true,
       "ClientID: 0 (127.0.0.1): winsock error #" + std::to_string(ECONNRESET) +
           " Awaiting: OUT: 0K, last: 6(6) s. ago; IN: 1K (1), last: 8s. ago; "},
      {EAGAIN, false, ""},
  };
  for (const Row& row : rows) {
    // Clearing first makes the line count belong to this row alone.
    log_->lines.clear();
    platform::SetLastSocketError(row.error);
    EXPECT_EQ(client->ReportSocketError(), row.reported);
    EXPECT_EQ(client->GetLastError(), row.error);
    if (row.reported) {
      ASSERT_EQ(log_->lines.size(), 1u);
      EXPECT_EQ(log_->lines[0].text, row.line);
      EXPECT_EQ(log_->lines[0].level, 2);
    } else {
      EXPECT_TRUE(log_->lines.empty());
    }
  }
  // Without a connection only the code remains.
  uint16_t closed = 0;
  // Listening and closing at once yields a port number where nobody listens, so the connect that
  // follows fails.
  platform::CloseSocket(platform::ListenLoopback(0, 1, closed));
  SocketClient failed("127.0.0.1", closed, false);
  log_->lines.clear();
  platform::SetLastSocketError(ECONNRESET);
  EXPECT_TRUE(failed.ReportSocketError());
  ASSERT_EQ(log_->lines.size(), 1u);
  EXPECT_EQ(log_->lines[0].text, ": winsock error #" + std::to_string(ECONNRESET));
}

// The socket library is shut down once, when the last client goes. The inner scope ends the second
// client while the first still lives, and no shutdown line may appear then.
TEST(Winsock, TwoClientsGiveOneShutdownAfterBothGo) {
  auto log = AttachRecordingLog();
  testpeer::PeerServer peer;
  const uint16_t port = peer.AddListener("auth");
  {
    SocketClient first("127.0.0.1", port, false);
    {
      SocketClient second("127.0.0.1", port, false);
      EXPECT_FALSE(second.IsClosed());
    }
    EXPECT_EQ(log->CountLines("Winsock shutdown"), 0u);
  }
  EXPECT_EQ(log->CountLines("Winsock shutdown"), 1u);
}

class SocketClientOwnThread : public PeerFixture {};

TEST_F(SocketClientOwnThread, RoundTrip) {
  peer_->SetDefaultHandler("game",
                           [](testpeer::PeerExchange& exchange) { exchange.Reply(exchange.Id(), {0x42}); });
  // The argument asks for a thread of the client's own, so no scheduler task is made.
  auto client = Connect(true);
  EXPECT_FALSE(client->GetTask());
  auto connection = client->GetConnection();
  ASSERT_TRUE(connection->Send(Datagram({0x21, 0x00}), 7));
  std::shared_ptr<NetDatagram> reply;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpLimitMs);
  // The loop only pops and never polls, so the send and the receive both happen on the client's
  // thread while this one reads the queue. It yields between tries to let that thread run.
  while (!reply && std::chrono::steady_clock::now() < deadline) {
    reply = connection->PopDatagram();
    if (!reply) std::this_thread::yield();
  }
  ASSERT_TRUE(reply);
  EXPECT_EQ(BytesOf(*reply->payload), (Bytes{0x21, 0x00, 0x42}));
  client->Close();
  EXPECT_TRUE(client->IsClosed());
}

}  // namespace
