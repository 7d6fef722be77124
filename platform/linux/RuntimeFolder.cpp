/*
 * Chooses the per-user runtime folder: XDG_RUNTIME_DIR when it is set, else a folder named after
 * the user id under TMPDIR or /tmp. Both candidates pass through the same check of type, owner and
 * permissions. The result holds either the path or a problem text, with the other one empty.
 */
#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Environment.h"

namespace qlx::platform {

namespace {

// Empty when the folder is safe for locks, else the reason.
std::string FolderProblem(const std::string& path) {
  struct stat status {};
  // lstat looks at the link itself, where stat would follow it and hide it from the next test.
  if (::lstat(path.c_str(), &status) != 0) return "cannot read " + path + ": " + std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return path + " is a link";
  if (!S_ISDIR(status.st_mode)) return path + " is not a folder";
  if (status.st_uid != ::getuid()) return path + " belongs to another user";
  // The mask covers all group and other bits: 0700 passes and 0750 fails.
  if ((status.st_mode & 077) != 0) return path + " is open to other users";
  return std::string();
}

RuntimeFolder CheckedRuntimeFolder(std::string path) {
  std::string problem = FolderProblem(path);
  if (!problem.empty()) return {std::string(), std::move(problem)};
  return {std::move(path), std::string()};
}

}  // namespace

RuntimeFolder FindRuntimeFolder() {
  const std::string runtime = GetEnv("XDG_RUNTIME_DIR").value_or(std::string());
  if (!runtime.empty()) {
    // A value that is set but unfit ends in a problem; the temporary folder is not tried instead.
    if (runtime.front() != '/') return {std::string(), "XDG_RUNTIME_DIR is not an absolute path"};
    return CheckedRuntimeFolder(runtime);
  }
  std::string temporary = GetEnv("TMPDIR").value_or(std::string());
  if (temporary.empty() || temporary.front() != '/') temporary = "/tmp";
  while (temporary.size() > 1 && temporary.back() == '/') temporary.pop_back();
  const std::string own = temporary + "/qlx-" + std::to_string(::getuid());
  // An existing entry is accepted here only because the check below still examines it.
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
    return {std::string(), "cannot create " + own + ": " + std::strerror(errno)};
  return CheckedRuntimeFolder(own);
}

}  // namespace qlx::platform
