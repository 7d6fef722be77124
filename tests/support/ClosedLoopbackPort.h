#pragma once

#include <cstdint>

namespace qlx::test {

// A port on 127.0.0.1 that refuses every connection for the lifetime of the object: a socket is bound to it
// but never listens, so no other test or process can take the port in between.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  uint16_t Port() const { return port_; }

 private:
  uint16_t port_ = 0;
  int32_t socket_ = -1;
};

}  // namespace qlx::test
