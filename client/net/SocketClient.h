#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/MemoryFile.h"
#include "platform/TcpSocket.h"

namespace qlx {

class ClientTask;
class NetClient;

// One TCP connection to a server: connects, then pumps the socket from the scheduler (ClientTask, every
// 10 ms) or from a thread of its own. Nothing reconnects.
class SocketClient {
 public:
  static constexpr int32_t kReceiveBufferSize = 65536;
  static constexpr int32_t kTaskInterval = 10;
  static constexpr int32_t kCloseAttempts = 10;
  static constexpr int32_t kCloseWaitMs = 100;

  // Connects; the owner checks IsClosed right after to learn whether the connection exists.
  SocketClient(const std::string& host, uint16_t port, bool ownThread);
  ~SocketClient();
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  bool IsClosed() const;
  // One pump step: keep-alive and time-out, then receive and send what the socket allows.
  bool Poll(platform::SocketSet& read, platform::SocketSet& write, int32_t timeoutMs);
  bool Receive();
  bool Flush();
  // Flushes what it can and closes the connection; nothing without a connection.
  void Close();
  // False for would-block; otherwise logs the error with the connection's pending statistics.
  bool ReportSocketError();
  void ThreadProc();

  const std::shared_ptr<NetClient>& GetConnection() const { return connection_; }
  int32_t GetLastError() const { return lastError_; }
  // The scheduler task that pumps the connection; null in own-thread mode and after Close.
  const IntrusivePtr<ClientTask>& GetTask() const { return task_; }

 private:
  void RemoveTask();

  int32_t lastError_ = 0;
  std::shared_ptr<NetClient> connection_;
  std::atomic<bool> running_{false};
  bool winsockStarted_ = false;
  IntrusivePtr<MemoryFile> receiveBuffer_;
  IntrusivePtr<ClientTask> task_;
  std::thread thread_;
};

}  // namespace qlx
