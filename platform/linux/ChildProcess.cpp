/*
 * Starts a program with posix_spawnp and owns its process id until the child is reaped, released
 * or moved to another object. A pid_ of zero means that nothing is owned, and the paths that
 * collect the child reset it, so a number the system may reuse is not signalled later. HasEnded
 * looks without collecting, while Wait collects the exit and kills the child at its deadline.
 * Destruction and move assignment kill and reap a child that is still owned.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

extern char** environ;

namespace qlx::platform {

namespace {

// An entry without '=' counts as a name in full, since find() then answers npos.
std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the given entries added or replacing those of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string inherited(*entry);
    bool replaced = false;
    for (const std::string& added : extra)
      replaced = replaced || VariableName(added) == VariableName(inherited);
    if (!replaced) merged.push_back(inherited);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The pointers reach into the given strings, which must stay alive and unchanged while the result
// is in use. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> PointerArray(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

ProcessExit FromStatus(int status) {
  if (WIFEXITED(status)) return {ProcessExit::Kind::Exited, WEXITSTATUS(status)};
  if (WIFSIGNALED(status)) return {ProcessExit::Kind::Signalled, WTERMSIG(status)};
  return {ProcessExit::Kind::Signalled, 0};
}

}  // namespace

ChildProcess ChildProcess::Spawn(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& environment, const std::string& output_path,
                                 const std::string& working_folder, bool detached) {
  ChildProcess child;
  if (argv.empty() || argv.front().empty()) {
    child.startError_ = EINVAL;
    return child;
  }
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = MergedEnvironment(environment);
  std::vector<char*> argument_pointers = PointerArray(arguments);
  std::vector<char*> variable_pointers = PointerArray(variables);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // Only standard output is redirected; standard error stays the one inherited from this process.
  if (!output_path.empty())
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order they were added, so a relative output path is resolved in the
  // caller's folder, before this change of folder.
  if (!working_folder.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  // A new session frees the child from the caller's terminal, but this object still owns it: to
  // outlive the object, the child must also be released.
  if (detached) ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int result = ::posix_spawnp(&pid, argument_pointers[0], &actions, &attributes,
                                    argument_pointers.data(), variable_pointers.data());
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (result != 0) {
    child.startError_ = result;
    return child;
  }
  child.pid_ = pid;
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), startError_(other.startError_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is ended first; overwriting its id would leave it running with nobody
    // to reap it.
    KillAndReap();
    pid_ = std::exchange(other.pid_, 0);
    startError_ = other.startError_;
  }
  return *this;
}

ChildProcess::~ChildProcess() { KillAndReap(); }

// Gives up ownership without touching the process: the destructor then has nothing to kill, and
// the caller takes over reaping.
int32_t ChildProcess::Release() { return std::exchange(pid_, 0); }

bool ChildProcess::HasEnded() const {
  if (pid_ <= 0) return true;
  siginfo_t info{};
  // WNOWAIT leaves an ended child collectable, so a later Wait still gets its exit status.
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
    if (errno != EINTR) return true;
  }
  // With WNOHANG, waitid also succeeds while the child runs; si_pid then stays at zero.
  return info.si_pid == pid_;
}

void ChildProcess::Terminate() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

ProcessExit ChildProcess::Wait(uint32_t timeout_ms) {
  if (pid_ <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = 0;
      return FromStatus(status);
    }
    // The child can no longer be waited for, so its status is unknown and is reported as signal 0.
    if (done < 0 && errno != EINTR) {
      pid_ = 0;
      return {ProcessExit::Kind::Signalled, 0};
    }
    // Tested after waitpid, so even a timeout of 0 collects a child that has already ended before
    // killing is considered.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  KillAndReap();
  return {ProcessExit::Kind::TimedOut, 0};
}

void ChildProcess::KillAndReap() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught, so this wait may block; it removes the zombie, and the exit status
  // is dropped.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
}

}  // namespace qlx::platform
