#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::platform {

struct ProcessEntry {
  int32_t id = 0;
  std::string executable;  // the path of its program
};

// The current user's running processes other than the calling one, ordered by id.
std::vector<ProcessEntry> ListUserProcesses();

// Ends a process of the current user with SIGKILL. False for ids below 1, the calling process, another
// user's process, or when the signal cannot be sent.
bool KillUserProcess(int32_t id);

// The lowest id of a process of the current user, other than the calling one, whose /proc/<id>/exe is the
// file at `program_path` (the same file, not just the same name); 0 when there is none.
int32_t FindUserProcessRunning(const std::string& program_path);

}  // namespace qlx::platform
