/*
 * Passes an activation request between processes of the same executable by means of SIGUSR1. The
 * sender checks its target first, because SIGUSR1 by default ends a process that has no handler
 * for it. In the receiver the handler merely sets a flag, and TakeActivationSignal reads and
 * clears it in one step, so several signals between two takes count as one request.
 */
#include "platform/Activation.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace qlx::platform {

namespace {

std::atomic<bool> activation_requested{false};

void OnActivationSignal(int) { activation_requested.store(true); }

}  // namespace

int32_t CurrentProcessId() { return static_cast<int32_t>(::getpid()); }

bool RunsThisProgram(int32_t id) {
  // kill() treats zero and negative ids as process groups, so they are refused before any lookup.
  if (id < 1) return false;
  const std::string folder = "/proc/" + std::to_string(id);
  struct stat process {};
  struct stat theirs {};
  struct stat ours {};
  if (::stat(folder.c_str(), &process) != 0 || process.st_uid != ::getuid()) return false;
  if (::stat((folder + "/exe").c_str(), &theirs) != 0 || ::stat("/proc/self/exe", &ours) != 0) return false;
  // Device and inode together identify the executable, whatever path each process was started by.
  return theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
}

bool SendActivationSignal(int32_t id) {
  if (!RunsThisProgram(id)) return false;
  return ::kill(static_cast<pid_t>(id), SIGUSR1) == 0;
}

void InstallActivationHandler() {
  // A signal handler may touch only lock-free atomics; a hidden lock could deadlock with the
  // interrupted thread.
  static_assert(std::atomic<bool>::is_always_lock_free);
  struct sigaction action {};
  action.sa_handler = &OnActivationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &action, nullptr);
}

bool TakeActivationSignal() { return activation_requested.exchange(false); }

}  // namespace qlx::platform
