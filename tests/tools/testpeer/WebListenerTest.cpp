/*
 * Drives a WebListener with hand-written HTTP bytes over a plain socket, so that the tests control
 * exactly what is sent and when. RawClient connects in its constructor, sends, and gathers all it
 * receives in one buffer. The tests compare that buffer with the full expected response text, then
 * look at the requests and connections the listener recorded.
 */
#include "tools/testpeer/WebListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/TcpSocket.h"

namespace qlx::testpeer {
namespace {

// A raw HTTP client on 127.0.0.1: sends the bytes, then reads until the listener closes (or 10 s pass).
class RawClient {
 public:
  // A failed connection is only remembered; a test asks Connected() before it relies on the
  // socket.
  explicit RawClient(uint16_t port) {
    socket_ = platform::CreateTcpSocket();
    platform::SocketAddress address;
    connected_ = platform::ResolveIpv4("127.0.0.1", port, address) &&
                 platform::ConnectWithTimeout(socket_, address, 5000);
  }
  ~RawClient() { platform::CloseSocket(socket_); }

  // Sends everything, picking up after partial writes. When the socket takes nothing, it waits up
  // to 50 ms for room and tries again; another socket error gives false at once, and so does
  // running out of the 10 seconds.
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sent < bytes.size() && std::chrono::steady_clock::now() < deadline) {
      const int64_t put = platform::Send(socket_, bytes.data() + sent, bytes.size() - sent);
      if (put > 0) {
        sent += static_cast<size_t>(put);
      } else if (put < 0 && !platform::IsWouldBlock(platform::LastSocketError())) {
        return false;
      } else {
        platform::SocketSet read;
        platform::SocketSet write;
        write.Add(socket_);
        platform::Select(read, write, 50);
      }
    }
    return sent == bytes.size();
  }

  // What arrives until the listener closes or `until` has been received.
  std::string ReadUntil(const std::string& until = std::string()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // The search covers bytes kept from earlier calls too, so text that has already arrived ends
      // the call without waiting.
      if (!until.empty() && received_.find(until) != std::string::npos) break;
      platform::SocketSet read;
      platform::SocketSet write;
      read.Add(socket_);
      if (platform::Select(read, write, 50) <= 0) continue;
      char chunk[4096];
      const int64_t got = platform::Receive(socket_, chunk, sizeof(chunk));
      // Zero bytes mean that the listener closed its side. A would-block result is no end and
      // leads to another wait.
      if (got == 0 || (got < 0 && !platform::IsWouldBlock(platform::LastSocketError()))) break;
      if (got > 0) received_.append(chunk, static_cast<size_t>(got));
    }
    // The buffer is never cleared: a second call returns the earlier text as well. Running out of
    // time also ends here, with whatever has arrived.
    return received_;
  }

  bool Connected() const { return connected_; }

 private:
  platform::SocketHandle socket_ = platform::kInvalidSocket;
  bool connected_ = false;
  std::string received_;
};

// The dump's content holds a line break and "--X", the beginning of the real delimiter "--XyZ". A
// parser that ends the part on a partial match would cut it down to "PK".
const std::string kMultipartBody =
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"dump\"; filename=\"r.zip\"\r\n"
    "Content-Type: application/octet-stream\r\n\r\n"
    "PK\r\n--X\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"email\"\r\n\r\n"
    "a@b.c\r\n"
    "--XyZ--\r\n";

TEST(WebListener, AnswersContinueAndRecordsTheParts) {
  WebListener listener;
  listener.SetStatus("/bugs/crash/", 201);
  RawClient client(listener.Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(
      client.Send("POST /bugs/crash/ HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                  "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
                  std::to_string(kMultipartBody.size()) + "\r\n\r\n"));
  // The body is held back until the interim answer is there, as a client that sends Expect:
  // 100-continue does.
  EXPECT_EQ(client.ReadUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(client.Send(kMultipartBody));
  // Without a text to look for, this reads until the listener closes the connection, which shows
  // that it keeps its "Connection: close".
  EXPECT_EQ(
      client.ReadUntil(),
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const auto requests = listener.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/bugs/crash/");
  ASSERT_EQ(requests[0].parts.size(), 2u);
  EXPECT_EQ(requests[0].parts[0].name, "dump");
  EXPECT_EQ(requests[0].parts[0].fileName, "r.zip");
  EXPECT_EQ(requests[0].parts[0].bytes, "PK\r\n--X");
  EXPECT_EQ(requests[0].parts[1].name, "email");
  EXPECT_EQ(requests[0].parts[1].fileName, "");
  EXPECT_EQ(requests[0].parts[1].bytes, "a@b.c");
}

TEST(WebListener, RefusesOversizedHeadsAndBodies) {
  WebListener listener;
  {
    RawClient client(listener.Port());
    // A header of 70 KB without the blank line that would end the head. The result of Send is not
    // checked, as the listener may close before it has taken everything.
    client.Send("POST / HTTP/1.1\r\nX-Long: " + std::string(70 * 1024, 'a'));
    EXPECT_EQ(client.ReadUntil(), "");
  }
  {
    RawClient client(listener.Port());
    // One byte more than 16 MiB (16 * 1024 * 1024 = 16777216). No body follows, so the refusal
    // rests on the announced length alone.
    client.Send("POST / HTTP/1.1\r\nContent-Length: 16777217\r\n\r\n");
    EXPECT_EQ(client.ReadUntil(),
              "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  }
  EXPECT_TRUE(listener.Requests().empty());
  // Both refused connections are counted although neither left a request.
  EXPECT_EQ(listener.Connections(), 2u);
}

}  // namespace
}  // namespace qlx::testpeer
