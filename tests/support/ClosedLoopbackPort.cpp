/*
 * Binds on construction and closes on destruction.
 */
#include "tests/support/ClosedLoopbackPort.h"

#include <stdexcept>

#include "platform/TcpSocket.h"

namespace qlx::test {

// port_ is declared before socket_, so its initial 0 is in place before BindLoopback writes the
// number.
ClosedLoopbackPort::ClosedLoopbackPort() : socket_(platform::BindLoopback(port_)) {
  if (socket_ == platform::kInvalidSocket)
    throw std::runtime_error("ClosedLoopbackPort: cannot bind a loopback port");
}

ClosedLoopbackPort::~ClosedLoopbackPort() { platform::CloseSocket(socket_); }

}  // namespace qlx::test
