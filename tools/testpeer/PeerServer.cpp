/*
 * Runs a loopback TCP server on a thread of its own. Each pass of that thread accepts connections,
 * reads bytes, cuts them into frames, journals each frame and hands requests to the listener's
 * handler, whose answers go to the connection's output or its delayed queue. Public methods merely
 * change or read the shared state under the one mutex; the thread does the sending and wakes the
 * waiting callers after every pass. Handlers and the observer run on that thread with the mutex
 * held, so a call from them to a method that locks it, such as Push or CloseAfter, would deadlock;
 * handlers answer through the exchange instead.
 */
#include "tools/testpeer/PeerServer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "platform/TcpSocket.h"
#include "tools/testpeer/FrameReader.h"

namespace qlx::testpeer {

namespace {

// The longest a pass sleeps. Output queued by another thread, a due answer or a stop request may
// wait about this long before it is noticed.
constexpr int32_t kPassWaitMs = 10;
constexpr int32_t kReadChunk = 65536;

int64_t NowMs() {
  // The steady clock does not jump when the system time is set, so delays and intervals stay
  // correct. Its values mean something only in comparison with each other.
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct PeerServer::Listener {
  std::string name;
  platform::SocketHandle socket = platform::kInvalidSocket;
  uint16_t port = 0;
  std::map<uint16_t, PeerHandler> handlers;
  PeerHandler defaultHandler;
  int64_t keepAliveInterval = 0;
  std::vector<int32_t> accepted;
  // Index into accepted of the next connection that WaitForConnection gives out.
  size_t handedOut = 0;
};

// A closed connection stays in the map with open false, so that IsOpen, Received and ReceivedSize
// can still answer for it.
struct PeerServer::Connection {
  int32_t id = 0;
  Listener* listener = nullptr;
  platform::SocketHandle socket = platform::kInvalidSocket;
  bool open = true;
  // When false the socket is left out of the read set: arriving bytes stay in the system's buffer,
  // and the other end's close goes unnoticed.
  bool reading = true;
  bool closeWhenSent = false;
  // Steady time of the requested close; a negative value means none is set.
  int64_t closeAt = -1;
  int64_t lastSend = 0;
  // Received bytes not yet cut into frames; received below keeps everything that came in, broken
  // frames included.
  IntrusivePtr<MemoryFile> input = MakeIntrusive<MemoryFile>();
  Bytes output;
  Bytes received;
  // Answers held back until their time (system milliseconds), in order.
  std::vector<std::pair<int64_t, Bytes>> delayed;
};

PeerServer::PeerServer(const FramingParams& params) : params_(params) {
  // Started in the body, when the other members are already constructed, because Run uses them at
  // once.
  thread_ = std::thread(&PeerServer::Run, this);
}

PeerServer::~PeerServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a worker about to wait on changed_ cannot miss it.
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
  // The worker has ended by now, so the maps need no lock. Output still queued or delayed is
  // dropped.
  for (auto& [id, connection] : connections_) CloseConnection(*connection);
  for (auto& [name, listener] : listeners_) platform::CloseSocket(listener->socket);
}

uint16_t PeerServer::AddListener(const std::string& name, uint16_t port) {
  // A result of 0 means that listening failed and no listener was stored.
  uint16_t bound = 0;
  const platform::SocketHandle socket = platform::ListenLoopback(port, 16, bound);
  if (socket == platform::kInvalidSocket) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  auto listener = std::make_unique<Listener>();
  listener->name = name;
  listener->socket = socket;
  listener->port = bound;
  auto& slot = listeners_[name];
  if (slot) platform::CloseSocket(slot->socket);
  slot = std::move(listener);
  return bound;
}

uint16_t PeerServer::GetPort(const std::string& listener) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = listeners_.find(listener);
  return found != listeners_.end() ? found->second->port : 0;
}

void PeerServer::OnRequest(const std::string& listener, uint16_t id, PeerHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = listeners_.find(listener);
  // An unknown name is ignored, here and in the two setters below, so AddListener has to come
  // first. A second handler for the same id replaces the first.
  if (found != listeners_.end()) found->second->handlers[id] = std::move(handler);
}

void PeerServer::SetDefaultHandler(const std::string& listener, PeerHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = listeners_.find(listener);
  if (found != listeners_.end()) found->second->defaultHandler = std::move(handler);
}

void PeerServer::SetAutoKeepAlive(const std::string& listener, int64_t intervalMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = listeners_.find(listener);
  if (found != listeners_.end()) found->second->keepAliveInterval = intervalMs;
}

void PeerServer::SetObserver(std::function<void(const JournalEntry&)> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observer_ = std::move(observer);
}

Bytes PeerServer::Frame(uint16_t id, const Bytes& body, uint8_t flags) const {
  // Uses nothing but params_ and takes no lock: Dispatch calls it while the mutex is already held.
  return BuildFrame(CommandPayload(id, body), flags, {}, params_);
}

bool PeerServer::Push(int32_t connection, uint16_t id, const Bytes& body, uint8_t flags) {
  return SendRaw(connection, Frame(id, body, flags));
}

// True means queued, not sent; a later pass does the sending. The queueing time already counts as
// the last send and so puts off the next automatic keep-alive.
bool PeerServer::SendRaw(int32_t connection, const Bytes& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  Connection* found = Find(connection);
  if (found == nullptr || !found->open) return false;
  found->output.insert(found->output.end(), bytes.begin(), bytes.end());
  found->lastSend = NowMs();
  return true;
}

bool PeerServer::SendKeepAlive(int32_t connection) {
  return SendRaw(connection, BuildFrame({}, kFrameKeepAlive, {}, params_));
}

void PeerServer::CloseAfter(int32_t connection, int64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A later call replaces the earlier time. Reaching it is not enough to close: Timers also waits
  // for the queues to empty.
  if (Connection* found = Find(connection)) found->closeAt = NowMs() + ms;
}

void PeerServer::SetReading(int32_t connection, bool reading) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Connection* found = Find(connection)) found->reading = reading;
}

