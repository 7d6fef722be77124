#include "engine/core/system/RunProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts this process's children (any state, zombies included) whose command is xdg-open.
int CountOpenerChildren() {
  const std::string own = fs::read_symlink("/proc/self").string();
  int count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string stat = qlx::test::ReadFileText(entry.path() / "stat");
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

// Puts a fake xdg-open first on PATH; it writes its argument count and arguments to a file.
class RunProgram : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = work_.Path() / "bin";
    fs::create_directories(bin);
    output_ = work_.Path() / "opened.txt";
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\n"
           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \""
        << output_.string() << ".part\"\nmv \"" << output_.string() << ".part\" \"" << output_.string()
        << "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    path_ = qlx::platform::GetEnv("PATH").value_or("/usr/bin:/bin");
    qlx::platform::SetEnv("PATH", bin.string() + ":" + path_);
  }
  void TearDown() override { qlx::platform::SetEnv("PATH", path_); }

  // Waits until the opener wrote its file and no child of ours is left, zombies included.
  std::string WaitForOpener() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && (!fs::exists(output_) || CountOpenerChildren() != 0)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(CountOpenerChildren(), 0);
    return qlx::test::ReadFileText(output_);
  }

  qlx::test::ScopedWorkingFolder work_;
  fs::path output_;
  std::string path_;
};

TEST_F(RunProgram, OpensOnlyPlainWebAddressesAsOneArgument) {
  const struct {
    std::string target;
    bool opened;
    std::string scheme;  // of the refusal line
  } cases[] = {
      {"https://example.invalid/a?x=1", true, ""},
      {"HTTP://example.invalid/", true, ""},
      {"https://x/;touch${IFS}p$(touch${IFS}q)`touch${IFS}r`", true, ""},
      {"file:///etc/passwd", false, "file"},
      {"javascript:x", false, "javascript"},
      {"-h", false, ""},
      {"--help=https://x/", false, ""},
      {"http://a b", false, "http"},
      {"https://x/\nfoo", false, "https"},
      {"https://x/\tfoo", false, "https"},
      {"https://x/\x7f", false, "https"},
      {"https://x/;touch $TMPDIR/p", false, "https"},
      {"https:x", false, "https"},
      {"http:///etc", false, "http"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    auto log = AttachRecordingLog();
    fs::remove(output_);
    qlx::RunProgram(c.target);
    if (c.opened) {
      EXPECT_EQ(WaitForOpener(), "1\n[" + c.target + "]\n");
      EXPECT_TRUE(log->lines.empty());
    } else {
      EXPECT_EQ(CountOpenerChildren(), 0);
      EXPECT_FALSE(fs::exists(output_));
      EXPECT_EQ(log->Texts(), std::vector<std::string>{"RunProgram: refused: " + c.scheme});
    }
  }
  for (const char* name : {"p", "q", "r"}) EXPECT_FALSE(fs::exists(work_.Path() / name)) << name;
  EXPECT_FALSE(fs::exists(fs::path(*qlx::platform::GetEnv("TMPDIR")) / "p"));
}

TEST_F(RunProgram, OpenLocalFolderTakesExistingFoldersOnly) {
  fs::create_directories(work_.Path() / "-h" / "language");
  qlx::OpenLocalFolder(u"-h\\language");
  EXPECT_EQ(WaitForOpener(), "1\n[" + (work_.Path() / "-h" / "language").string() + "]\n");

  std::ofstream(work_.Path() / "file") << "x";
  for (const std::u16string path : {u"file", u"missing", u""}) {
    auto log = AttachRecordingLog();
    fs::remove(output_);
    qlx::OpenLocalFolder(path);
    EXPECT_FALSE(fs::exists(output_));
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].text.rfind("OpenLocalFolder: not a folder: ", 0), 0u);
  }
}

TEST_F(RunProgram, MissingOpenerIsLogged) {
  qlx::platform::SetEnv("PATH", (work_.Path() / "nothing").string());
  auto log = AttachRecordingLog();
  qlx::RunProgram("https://example.invalid/");
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"RunProgram: cannot start xdg-open"});
}

}  // namespace
