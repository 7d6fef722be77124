/*
 * Wraps IPv4 TCP sockets: name lookup, connecting with a time limit, listening on loopback,
 * accepting, and waiting for readiness through poll. SocketAddress keeps address and port in
 * network byte order, while the plain port parameters are in host order. Failing socket calls
 * leave their reason in errno, so LastSocketError has to be read before another call changes it.
 * Handles returned here belong to the caller, who ends them with CloseSocket.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace qlx::platform {

namespace {

sockaddr_in ToNative(const SocketAddress& address) {
  sockaddr_in native{};
  native.sin_family = AF_INET;
  native.sin_port = address.port;
  native.sin_addr.s_addr = address.address;
  return native;
}

// The steady clock keeps a deadline unaffected when the wall clock is set.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

uint16_t HostToNetwork16(uint16_t value) { return htons(value); }
uint16_t NetworkToHost16(uint16_t value) { return ntohs(value); }

int32_t LastSocketError() { return errno; }
void SetLastSocketError(int32_t error) { errno = error; }

bool IsWouldBlock(int32_t error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == EINTR;
}

int32_t TimedOutError() { return ETIMEDOUT; }

SocketHandle CreateTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool ResolveIpv4(const std::string& host, uint16_t port, SocketAddress& address) {
  in_addr numeric{};
  // A dotted address is taken as it is, without asking the resolver.
  if (::inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
    address.address = numeric.s_addr;
    address.port = htons(port);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (result != 0 || found == nullptr) {
    if (found != nullptr) ::freeaddrinfo(found);
    // getaddrinfo reports through its own codes and sets errno just for EAI_SYSTEM. Other failures
    // become EHOSTUNREACH, so that LastSocketError does not return a stale value.
    errno = (result == EAI_SYSTEM && errno != 0) ? errno : EHOSTUNREACH;
    return false;
  }
  // The AF_INET hint makes this cast valid. The first result is used, and its address is copied
  // out before the list is freed.
  const auto* native = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  address.address = native->sin_addr.s_addr;
  address.port = htons(port);
  ::freeaddrinfo(found);
  return true;
}

bool SetNonBlocking(SocketHandle socket) {
  const int flags = ::fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  return ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The socket is left in non-blocking mode afterwards, whether or not the connection succeeds. On
// failure it stays open and the caller still has to close it.
bool ConnectWithTimeout(SocketHandle socket, const SocketAddress& address, int64_t timeoutMs) {
  if (!SetNonBlocking(socket)) return false;
  const sockaddr_in native = ToNative(address);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&native), sizeof native) == 0) return true;
  // An interrupted connect carries on in the background, so EINTR is waited out like EINPROGRESS.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  // A negative timeout counts as zero, and a connection still in progress then fails at once with
  // ETIMEDOUT.
  const int64_t deadline = NowMs() + std::max<int64_t>(timeoutMs, 0);
  for (;;) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      errno = ETIMEDOUT;
      return false;
    }
    pollfd entry{socket, POLLOUT, 0};
    // Slices of at most 1000 ms keep the cast to int in range. With 2500 ms left, poll waits for
    // up to 1000, 1000 and then about 500.
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) continue;
    int error = 0;
    socklen_t length = sizeof error;
    // poll also wakes when the connection was refused, so readiness alone proves nothing. SO_ERROR
    // holds the real outcome, and reading it clears it, hence the copy into errno.
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
    if (error != 0) {
      errno = error;
      return false;
    }
    return true;
  }
}

bool PendingBytes(SocketHandle socket, int32_t& count) {
  int pending = 0;
  if (::ioctl(socket, FIONREAD, &pending) != 0) return false;
  count = pending;
  return true;
}

// Zero for a non-zero size means the peer has closed its side, and -1 means an error, which
// includes having no data yet on a non-blocking socket.
int64_t Receive(SocketHandle socket, void* buffer, size_t size) { return ::recv(socket, buffer, size, 0); }

int64_t Send(SocketHandle socket, const void* data, size_t size) {
  // MSG_NOSIGNAL turns a write to a closed connection into EPIPE, where SIGPIPE would by default
  // end the process. The result may be less than size.
  return ::send(socket, data, size, MSG_NOSIGNAL);
}

void ShutdownBoth(SocketHandle socket) {
  if (socket != kInvalidSocket) ::shutdown(socket, SHUT_RDWR);
}

void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) ::close(socket);
}

std::string AddressToString(const SocketAddress& address) {
  in_addr native{};
  native.s_addr = address.address;
  char text[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &native, text, sizeof text) == nullptr) return std::string();
  return std::string(text);
}

bool SocketSet::Contains(SocketHandle socket) const {
  return std::find(sockets_.begin(), sockets_.end(), socket) != sockets_.end();
}

// Both sets are input and output: on return they hold just the sockets that are ready. A socket
// ready in both sets counts twice in the result. On failure both are emptied and the result is -1.
int32_t Select(SocketSet& read, SocketSet& write, int32_t timeoutMs) {
  std::vector<pollfd> entries;
  entries.reserve(read.Sockets().size() + write.Sockets().size());
  for (SocketHandle socket : read.Sockets()) entries.push_back({socket, POLLIN, 0});
  for (SocketHandle socket : write.Sockets()) entries.push_back({socket, POLLOUT, 0});
  // With nothing to watch this returns at once and does not sleep for the timeout.
  if (entries.empty()) {
    return 0;
  }
  // poll takes a negative timeout as waiting forever, so it is raised to zero.
  const int result = ::poll(entries.data(), entries.size(), std::max(timeoutMs, 0));
  if (result < 0) {
    read.Clear();
    write.Clear();
    return -1;
  }
  // Errors and hang-ups count as ready in either set, so the caller's next read or write meets the
  // failure.
  const short failed = POLLERR | POLLHUP | POLLNVAL;
  // Read entries were added first, so the index tells the kinds apart: with two read sockets and
  // one write socket, index 2 is the write one. The count must be taken before the set is replaced
  // below.
  const size_t readCount = read.Sockets().size();
  int32_t ready = 0;
  std::vector<SocketHandle> readable;
  std::vector<SocketHandle> writable;
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool isRead = i < readCount;
    const short wanted = isRead ? POLLIN : POLLOUT;
    if ((entries[i].revents & (wanted | failed)) == 0) continue;
    (isRead ? readable : writable).push_back(entries[i].fd);
    ++ready;
  }
  read.MutableSockets() = std::move(readable);
  write.MutableSockets() = std::move(writable);
  return ready;
}

SocketHandle ListenLoopback(uint16_t port, int32_t backlog, uint16_t& boundPort) {
  const SocketHandle socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (socket < 0) return kInvalidSocket;
  // SO_REUSEADDR lets the port be bound again while old connections on it are still in TIME_WAIT.
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in native{};
  native.sin_family = AF_INET;
  native.sin_port = htons(port);
  native.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof native;
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0 ||
      ::listen(socket, backlog) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&native), &length) != 0) {
    // close may overwrite errno, so the cause of the failure is kept across it.
    const int error = errno;
    ::close(socket);
    errno = error;
    return kInvalidSocket;
  }
  // For port 0 the kernel picks a free one, and getsockname has put the real number into native.
  boundPort = ntohs(native.sin_port);
  return socket;
}

// Reserves a loopback port without listening on it, so connection attempts there are refused while
// the handle is open. sin_port stays zero, which lets the kernel choose the number.
SocketHandle BindLoopback(uint16_t& boundPort) {
  const SocketHandle socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (socket < 0) return kInvalidSocket;
  sockaddr_in native{};
  native.sin_family = AF_INET;
  native.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof native;
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&native), sizeof native) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&native), &length) != 0) {
    const int error = errno;
    ::close(socket);
    errno = error;
    return kInvalidSocket;
  }
  boundPort = ntohs(native.sin_port);
  return socket;
}

SocketHandle Accept(SocketHandle listener, SocketAddress* peer) {
  sockaddr_in native{};
  socklen_t length = sizeof native;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is asked
  // for here.
  const SocketHandle socket =
      ::accept4(listener, reinterpret_cast<sockaddr*>(&native), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (socket < 0) return kInvalidSocket;
  if (peer != nullptr) {
    peer->address = native.sin_addr.s_addr;
    peer->port = native.sin_port;
  }
  return socket;
}

}  // namespace qlx::platform
