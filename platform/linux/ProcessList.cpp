/*
 * Lists, finds and kills processes of the current user by way of /proc, where numeric folder names
 * are process ids, the folder's owner tells whose process it is and the exe link leads to its
 * program. The calling process is left out of the list, so a search never answers with it, and
 * KillUserProcess refuses its id separately.
 */
#include "platform/ProcessList.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include "platform/linux/ExecutableLink.h"

namespace qlx::platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<int32_t> ParseId(const char* name) {
  const std::string_view text(name);
  // Demanding a first digit from 1 to 9 rejects "self", signs, zero and leading zeros before any
  // number is parsed.
  if (text.empty() || text.front() < '1' || text.front() > '9') return std::nullopt;
  int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole name must be a number that fits: "12a" stops early and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

bool OwnedByCurrentUser(int32_t id) {
  struct stat info {};
  const std::string folder = "/proc/" + std::to_string(id);
  return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

std::string ExecutableOf(int32_t id) { return ReadExecutableLink("/proc/" + std::to_string(id) + "/exe"); }

}  // namespace

std::vector<ProcessEntry> ListUserProcesses() {
  std::vector<ProcessEntry> processes;
  std::unique_ptr<DIR, DirCloser> proc(::opendir("/proc"));
  if (!proc) return processes;
  const int32_t self = static_cast<int32_t>(::getpid());
  while (const dirent* entry = ::readdir(proc.get())) {
    const auto id = ParseId(entry->d_name);
    // A process that ends during the walk fails the ownership check and is skipped.
    if (!id || *id == self || !OwnedByCurrentUser(*id)) continue;
    std::string executable = ExecutableOf(*id);  // empty for kernel threads and zombies
    if (executable.empty()) continue;
    processes.push_back({*id, std::move(executable)});
  }
  // The ascending order also means that FindUserProcessRunning answers the lowest matching id.
  std::sort(processes.begin(), processes.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.id < b.id; });
  return processes;
}

int32_t FindUserProcessRunning(const std::string& program_path) {
  struct stat program {};
  if (program_path.empty() || ::stat(program_path.c_str(), &program) != 0) return 0;
  for (const ProcessEntry& process : ListUserProcesses()) {
    struct stat running {};
    const std::string link = "/proc/" + std::to_string(process.id) + "/exe";
    // Device and inode identify the file itself, so a program started through a link or another
    // path still matches. A process whose file was since replaced at the same path does not.
    if (::stat(link.c_str(), &running) == 0 && running.st_dev == program.st_dev &&
        running.st_ino == program.st_ino)
      return process.id;
  }
  return 0;
}

bool KillUserProcess(int32_t id) {
  // kill treats 0 and negative ids as groups of processes, so they must not reach it.
  if (id < 1 || id == static_cast<int32_t>(::getpid()) || !OwnedByCurrentUser(id)) return false;
  return ::kill(static_cast<pid_t>(id), SIGKILL) == 0;
}

}  // namespace qlx::platform
