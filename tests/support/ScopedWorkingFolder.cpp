/*
 * Switches the process's working folder, which all threads share, and finds the source root for
 * tests.
 */
#include "tests/support/ScopedWorkingFolder.h"

#include <random>
#include <string>

#include "platform/Environment.h"

namespace qlx::test {

namespace fs = std::filesystem;

ScopedWorkingFolder::ScopedWorkingFolder() : previous_(fs::current_path()) {
  const fs::path base = platform::GetEnv("TMPDIR").value_or("/tmp");
  std::random_device device;
  do {
    path_ = base / ("work-" + std::to_string(device()));
  } while (!fs::create_directories(path_));
  fs::current_path(path_);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  // The error code overload keeps a failed return from throwing out of the destructor.
  std::error_code error;
  fs::current_path(previous_, error);
}

fs::path SourceRoot() {
  if (auto dir = platform::GetEnv("QLX_SOURCE_DIR")) return fs::path(*dir);
  return fs::current_path();
}

}  // namespace qlx::test
