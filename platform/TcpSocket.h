#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qlx::platform {

// A TCP socket descriptor; kInvalidSocket when there is none.
using SocketHandle = int32_t;
inline constexpr SocketHandle kInvalidSocket = -1;

// An IPv4 address: family AF_INET, address and port both in network byte order.
struct SocketAddress {
  uint32_t address = 0;
  uint16_t port = 0;
};

uint16_t HostToNetwork16(uint16_t value);
uint16_t NetworkToHost16(uint16_t value);

// The error code of the last failed socket call on this thread (errno).
int32_t LastSocketError();
// Stores an error code as the last one (tests and callers that report a code they computed).
void SetLastSocketError(int32_t error);
// True for the codes that mean "try again later" (EAGAIN, EWOULDBLOCK, EINPROGRESS, EINTR).
bool IsWouldBlock(int32_t error);
// The code a bounded connect gives when its wait runs out.
int32_t TimedOutError();

// A new IPv4 stream socket (close-on-exec), or kInvalidSocket with the error stored.
SocketHandle CreateTcpSocket();

// Resolves host to its first IPv4 address (getaddrinfo with AF_INET); a numeric host needs no lookup.
// False with the error stored when nothing was found.
bool ResolveIpv4(const std::string& host, uint16_t port, SocketAddress& address);

// Connects without blocking and waits at most timeoutMs for the result. Leaves the socket non-blocking.
// False with the error stored on refusal, failure or time-out (TimedOutError()).
bool ConnectWithTimeout(SocketHandle socket, const SocketAddress& address, int64_t timeoutMs);

bool SetNonBlocking(SocketHandle socket);

// Bytes waiting to be received (FIONREAD); false with the error stored when the call fails.
bool PendingBytes(SocketHandle socket, int32_t& count);

// recv/send: the number of bytes moved, 0 from Receive when the peer closed, -1 with the error stored.
// Send never raises SIGPIPE.
int64_t Receive(SocketHandle socket, void* buffer, size_t size);
int64_t Send(SocketHandle socket, const void* data, size_t size);

void ShutdownBoth(SocketHandle socket);
void CloseSocket(SocketHandle socket);

// The address in dotted form ("127.0.0.1").
std::string AddressToString(const SocketAddress& address);

// The set of sockets of one readiness wait; after Select it holds only the ready ones.
class SocketSet {
 public:
  void Clear() { sockets_.clear(); }
  void Add(SocketHandle socket) { sockets_.push_back(socket); }
  bool Contains(SocketHandle socket) const;
  bool Empty() const { return sockets_.empty(); }
  const std::vector<SocketHandle>& Sockets() const { return sockets_; }
  std::vector<SocketHandle>& MutableSockets() { return sockets_; }

 private:
  std::vector<SocketHandle> sockets_;
};

// Waits at most timeoutMs (0: no wait) until a socket of read is readable or one of write is writable;
// leaves only the ready sockets in each set. A socket with an error or hang-up counts as ready.
// Answers the number of ready sockets, or -1 with the error stored.
int32_t Select(SocketSet& read, SocketSet& write, int32_t timeoutMs);

// Server side, for the loopback peer and the tests: a non-blocking listener on 127.0.0.1:port (0 lets the
// system choose); boundPort receives the port in host byte order.
SocketHandle ListenLoopback(uint16_t port, int32_t backlog, uint16_t& boundPort);
// For the tests: a socket bound to a system-chosen port of 127.0.0.1 that never listens, so connections to
// the port are refused while it is open; boundPort receives the port in host byte order.
SocketHandle BindLoopback(uint16_t& boundPort);
// Accepts one waiting connection as a non-blocking socket, or kInvalidSocket (error stored) when none.
SocketHandle Accept(SocketHandle listener, SocketAddress* peer);

}  // namespace qlx::platform
