/*
 * Opens a TCP connection and moves bytes between its socket and a NetClient, which holds the
 * connection's state and its queued data. The constructor picks the pump: a scheduler task, or a
 * thread that calls Poll in a loop. Poll checks the connection, waits on the socket, then calls
 * Receive and Flush as the socket allows; in both, an error other than would-block closes the
 * connection. Close and the destructor join the thread before they release the connection, because
 * the thread uses it without a lock.
 */
#include "client/net/SocketClient.h"

#include <algorithm>
#include <chrono>

#include "client/net/ClientTask.h"
#include "client/net/NetClient.h"
#include "client/net/NetTime.h"
#include "client/net/Winsock.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Settings.h"
#include "engine/core/tasks/Core.h"

namespace qlx {

SocketClient::SocketClient(const std::string& host, uint16_t port, bool ownThread) {
  // Set before the early returns, so that the destructor pairs WinsockStart with WinsockStop even
  // after a failed connect.
  winsockStarted_ = true;
  WinsockStart();
  const platform::SocketHandle socket = platform::CreateTcpSocket();
  if (socket == platform::kInvalidSocket) {
    ReportSocketError();
    return;
  }
  platform::SocketAddress address;
  const int64_t wait = Settings::Instance().GetInt(builtin::kConnectTimeoutKey);
  if (!platform::ResolveIpv4(host, port, address) || !platform::ConnectWithTimeout(socket, address, wait)) {
    // The error is reported before the socket is closed, since closing could replace the last
    // error code.
    ReportSocketError();
    platform::CloseSocket(socket);
    return;
  }
  connection_ = std::make_shared<NetClient>(socket, address, 0);
  receiveBuffer_ = MakeIntrusive<MemoryFile>(kReceiveBufferSize);
  // Must be true before the thread starts, or ThreadProc could see false and end at once.
  running_.store(true);
  if (ownThread) {
    thread_ = std::thread(&SocketClient::ThreadProc, this);
  } else {
    task_ = MakeIntrusive<ClientTask>(*this, connection_->GetPort());
    Core::Instance().GetTaskManager().AddTask(task_, kTaskInterval);
  }
  LogLine(LogLevel::Info) << "* Connection established: " << host << ":" << static_cast<int32_t>(port);
}

// Queued output is not flushed here; only Close does that. Winsock stops last, after the
// connection is released.
SocketClient::~SocketClient() {
  running_.store(false);
  if (thread_.joinable()) thread_.join();
  receiveBuffer_.reset();
  if (connection_) {
    connection_->SetState(NetClient::kClosed);
    connection_.reset();
  }
  RemoveTask();
  if (winsockStarted_) WinsockStop();
}

// Runs again in the destructor after Close, where the null task_ makes it do nothing. When Peek
// gives no core, only the reference is dropped.
void SocketClient::RemoveTask() {
  if (!task_) return;
  if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(task_);
  task_.reset();
}

bool SocketClient::IsClosed() const { return !connection_ || connection_->GetState() == NetClient::kClosed; }

bool SocketClient::Poll(platform::SocketSet& read, platform::SocketSet& write, int32_t timeoutMs) {
  if (!connection_) return false;
  NetClient& client = *connection_;
  read.Clear();
  write.Clear();
  client.CheckAlive();
  const platform::SocketHandle socket = client.GetSocket();
  // Only a connected client reads, but a closing one is still watched for writing so that its
  // queued output can leave.
  if (client.GetState() == NetClient::kConnected) read.Add(socket);
  if (client.HasOutgoing() && client.GetState() != NetClient::kClosed) write.Add(socket);
  bool result = false;
  bool parsed = false;
  // Input left over by an earlier poll's budget is parsed now: no waiting for the socket.
  const int32_t wait = client.HasUnparsed() ? 0 : timeoutMs;
  if ((!read.Empty() || !write.Empty()) && platform::Select(read, write, wait) > 0) {
    if (read.Contains(socket)) {
      result = Receive();
      parsed = true;
    }
    if (write.Contains(socket) && Flush()) {
      client.SetLastFlush(NetNowMs());
      result = true;
    }
  }
  if (!parsed && client.GetState() == NetClient::kConnected && client.HasUnparsed()) {
    // The call stands left of the || so that an earlier true result cannot skip it. With null and
    // 0 it adds no bytes and only works on input already held.
    result = client.SetIncomingData(nullptr, 0) || result;
  }
  // A closing connection gets this one pass to send, then counts as closed.
  if (client.GetState() == NetClient::kClosing) client.SetState(NetClient::kClosed);
  return result;
}

bool SocketClient::Receive() {
  if (!receiveBuffer_ || IsClosed()) return false;
  NetClient& client = *connection_;
  const platform::SocketHandle socket = client.GetSocket();
  int32_t pending = 0;
  if (!platform::PendingBytes(socket, pending)) {
    if (ReportSocketError()) client.SetState(NetClient::kClosed);
    return false;
  }
  // Readable with nothing pending: only recv tells a closed peer from a spurious wake-up.
  const int32_t want = pending > 0 ? std::min(pending, receiveBuffer_->GetCapacity()) : 1;
  // When more is pending than the buffer holds, the rest stays in the socket for a later poll.
  const int64_t received = platform::Receive(socket, receiveBuffer_->GetData(), static_cast<size_t>(want));
  if (received > 0) {
    client.SetIncomingData(receiveBuffer_->GetData(), static_cast<int32_t>(received));
    return true;
  }
  // Zero bytes mean that the peer closed its side in an orderly way, so no error is logged.
  if (received == 0) {
    client.SetState(NetClient::kClosed);
    return false;
  }
  if (ReportSocketError()) {
    client.SetState(NetClient::kClosed);
    return false;
  }
  return pending > 0;
}

bool SocketClient::Flush() {
  if (!connection_) return false;
  NetClient& client = *connection_;
  if (client.GetState() == NetClient::kClosed) {
    // Nothing can be sent on a closed connection, so the tail and the whole queue are taken and
    // dropped.
    int32_t offset = 0;
    client.TakeUnsentTail(offset);
    while (client.TakeOutgoing()) {
    }
    return false;
  }
  if (!client.HasOutgoing()) return false;
  const platform::SocketHandle socket = client.GetSocket();
  bool wrote = false;
  // The tail of an earlier flush first, then what was queued since.
  for (int32_t round = 0; round < 2; ++round) {
    int32_t offset = 0;
    IntrusivePtr<MemoryFile> stream = client.TakeUnsentTail(offset);
    // Without a tail the first round already takes the queue, and the second picks up only what
    // was queued meanwhile.
    if (!stream) stream = client.TakeOutgoing();
    if (!stream) break;
    const int32_t size = stream->GetSize();
    while (offset < size) {
      const int64_t sent =
          platform::Send(socket, stream->GetData() + offset, static_cast<size_t>(size - offset));
      if (sent > 0) {
        // If 600 of 1000 bytes are accepted before the socket fills, offset 600 is kept with the
        // stream and the next flush sends the last 400.
        offset += static_cast<int32_t>(sent);
        wrote = true;
        continue;
      }
      if (sent < 0 && ReportSocketError()) {
        client.SetState(NetClient::kClosed);
        return false;
      }
      // The socket is full: the rest leaves on a later writable poll, before anything newer.
      client.KeepUnsentTail(stream, offset);
      // True when at least some bytes left, so that Poll still renews the last-flush time.
      return wrote;
    }
  }
  return true;
}

void SocketClient::Close() {
  if (!connection_) return;
  // The own thread stops first so that only this thread writes to the socket.
  running_.store(false);
  // Close must not run on the pump thread, since a thread cannot join itself.
  if (thread_.joinable()) thread_.join();
  NetClient& client = *connection_;
  // Waits only while output remains, at most about 10 times 100 ms, or one second. A partial flush
  // goes on in the next attempt.
  for (int32_t attempt = 0; attempt < kCloseAttempts; ++attempt) {
    if (client.GetState() == NetClient::kClosed || !client.HasOutgoing()) break;
    platform::SocketSet read;
    platform::SocketSet write;
    write.Add(client.GetSocket());
    if (platform::Select(read, write, kCloseWaitMs) > 0 && write.Contains(client.GetSocket())) {
      Flush();
      if (client.GetState() == NetClient::kClosing) client.SetState(NetClient::kClosed);
    }
  }
  client.CloseSocket();
  connection_.reset();
  RemoveTask();
  LogLine(LogLevel::Info) << "* Socket closed manually.";
}

bool SocketClient::ReportSocketError() {
  // Taken first, before logging can make calls that change the last error code.
  lastError_ = platform::LastSocketError();
  if (platform::IsWouldBlock(lastError_)) return false;
  LogLine line(LogLevel::Warning);
  if (connection_) {
    line << "ClientID: " << connection_->GetId() << " (" << connection_->GetIpString() << ")";
  }
  line << ": winsock error #" << lastError_;
  if (connection_) {
    NetClient& client = *connection_;
    const NetClient::PendingStats stats = client.GetPendingStats();
    // The ages below are cut to whole seconds: 1999 ms prints as 1.
    const int64_t now = NetNowMs();
    line << " Awaiting: OUT: " << static_cast<int64_t>(stats.outgoingBytes / 1024)
         << "K, last: " << (now - client.GetLastFlush()) / 1000 << "(" << (now - client.GetLastSend()) / 1000
         << ") s. ago; "
         << "IN: " << stats.queuedBytes / 1024 << "K (" << stats.queuedDatagrams
         << "), last: " << (now - client.GetLastReceive()) / 1000 << "s. ago; ";
  }
  return true;
}

// Polls without waiting and sleeps 1 ms between steps, so a cleared running_ is noticed soon and
// the join in Close stays short.
void SocketClient::ThreadProc() {
  platform::SocketSet read;
  platform::SocketSet write;
  while (running_.load() && connection_) {
    Poll(read, write, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qlx