bool PeerServer::WaitFor(uint16_t id, int64_t limitMs) {
  return WaitUntil(
      [&] {
        // The whole journal is searched, so a request that came before the call counts as well.
        // Since a pass records and handles under one lock, the request's handler has already run
        // when this returns true.
        for (const JournalEntry& entry : journal_) {
          if (entry.id && *entry.id == id) return true;
        }
        return false;
      },
      limitMs);
}

bool PeerServer::WaitForJournal(size_t n, int64_t limitMs) {
  return WaitUntil([&] { return journal_.size() >= n; }, limitMs);
}

std::optional<int32_t> PeerServer::WaitForConnection(const std::string& listener, int64_t limitMs) {
  std::optional<int32_t> result;
  WaitUntil(
      [&] {
        const auto found = listeners_.find(listener);
        if (found == listeners_.end()) return false;
        Listener& entry = *found->second;
        if (entry.handedOut >= entry.accepted.size()) return false;
        // The predicate changes state, which works because the wait ends the first time it gives
        // true: one call takes one id. With accepted {4, 7} and handedOut 1 the result is 7 and
        // handedOut becomes 2. On a timeout nothing is taken and the result stays empty.
        result = entry.accepted[entry.handedOut++];
        return true;
      },
      limitMs);
  return result;
}

bool PeerServer::WaitUntil(const std::function<bool()>& predicate, int64_t limitMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate runs with the mutex held and must not lock it. It is tested before the first
  // wait and again after each pass.
  return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), predicate);
}

bool PeerServer::WaitAllClosed(int64_t limitMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The second pass from now starts after the call: it accepts a connection still in a listener's queue.
  const uint64_t first = passes_ + 2;
  // With passes_ at 10 the wait needs 12, as pass 11 may have looked at the listeners before the
  // call. If no connection was ever made, two passes are enough for true.
  return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [this, first] {
    return passes_ >= first && std::none_of(connections_.begin(), connections_.end(),
                                            [](const auto& entry) { return entry.second->open; });
  });
}

std::vector<JournalEntry> PeerServer::Journal() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return journal_;
}

bool PeerServer::IsOpen(int32_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Connection* found = Find(connection);
  return found != nullptr && found->open;
}

Bytes PeerServer::Received(int32_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Connection* found = Find(connection);
  return found != nullptr ? found->received : Bytes();
}

size_t PeerServer::ReceivedSize(int32_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Connection* found = Find(connection);
  return found != nullptr ? found->received.size() : 0;
}

PeerServer::Connection* PeerServer::Find(int32_t connection) {
  // The caller must hold the mutex, for the lookup and for as long as it uses the fields behind
  // the pointer.
  const auto found = connections_.find(connection);
  return found != connections_.end() ? found->second.get() : nullptr;
}

const PeerServer::Connection* PeerServer::Find(int32_t connection) const {
  const auto found = connections_.find(connection);
  return found != connections_.end() ? found->second.get() : nullptr;
}

void PeerServer::Run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
    }
    Pass();
    // Woken after every pass, even an idle one, since WaitAllClosed counts passes. The mutex is
    // free between passes, which lets the callers in.
    changed_.notify_all();
  }
}

