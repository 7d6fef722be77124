// A stand-in for the game's launcher in the start-up tests: holds the launcher's lock file in the runtime
// folder ($XDG_RUNTIME_DIR), prints "held", and sleeps until it is killed.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Environment.h"
#include "platform/LockFile.h"

int main() {
  const std::string folder = qlx::platform::GetEnv("XDG_RUNTIME_DIR").value_or(std::string());
  if (folder.empty()) return 2;
  qlx::platform::ExclusiveLockFile lock;
  if (lock.Acquire(folder + "/LauncherVorlind") != 0) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
