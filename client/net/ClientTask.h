#pragma once

#include <cstdint>

#include "engine/core/tasks/Task.h"
#include "platform/TcpSocket.h"

namespace qlx {

class SocketClient;

// Pumps one SocketClient from the main loop's scheduler; named "SocketClient. Port: <port>".
class ClientTask : public Task {
 public:
  ClientTask(SocketClient& client, uint16_t port);

  bool OnAdd() override { return true; }
  void Update() override;

 private:
  SocketClient& client_;  // owns the task
  platform::SocketSet read_;
  platform::SocketSet write_;
  int32_t timeoutMs_ = 0;
};

}  // namespace qlx
