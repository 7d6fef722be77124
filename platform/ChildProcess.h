#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::platform {

// How a child process ended.
struct ProcessExit {
  enum class Kind { Exited, Signalled, TimedOut, NotStarted };
  Kind kind = Kind::NotStarted;
  int32_t code = 0;  // exit status for Exited, signal number for Signalled
};

// A program started without a shell. The destructor kills and reaps a child that still runs.
class ChildProcess {
 public:
  // Starts argv[0] (searched in PATH when it holds no "/") with argv as its arguments and the current
  // environment plus `environment` ("NAME=value" entries; a name given here replaces the inherited one).
  // With an output path, the child's standard output goes to that file (created 0600 or emptied). With a
  // working folder the child starts in it; a detached child runs in a session of its own.
  static ChildProcess Spawn(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment = {},
                            const std::string& output_path = std::string(),
                            const std::string& working_folder = std::string(), bool detached = false);

  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool Started() const { return pid_ > 0; }
  // The child's process id; 0 when none was started.
  int32_t Pid() const { return pid_; }
  // errno of a failed start, 0 otherwise.
  int32_t StartError() const { return startError_; }

  // Lets the child run on after this object (it is no longer killed or waited for); answers its process
  // id, 0 when none was started.
  int32_t Release();

  // Whether the child has ended, without collecting its exit: Wait still reports it.
  bool HasEnded() const;
  // Asks the child to end (SIGTERM), so that it can clean up; Wait collects it.
  void Terminate();

  // Waits up to timeout_ms for the child to end; a child still running then is killed and reported TimedOut.
  ProcessExit Wait(uint32_t timeout_ms);

 private:
  void KillAndReap();

  int32_t pid_ = 0;
  int32_t startError_ = 0;
};

}  // namespace qlx::platform
