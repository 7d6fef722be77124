#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Task.h"

namespace qlx {

class DataGram;
class SocketClient;

// The client of the authorization server: one connection per request (a request closes the previous
// connection, the reply closes its own); log in (7) and nick management (15). Replies land in the game
// client's login data and drive the login screen.
class AutorizationClient {
 public:
  static constexpr int32_t kTaskInterval = 200;

  // Polls for the reply: named "AutorizationClient", every 200 ms.
  class CTask : public Task {
   public:
    CTask();
    bool OnAdd() override { return true; }
    void Update() override { Execute(); }
    void Execute();
  };

  static AutorizationClient& Instance();

  AutorizationClient();
  ~AutorizationClient();
  AutorizationClient(const AutorizationClient&) = delete;
  AutorizationClient& operator=(const AutorizationClient&) = delete;

  bool Login(const std::string& login, const std::string& passwordHash);
  bool CreateNick(const std::string& nick, bool gender);
  bool DeleteNick(const std::string& nick);
  // The second password goes as typed; the request's bytes and these copies are wiped after sending.
  bool MergeAccount(std::string secondLogin, std::string secondPassword);

  bool Send(const IntrusivePtr<DataGram>& message);
  bool Connect();
  void Disconnect();
  void ProcessDatagram(const IntrusivePtr<DataGram>& message);
  // Takes one received reply, also from a connection the server has just closed, and processes it.
  void PollReply();

  const std::string& GetHost() const { return host_; }
  uint16_t GetPort() const { return port_; }
  void SetHost(std::string host) { host_ = std::move(host); }
  void SetPort(uint16_t port) { port_ = port; }
  const std::shared_ptr<SocketClient>& GetConnection() const { return connection_; }
  const IntrusivePtr<CTask>& GetTask() const { return task_; }

 private:
  void HandleLogin(const IntrusivePtr<DataGram>& message);
  void HandleNickReply(const IntrusivePtr<DataGram>& message);
  // The failure text on the login screen with the return page, or in the log when none is open.
  void ShowFailure(const std::u16string& text, int32_t returnPage);

  std::string host_;
  uint16_t port_;
  std::shared_ptr<SocketClient> connection_;
  IntrusivePtr<CTask> task_;
};

}  // namespace qlx
