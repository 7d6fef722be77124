#include "platform/Desktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace qlx::platform {

namespace {

// Owns a spawn attribute set for its lifetime.
class SpawnAttributes {
 public:
  SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
  ~SpawnAttributes() {
    if (ok_) ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // A new session and an empty signal mask.
  bool Prepare() {
    sigset_t empty;
    sigemptyset(&empty);
    return ok_ &&
           ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) == 0 &&
           ::posix_spawnattr_setsigmask(&attributes_, &empty) == 0;
  }
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
  bool ok_ = false;
};

void Reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int32_t OpenWithDesktop(const std::string& target) {
  if (target.find('\0') != std::string::npos) return 0;
  SpawnAttributes attributes;
  if (!attributes.Prepare()) return 0;
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, "xdg-open", nullptr, attributes.Get(), argv, environ) != 0) return 0;
  // The opener may run as long as the program it opened: wait for it off the caller's thread.
  try {
    std::thread(Reap, child).detach();
  } catch (const std::system_error&) {
    Reap(child);  // no thread to spare: wait here rather than leave a zombie
  }
  return static_cast<int32_t>(child);
}

}  // namespace qlx::platform
