#pragma once

#include <cstdint>
#include <string>

#include "platform/ChildProcess.h"

namespace qlx::test {

// An X server of one program run's own (Xvfb on a free display), so that no other test's window takes the
// keyboard focus from the driven program. Its one display mode is the size asked for, so a program
// configured for that size keeps it. Without Xvfb, or when it does not come up, the name is empty and the
// run keeps the inherited display.
class PrivateDisplay {
 public:
  // The server's standard output (where it writes its display number) goes to a file in the folder.
  PrivateDisplay(const std::string& folder, int32_t width, int32_t height);
  // Ends the server with SIGTERM, so that it removes its lock file and socket.
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N", or empty when there is no private server.
  const std::string& Name() const { return name_; }

 private:
  platform::ChildProcess server_;
  std::string name_;
};

}  // namespace qlx::test
