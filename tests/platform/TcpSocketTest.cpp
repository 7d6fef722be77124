/*
 * Drives the socket wrappers over real loopback connections. The TcpPair fixture opens a listener
 * for each test, and ConnectPair adds a client and its accepted counterpart. Tests then wait with
 * Select before they read, because a receive on these sockets does not wait for data.
 */
#include "platform/TcpSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/ClosedLoopbackPort.h"

namespace {

using namespace qlx::platform;

// A loopback listener on an OS-chosen port and one accepted client pair.
class TcpPair : public testing::Test {
 protected:
  void SetUp() override {
    // Port 0 asks for any free port, and port_ comes back holding the number that was chosen.
    listener_ = ListenLoopback(0, 4, port_);
    ASSERT_NE(listener_, kInvalidSocket);
    ASSERT_NE(port_, 0);
  }
  // This runs after a failed ASSERT as well, so some handles may still be kInvalidSocket.
  void TearDown() override {
    CloseSocket(client_);
    CloseSocket(server_);
    CloseSocket(listener_);
  }
  void ConnectPair() {
    SocketAddress address;
    ASSERT_TRUE(ResolveIpv4("127.0.0.1", port_, address));
    client_ = CreateTcpSocket();
    ASSERT_NE(client_, kInvalidSocket);
    ASSERT_TRUE(ConnectWithTimeout(client_, address, 2000));
    // Up to 200 rounds with a 10 ms Select each bound the wait to about two seconds. Accept yields
    // kInvalidSocket until the connection is queued.
    for (int i = 0; i < 200 && server_ == kInvalidSocket; ++i) {
      SocketSet read, write;
      read.Add(listener_);
      Select(read, write, 10);
      server_ = Accept(listener_, nullptr);
    }
    ASSERT_NE(server_, kInvalidSocket);
  }
  // Waits (bounded) until the socket has bytes or the peer closed.
  bool WaitReadable(SocketHandle socket) {
    // Select leaves only ready sockets in the sets, so Contains afterwards tells readiness and not
    // merely what was added.
    SocketSet read, write;
    read.Add(socket);
    return Select(read, write, 2000) == 1 && read.Contains(socket);
  }

  SocketHandle listener_ = kInvalidSocket;
  SocketHandle client_ = kInvalidSocket;
  SocketHandle server_ = kInvalidSocket;
  uint16_t port_ = 0;
};

TEST_F(TcpPair, BytesTravelBothWaysAndPendingCountsThem) {
  ConnectPair();
  ASSERT_EQ(Send(client_, "hello", 5), 5);
  ASSERT_TRUE(WaitReadable(server_));
  int32_t pending = 0;
  // Counting does not consume: the Receive below still gets all five bytes.
  ASSERT_TRUE(PendingBytes(server_, pending));
  EXPECT_EQ(pending, 5);
  char buffer[16] = {};
  ASSERT_EQ(Receive(server_, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  ASSERT_EQ(Send(server_, "ok", 2), 2);
  ASSERT_TRUE(WaitReadable(client_));
  EXPECT_EQ(Receive(client_, buffer, sizeof buffer), 2);
}

TEST_F(TcpPair, EmptyNonBlockingReceiveWouldBlock) {
  ConnectPair();
  char buffer[4];
  EXPECT_EQ(Receive(client_, buffer, sizeof buffer), -1);
  EXPECT_TRUE(IsWouldBlock(LastSocketError()));
  SocketSet read, write;
  read.Add(client_);
  write.Add(client_);
  // A timeout of 0 only polls. The idle connection has nothing to read but has room to send, so
  // one socket counts as ready and the client drops out of the read set.
  EXPECT_EQ(Select(read, write, 0), 1);
  EXPECT_TRUE(read.Empty());
  EXPECT_TRUE(write.Contains(client_));
}

TEST_F(TcpPair, PeerCloseReadsAsZeroAndSendAfterwardsFailsWithoutSignal) {
  ConnectPair();
  CloseSocket(server_);
  // Keeps TearDown from closing the same number again, which the system may have given to another
  // descriptor by then.
  server_ = kInvalidSocket;
  ASSERT_TRUE(WaitReadable(client_));
  char buffer[4];
  EXPECT_EQ(Receive(client_, buffer, sizeof buffer), 0);
  // The first send may still be accepted; a later one fails with EPIPE instead of raising SIGPIPE.
  int64_t result = 0;
  for (int i = 0; i < 100 && result >= 0; ++i) result = Send(client_, "x", 1);
  EXPECT_EQ(result, -1);
  // A full send buffer would also give -1, so the error is checked to be a lasting one.
  EXPECT_FALSE(IsWouldBlock(LastSocketError()));
}

TEST_F(TcpPair, AddressesReadBackDotted) {
  SocketAddress address;
  ASSERT_TRUE(ResolveIpv4("127.0.0.1", 12101, address));
  EXPECT_EQ(AddressToString(address), "127.0.0.1");
  // The port is stored in network byte order: 12101 is 0x2F45 and would read as 17711 on a
  // little-endian machine without the conversion.
  EXPECT_EQ(NetworkToHost16(address.port), 12101);
  ASSERT_TRUE(ResolveIpv4("localhost", 80, address));
  EXPECT_EQ(AddressToString(address), "127.0.0.1");
}

TEST(TcpSocket, ConnectToClosedPortFailsWithAnError) {
  // Keeps the port bound without listening, so the connection is refused and no other program can
  // start to answer there.
  const qlx::test::ClosedLoopbackPort closed;
  SocketAddress address;
  ASSERT_TRUE(ResolveIpv4("127.0.0.1", closed.Port(), address));
  SocketHandle socket = CreateTcpSocket();
  EXPECT_FALSE(ConnectWithTimeout(socket, address, 2000));
  // A connect that is still in progress must not be mistaken for the refusal.
  EXPECT_FALSE(IsWouldBlock(LastSocketError()));
  CloseSocket(socket);
}

TEST(TcpSocket, SelectWithNoSocketsAnswersZero) {
  SocketSet read, write;
  // Empty sets are a valid call, answered with 0 and not with an error.
  EXPECT_EQ(Select(read, write, 0), 0);
}

}  // namespace
