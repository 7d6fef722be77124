#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/testpeer/WebRequest.h"

namespace qlx::testpeer {

// The "web" side of the loopback peer: HTTP/1.1 (or HTTPS with the given certificate) on 127.0.0.1 at a
// port the system picks. It records each request with its multipart parts and answers a status per path
// (200 unless set); one connection at a time, closed after each answer. Heads above 64 KiB and bodies
// above 16 MiB are refused. The destructor stops the thread and closes every socket.
class WebListener {
 public:
  struct Tls {
    std::string certificateFile;  // PEM
    std::string keyFile;          // PEM
  };

  WebListener();
  explicit WebListener(const Tls& tls);
  ~WebListener();
  WebListener(const WebListener&) = delete;
  WebListener& operator=(const WebListener&) = delete;

  // 0 when it could not listen.
  uint16_t Port() const { return port_; }
  void SetStatus(const std::string& path, int32_t status);
  // The body answered for the path (empty unless set).
  void SetBody(const std::string& path, const std::string& body);
  // Silent: reads requests but never answers (the client runs into its time-out); nothing is recorded.
  void SetSilent(bool silent) { silent_ = silent; }
  // Held: each request is recorded, then its answer waits until the hold is released (false).
  void SetHeld(bool held);

  std::vector<WebRequest> Requests() const;
  // Waits at most limitMs until at least n requests were recorded.
  bool WaitForRequests(size_t n, int64_t limitMs) const;
  // Connections accepted so far, answered or not.
  size_t Connections() const { return connections_; }

 private:
  class Stream;

  void Start();
  void Run();
  void Serve(Stream& stream);
  void Record(WebRequest request);
  int32_t StatusFor(const std::string& path) const;
  std::string BodyFor(const std::string& path) const;

  struct SslContext;
  std::unique_ptr<SslContext> ssl_;
  int32_t listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<size_t> connections_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  bool held_ = false;
  std::condition_variable released_;
  std::map<std::string, int32_t> statuses_;
  std::map<std::string, std::string> bodies_;
  std::vector<WebRequest> requests_;
  std::thread thread_;
};

}  // namespace qlx::testpeer
