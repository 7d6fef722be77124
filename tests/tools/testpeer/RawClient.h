#pragma once

#include <chrono>
#include <cstdint>

#include "client/net/GetDatagramFromRawData.h"
#include "client/net/NetDatagram.h"
#include "engine/core/files/MemoryFile.h"
#include "platform/TcpSocket.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::test {

// Real time a read may take before a test fails; reads end as soon as their data is there.
inline constexpr int64_t kRawLimitMs = 5000;

// A bare socket client: the peer's tests must not depend on the client's connection code.
class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    socket_ = platform::CreateTcpSocket();
    platform::SocketAddress address;
    platform::ResolveIpv4("127.0.0.1", port, address);
    connected_ = platform::ConnectWithTimeout(socket_, address, kRawLimitMs);
  }
  ~RawClient() { platform::CloseSocket(socket_); }

  bool Connected() const { return connected_; }
  void Send(const testpeer::Bytes& bytes) {
    size_t offset = 0;
    while (offset < bytes.size()) {
      const int64_t sent = platform::Send(socket_, bytes.data() + offset, bytes.size() - offset);
      if (sent > 0)
        offset += static_cast<size_t>(sent);
      else if (!WaitWritable())
        return;
    }
  }
  // Reads until n datagrams are queued, the peer closed or the limit passed.
  DatagramQueue ReadDatagrams(size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRawLimitMs);
    while (queue_.size() < n && !closed_ && std::chrono::steady_clock::now() < deadline) ReadOnce();
    DatagramQueue taken;
    while (!queue_.empty() && taken.size() < n) {
      taken.push_back(queue_.front());
      queue_.pop_front();
    }
    return taken;
  }
  // Reads until n datagrams, keep-alives included, have been parsed or the limit passes.
  bool WaitCounted(int32_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRawLimitMs);
    while (counted_ < n && !closed_ && std::chrono::steady_clock::now() < deadline) ReadOnce();
    return counted_ >= n;
  }
  // Reads until the peer closes or the limit passes.
  bool WaitClosed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRawLimitMs);
    while (!closed_ && std::chrono::steady_clock::now() < deadline) ReadOnce();
    return closed_;
  }

 private:
  bool WaitWritable() {
    platform::SocketSet read, write;
    write.Add(socket_);
    return platform::Select(read, write, 100) > 0;
  }
  void ReadOnce() {
    platform::SocketSet read, write;
    read.Add(socket_);
    if (platform::Select(read, write, 10) <= 0) return;
    uint8_t buffer[4096];
    const int64_t received = platform::Receive(socket_, buffer, sizeof buffer);
    if (received <= 0) {
      closed_ = received == 0 || !platform::IsWouldBlock(platform::LastSocketError());
      return;
    }
    buffer_.Seek(0, BaseFile::kSeekEnd);
    buffer_.Write(buffer, static_cast<int32_t>(received));
    int32_t count = 0;
    GetDatagramFromRawData(buffer_, queue_, count);
    counted_ += count;
  }

  platform::SocketHandle socket_ = platform::kInvalidSocket;
  bool connected_ = false;
  bool closed_ = false;
  int32_t counted_ = 0;
  MemoryFile buffer_;
  DatagramQueue queue_;
};

}  // namespace qlx::test