void PeerServer::Pass() {
  platform::SocketSet read;
  platform::SocketSet write;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [name, listener] : listeners_) read.Add(listener->socket);
    for (auto& [id, connection] : connections_) {
      if (!connection->open) continue;
      if (connection->reading) read.Add(connection->socket);
      // Asked for only when there is something to send: an idle socket is nearly always writable,
      // and Select would return at once in a busy loop.
      if (!connection->output.empty()) write.Add(connection->socket);
    }
  }
  // With no socket to watch, the pass waits on the condition instead of Select, and a stop request
  // ends that wait early. It still counts as a pass, or WaitAllClosed would run into its limit.
  if (read.Empty() && write.Empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kPassWaitMs), [this] { return stop_; });
    ++passes_;
    return;
  }
  // Runs without the mutex, so other threads can queue output and read the journal meanwhile.
  platform::Select(read, write, kPassWaitMs);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [name, listener] : listeners_) {
    if (read.Contains(listener->socket)) AcceptAll(*listener);
  }
  for (auto& [id, connection] : connections_) {
    if (connection->open && read.Contains(connection->socket)) ReadFrom(*connection);
    // Open is tested again because ReadFrom may just have closed the connection.
    if (connection->open && write.Contains(connection->socket)) WriteTo(*connection);
  }
  Timers();
  ++passes_;
}

void PeerServer::AcceptAll(Listener& listener) {
  for (;;) {
    const platform::SocketHandle socket = platform::Accept(listener.socket, nullptr);
    // The loop relies on Accept giving the invalid handle once the queue is empty, rather than
    // blocking.
    if (socket == platform::kInvalidSocket) return;
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnection_++;
    connection->listener = &listener;
    connection->socket = socket;
    connection->lastSend = NowMs();
    listener.accepted.push_back(connection->id);
    connections_[connection->id] = std::move(connection);
  }
}

void PeerServer::ReadFrom(Connection& connection) {
  uint8_t buffer[kReadChunk];
  const int64_t received = platform::Receive(connection.socket, buffer, sizeof buffer);
  // Zero bytes means that the other end has closed. A would-block error merely means nothing to
  // read now; other errors close the connection.
  if (received == 0 || (received < 0 && !platform::IsWouldBlock(platform::LastSocketError()))) {
    CloseConnection(connection);
    return;
  }
  if (received < 0) return;
  connection.received.insert(connection.received.end(), buffer, buffer + received);
  // Cut moves the position about, so new bytes must first be placed behind the unfinished frame
  // left from the last read.
  connection.input->Seek(0, BaseFile::kSeekEnd);
  connection.input->Write(buffer, static_cast<int32_t>(received));
  Cut(connection);
}

void PeerServer::Cut(Connection& connection) {
  MemoryFile& input = *connection.input;
  input.Seek(0, BaseFile::kSeekBegin);
  const int32_t size = input.GetSize();
  while (connection.open && static_cast<size_t>(size - input.GetPosition()) >= kFrameHeaderSize) {
    const int32_t start = input.GetPosition();
    const FrameHeader header = ReadFrameHeader(input.GetData() + start);
    input.Seek(static_cast<int32_t>(kFrameHeaderSize), BaseFile::kSeekCurrent);
    JournalEntry entry;
    entry.listener = connection.listener->name;
    entry.connection = connection.id;
    entry.wireFlags = header.flags;
    entry.length = header.length;
    entry.checksum = header.checksum;
    if (header.signature != kFrameSignature)
      entry.error = 1;
    else if (header.length < 0 || header.length > params_.maxDatagramSize)
      entry.error = 2;
    // With a wrong signature or length there is no telling where the next frame begins, so the
    // entry is journaled and the connection closed.
    if (entry.error != 0) {
      Record(entry);
      CloseConnection(connection);
      return;
    }
    // The frame is incomplete. Going back to its header lets the next read parse it afresh, and it
    // is not journaled until it is whole.
    if (size - input.GetPosition() < header.length) {
      input.Seek(start, BaseFile::kSeekBegin);
      break;
    }
    const uint8_t* from = input.GetData() + input.GetPosition();
    Bytes content(from, from + header.length);
    input.Seek(header.length, BaseFile::kSeekCurrent);
    entry.error = UnpackFrame(header, content, params_);
    if (entry.error != 0) {
      Record(entry);
      CloseConnection(connection);
      return;
    }
    entry.keepAlive = (header.flags & kFrameKeepAlive) != 0;
    if (content.size() >= 2) {
      // The id has its low byte first: 0xFB 0x01 gives 251 + 256 = 507. Content shorter than two
      // bytes has no id and is journaled without being dispatched.
      entry.id = static_cast<uint16_t>(content[0] | content[1] << 8);
      entry.bodyHex = ToHex(content.data() + 2, content.size() - 2);
    } else {
      entry.bodyHex = ToHex(content.data(), content.size());
    }
    auto body = MakeIntrusive<MemoryFile>(static_cast<int32_t>(content.size()));
    if (!content.empty()) body->Write(content.data(), static_cast<int32_t>(content.size()));
    body->Seek(0, BaseFile::kSeekBegin);
    // Recorded before the handler runs, so the observer sees a request ahead of its handling.
    // Keep-alives are recorded too but reach no handler.
    Record(entry);
    if (!entry.keepAlive && entry.id) Dispatch(connection, entry, body);
  }
  // The unfinished rest moves to the front: with 100 bytes and the position at 60, 40 bytes are
  // moved and the size becomes 40. The ranges may overlap, hence memmove.
  const int32_t tail = size - input.GetPosition();
  if (tail > 0 && input.GetPosition() > 0)
    std::memmove(input.GetData(), input.GetData() + input.GetPosition(), tail);
  input.SetSize(tail);
}

