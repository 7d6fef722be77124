/*
 * Replaces the desktop opener with a shell script found first on PATH, then observes it through
 * the file it writes and through /proc. Waiting covers both signs, because the output can exist
 * before the child has been reaped. The PATH change affects the whole process, so overlapping
 * objects must be destroyed in reverse order.
 */
#include "tests/support/FakeOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"

namespace qlx::test {

namespace fs = std::filesystem;

int CountOpenerChildren() {
  const std::string own = fs::read_symlink("/proc/self").string();
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string stat = ReadFileText(entry.path() / "stat");
    // A command name may itself contain parentheses or blanks, so it runs from the first "(" to
    // the last ")". In "42 (xdg-open) Z 17", the fields after it give state Z and parent 17.
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state, parent;
    rest >> state >> parent;
    if (parent == own && stat.substr(open + 1, close - open - 1) == "xdg-open") ++count;
  }
  return count;
}

FakeOpener::FakeOpener(const fs::path& folder) {
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  output_ = folder / "opened.txt";
  // The script writes a .part file and renames it, so the output never appears half written.
  std::ofstream(bin / "xdg-open")
      << "#!/bin/sh\n"
         "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \""
      << output_.string() << ".part\"\nmv \"" << output_.string() << ".part\" \"" << output_.string()
      << "\"\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  path_ = platform::GetEnv("PATH").value_or("/usr/bin:/bin");
  platform::SetEnv("PATH", bin.string() + ":" + path_);
}

FakeOpener::~FakeOpener() { platform::SetEnv("PATH", path_); }

std::string FakeOpener::WaitForOpener() const {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline && (!fs::exists(output_) || CountOpenerChildren() != 0)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(CountOpenerChildren(), 0);
  return ReadFileText(output_);
}

bool FakeOpener::Opened() const { return fs::exists(output_); }

void FakeOpener::Forget() const {
  std::error_code error;
  fs::remove(output_, error);
}

}  // namespace qlx::test
