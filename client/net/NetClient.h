#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "client/net/FramingParams.h"
#include "client/net/GetDatagramFromRawData.h"
#include "client/net/TrafficStats.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Mutex.h"
#include "engine/core/files/MemoryFile.h"
#include "platform/TcpSocket.h"

namespace qlx {

class NetDatagram;

// The state of one connection: socket and peer, connection state, keep-alive and time-out, traffic
// counters, the outgoing and incoming byte streams and the queue of received datagrams.
class NetClient {
 public:
  static constexpr int32_t kConnected = 0;
  static constexpr int32_t kClosed = 2;
  static constexpr int32_t kClosing = 3;  // bad data received: pending output gets one more chance
  static constexpr int32_t kStreamCapacity = 32768;

  struct PendingStats {
    int32_t outgoingBytes = 0;
    int32_t queuedDatagrams = 0;
    int64_t queuedBytes = 0;  // payload + header size per queued datagram
  };

  // The socket (kInvalidSocket for a connection without one) is owned and closed by the destructor.
  NetClient(platform::SocketHandle socket, const platform::SocketAddress& peer, int64_t id,
            const FramingParams& params = CurrentFramingParams());
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // Packs and queues the datagram; false (nothing queued) when not connected or the datagram is null.
  bool Send(const std::shared_ptr<NetDatagram>& datagram, uint8_t flags);
  // The outgoing stream, or null when it is empty; an empty stream takes its place.
  IntrusivePtr<MemoryFile> TakeOutgoing();
  // Appends received bytes and parses them, within the poll's inflate budget; false when the data was bad
  // or more than the queue cap is held (state becomes closing).
  bool SetIncomingData(const uint8_t* bytes, int32_t length);
  // Whether a whole received datagram waits to be parsed (a poll stopped at its inflate budget).
  bool HasUnparsed() const { return wholeFrameWaiting_.load(); }
  // The oldest queued datagram, or null.
  std::shared_ptr<NetDatagram> PopDatagram();
  // The keep-alive and time-out step, run at the start of every poll. The time-out counts from the
  // connection's start until the first datagram arrives, then from the last one.
  void CheckAlive();

  int32_t GetState() const { return state_.load(); }
  void SetState(int32_t state) { state_.store(state); }
  bool HasIncoming();
  // Queued outgoing bytes, the unsent tail of an earlier flush included.
  bool HasOutgoing();
  std::string GetIpString() const;
  uint16_t GetPort() const;
  PendingStats GetPendingStats();

  // Bytes of an earlier flush that the socket did not take; they leave before anything queued later.
  void KeepUnsentTail(IntrusivePtr<MemoryFile> stream, int32_t offset);
  // Hands out the unsent tail (null stream when there is none).
  IntrusivePtr<MemoryFile> TakeUnsentTail(int32_t& offset);

  // Shuts the socket down and closes it now.
  void CloseSocket();

  platform::SocketHandle GetSocket() const { return socket_; }
  int64_t GetId() const { return id_; }
  void SetTimeout(int64_t ms) { timeout_.store(ms); }
  int64_t GetTimeout() const { return timeout_.load(); }
  void SetKeepAliveInterval(int64_t ms) { keepAliveInterval_.store(ms); }
  int64_t GetKeepAliveInterval() const { return keepAliveInterval_.load(); }
  TrafficStats GetTrafficStats();
  int64_t GetLastReceive() const { return lastReceive_.load(); }
  int64_t GetLastFlush() const { return lastFlush_.load(); }
  int64_t GetLastSend() const { return lastSend_.load(); }
  void SetLastFlush(int64_t ms) { lastFlush_.store(ms); }

 private:
  platform::SocketHandle socket_;
  platform::SocketAddress peer_;
  int64_t id_;
  FramingParams params_;
  std::atomic<int32_t> state_{kConnected};
  std::atomic<int64_t> timeout_{0};
  std::atomic<int64_t> keepAliveInterval_{0};
  std::atomic<int64_t> lastReceive_{0};
  std::atomic<int64_t> lastFlush_{0};
  std::atomic<int64_t> lastSend_{0};
  std::atomic<bool> wholeFrameWaiting_{false};
  std::atomic<int32_t> outgoingSize_{0};
  std::atomic<int32_t> queuedCount_{0};

  Mutex outgoingMutex_;  // outgoing_, tail, bytes and datagrams out, lastSend_
  IntrusivePtr<MemoryFile> outgoing_;
  IntrusivePtr<MemoryFile> tail_;
  int32_t tailOffset_ = 0;
  int32_t datagramsOut_ = 0;
  int64_t bytesOut_ = 0;

  Mutex incomingMutex_;  // incoming_, queue_, queuedPayload_, bytes and datagrams in, lastReceive_
  IntrusivePtr<MemoryFile> incoming_;
  DatagramQueue queue_;
  int64_t queuedPayload_ = 0;
  int64_t pollBudget_;
  int64_t queueCap_;
  int32_t datagramsIn_ = 0;
  int64_t bytesIn_ = 0;
};

}  // namespace qlx
