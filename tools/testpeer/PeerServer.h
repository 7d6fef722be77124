#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/net/FramingParams.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/JournalEntry.h"
#include "tools/testpeer/PeerExchange.h"

namespace qlx::testpeer {

// The servers' side of the connection on 127.0.0.1: named listeners, scripted answers, a journal of
// every datagram received and faults on request. One poll thread; the destructor closes every socket
// and joins it. Handlers and the observer run on the poll thread under the peer's lock: they answer through
// their PeerExchange and never call the PeerServer.
class PeerServer {
 public:
  explicit PeerServer(const FramingParams& params = CurrentFramingParams());
  ~PeerServer();
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  // Listens on 127.0.0.1:port (0: the system chooses) under the name; answers the port, 0 on failure.
  uint16_t AddListener(const std::string& name, uint16_t port = 0);
  uint16_t GetPort(const std::string& listener) const;

  void OnRequest(const std::string& listener, uint16_t id, PeerHandler handler);
  void SetDefaultHandler(const std::string& listener, PeerHandler handler);
  // Sends a keep-alive on every connection of the listener that has sent nothing for the interval
  // (0 stops it).
  void SetAutoKeepAlive(const std::string& listener, int64_t intervalMs);
  // Called on the poll thread for every journal entry.
  void SetObserver(std::function<void(const JournalEntry&)> observer);

  bool Push(int32_t connection, uint16_t id, const Bytes& body, uint8_t flags = 7);
  bool SendRaw(int32_t connection, const Bytes& bytes);
  bool SendKeepAlive(int32_t connection);
  // Closes the connection once ms have passed and what was queued before has gone out.
  void CloseAfter(int32_t connection, int64_t ms);
  // Stops or resumes reading from the connection (its data then waits in the socket).
  void SetReading(int32_t connection, bool reading);

  // Waits at most limitMs for a journal entry with this id.
  bool WaitFor(uint16_t id, int64_t limitMs);
  // Waits at most limitMs until the journal holds at least n entries.
  bool WaitForJournal(size_t n, int64_t limitMs);
  // Waits at most limitMs for a connection of the listener that no earlier call has handed out.
  std::optional<int32_t> WaitForConnection(const std::string& listener, int64_t limitMs);
  // Waits at most limitMs until the predicate, checked under the peer's lock after each pass, holds.
  bool WaitUntil(const std::function<bool()>& predicate, int64_t limitMs);

  // Waits at most limitMs until the peer has read every connection to its end (or closed it).
  bool WaitAllClosed(int64_t limitMs);

  std::vector<JournalEntry> Journal() const;
  bool IsOpen(int32_t connection) const;
  // Every byte received on the connection, in order.
  Bytes Received(int32_t connection) const;
  size_t ReceivedSize(int32_t connection) const;

 private:
  struct Listener;
  struct Connection;

  void Run();
  void Pass();
  void AcceptAll(Listener& listener);
  void ReadFrom(Connection& connection);
  void Cut(Connection& connection);
  void Dispatch(Connection& connection, const JournalEntry& entry, IntrusivePtr<MemoryFile> body);
  void WriteTo(Connection& connection);
  void Timers();
  void CloseConnection(Connection& connection);
  void Record(const JournalEntry& entry);
  Connection* Find(int32_t connection);
  const Connection* Find(int32_t connection) const;
  Bytes Frame(uint16_t id, const Bytes& body, uint8_t flags) const;

  FramingParams params_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::map<std::string, std::unique_ptr<Listener>> listeners_;
  std::map<int32_t, std::unique_ptr<Connection>> connections_;
  int32_t nextConnection_ = 1;
  uint64_t passes_ = 0;  // poll passes ended
  std::vector<JournalEntry> journal_;
  std::function<void(const JournalEntry&)> observer_;
  std::thread thread_;
};

}  // namespace qlx::testpeer
