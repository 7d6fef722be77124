/*
 * Checks that web addresses and local folders reach xdg-open unchanged and that refused targets
 * start nothing. The fixture sets up a new folder with a fake opener that writes what it received
 * to a file. Accepted targets are judged by the text of that file, refused ones by its absence and
 * by the logged line. File and log are renewed for each target, so no case sees the result of an
 * earlier one.
 */
#include "engine/core/system/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Environment.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;

// Puts the fake xdg-open first on PATH inside a fresh working folder.
class RunProgram : public testing::Test {
 protected:
  std::string WaitForOpener() { return opener_.WaitForOpener(); }

  qlx::test::ScopedWorkingFolder work_;
  // Built from the path of work_, so it must stay declared after it; output_ in turn refers into
  // opener_.
  qlx::test::FakeOpener opener_{work_.Path()};
  const fs::path& output_ = opener_.OutputPath();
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
    EXPECT_EQ(qlx::IsOpenableWebAddress(c.target), c.opened);
    auto log = AttachRecordingLog();
    fs::remove(output_);
    qlx::RunProgram(c.target);
    if (c.opened) {
      EXPECT_EQ(WaitForOpener(), "1\n[" + c.target + "]\n");
      EXPECT_TRUE(log->lines.empty());
    } else {
      // The missing file alone would not show a child that has yet to write it.
      EXPECT_EQ(qlx::test::CountOpenerChildren(), 0);
      EXPECT_FALSE(fs::exists(output_));
      EXPECT_EQ(log->Texts(), std::vector<std::string>{"RunProgram: refused: " + c.scheme});
    }
  }
  // A shell would have run the touch commands in the third target and left these names behind.
  for (const char* name : {"p", "q", "r"}) EXPECT_FALSE(fs::exists(work_.Path() / name)) << name;
  EXPECT_FALSE(fs::exists(fs::path(*qlx::platform::GetEnv("TMPDIR")) / "p"));
}

TEST_F(RunProgram, OpenLocalFolderTakesExistingFoldersOnly) {
  fs::create_directories(work_.Path() / "-h" / "language");
  // The name starts with a dash, so the opener must get the full path, which cannot be read as an
  // option.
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