void PeerServer::Dispatch(Connection& connection, const JournalEntry& entry, IntrusivePtr<MemoryFile> body) {
  Listener& listener = *connection.listener;
  const auto found = listener.handlers.find(*entry.id);
  // A handler for the id wins over the listener's default; with neither, the request stays in the
  // journal unanswered.
  const PeerHandler& handler = found != listener.handlers.end() ? found->second : listener.defaultHandler;
  if (!handler) return;
  auto rest = MakeIntrusive<MemoryFile>();
  // The first two bytes are the id; a request of just those gives the handler an empty body.
  if (body->GetSize() > 2) rest->Write(body->GetData() + 2, body->GetSize() - 2);
  rest->Seek(0, BaseFile::kSeekBegin);
  PeerExchange exchange(listener.name, connection.id, *entry.id, rest);
  handler(exchange);
  for (const auto& answer : exchange.Answers()) {
    const Bytes frame = answer.raw ? answer.body : Frame(answer.id, answer.body, answer.flags);
    // Read after the handler has returned, so DelayReply also holds back answers given before it
    // was called. Both delays add up: 500 for the exchange and 200 for the answer make 700 ms. An
    // answer without delay overtakes earlier delayed ones.
    const int64_t delay = exchange.ReplyDelay() + answer.delayMs;
    if (delay > 0) {
      // Kept in order of their times; equal times keep the order they were given in.
      const int64_t due = NowMs() + delay;
      const auto at = std::find_if(connection.delayed.begin(), connection.delayed.end(),
                                   [&](const auto& queued) { return queued.first > due; });
      connection.delayed.emplace(at, due, frame);
      continue;
    }
    connection.output.insert(connection.output.end(), frame.begin(), frame.end());
    connection.lastSend = NowMs();
  }
  if (exchange.ClosesAfterReply()) connection.closeWhenSent = true;
}

void PeerServer::WriteTo(Connection& connection) {
  while (!connection.output.empty()) {
    const int64_t sent =
        platform::Send(connection.socket, connection.output.data(), connection.output.size());
    if (sent > 0) {
      // Send may take just part of the output: of 100 bytes with 60 sent, the last 40 stay for the
      // next round.
      connection.output.erase(connection.output.begin(), connection.output.begin() + sent);
      continue;
    }
    if (sent < 0 && !platform::IsWouldBlock(platform::LastSocketError())) CloseConnection(connection);
    return;
  }
}

void PeerServer::Timers() {
  const int64_t now = NowMs();
  for (auto& [id, connection] : connections_) {
    if (!connection->open) continue;
    // The queue is sorted by time, so the first entry that is not yet due ends the search.
    while (!connection->delayed.empty() && now >= connection->delayed.front().first) {
      const Bytes& frame = connection->delayed.front().second;
      connection->output.insert(connection->output.end(), frame.begin(), frame.end());
      connection->lastSend = now;
      connection->delayed.erase(connection->delayed.begin());
    }
    const int64_t interval = connection->listener->keepAliveInterval;
    // An interval of 0 turns this off. Answers released just above have renewed lastSend, so no
    // keep-alive follows directly behind them.
    if (interval > 0 && now - connection->lastSend >= interval) {
      const Bytes frame = BuildFrame({}, kFrameKeepAlive, {}, params_);
      connection->output.insert(connection->output.end(), frame.begin(), frame.end());
      connection->lastSend = now;
    }
    // Both closes wait until what was queued before them has gone out.
    const bool due = connection->closeWhenSent || (connection->closeAt >= 0 && now >= connection->closeAt);
    if (due && connection->output.empty() && connection->delayed.empty()) CloseConnection(*connection);
  }
}

void PeerServer::CloseConnection(Connection& connection) {
  // Makes a second call harmless, as when the destructor goes over connections that closed
  // earlier. The map entry is kept, so callers may close while looping over connections_.
  if (!connection.open) return;
  connection.open = false;
  platform::ShutdownBoth(connection.socket);
  platform::CloseSocket(connection.socket);
  connection.socket = platform::kInvalidSocket;
}

void PeerServer::Record(const JournalEntry& entry) {
  journal_.push_back(entry);
  if (observer_) observer_(entry);
}

}  // namespace qlx::testpeer
