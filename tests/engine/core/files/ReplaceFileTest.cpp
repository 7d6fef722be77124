/*
 * Checks that saving a file either puts a complete new version in place or leaves the old one as
 * it was. The fixture prepares a folder under TMPDIR and the path of one target in it; tests then
 * look at the target's bytes and access rights and at what else is left in the folder. Further
 * tests start two writer processes on the same target and stop them mid-work, and plant leftovers,
 * links and a locked temporary to see which of them a save removes.
 */
#include "engine/core/files/ReplaceFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "platform/LockFile.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

namespace fs = std::filesystem;

// SetUp clears nothing, so the tests that count the entries of the folder depend on a TMPDIR
// without remains of earlier tests.
class ReplaceFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "saves";
    fs::create_directories(folder_);
    target_ = folder_ / "user.cfg";
  }
  std::u16string Target() const { return qlx::Utf8ToWide(target_.string()); }
  // The mask keeps the nine read, write and execute bits and drops special ones such as
  // set-user-ID.
  fs::perms Permissions() const { return fs::status(target_).permissions() & fs::perms::all; }

  fs::path folder_;
  fs::path target_;
};

TEST_F(ReplaceFile, CreatesAndReplacesWithOwnerOnlyAccessAndNoTemporaryLeft) {
  // The length 9 is given because the text contains a zero byte; built from the bare literal, the
  // string would end after "<a>".
  const std::string first("<a>\0b</a>", 9);
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), first));
  EXPECT_EQ(qlx::test::ReadFileText(target_), first);
  EXPECT_EQ(Permissions(), fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "second"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "second");
  EXPECT_EQ(Permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), ""));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "");
  // One entry means the target alone: three saves have left no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFile, BackslashesAreSeparators) {
  std::string path = target_.string();
  path[path.rfind('/')] = '\\';
  ASSERT_TRUE(qlx::ReplaceFileContents(qlx::Utf8ToWide(path), "x"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "x");
}

TEST_F(ReplaceFile, FailingWriteLeavesTheOldFileIntactAndNoTemporary) {
  // The name is as long as a name may be, so no temporary beside it can be made.
  const fs::path longest = folder_ / std::string(250, 'n');
  // A suffix such as .a1B2c3.tmp adds 11 characters, and 250 + 11 = 261 exceeds the usual limit of
  // 255 bytes for a file name.
  std::ofstream(longest, std::ios::binary) << "old";
  auto log = AttachRecordingLog();
  EXPECT_FALSE(qlx::ReplaceFileContents(qlx::Utf8ToWide(longest.string()), "new"));
  EXPECT_EQ(qlx::test::ReadFileText(longest), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].level, 3);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test; the
  // system's error text after it may vary.
  EXPECT_EQ(log->lines[0].text.rfind("ReplaceFileContents: \"" + longest.string() + "\" {WinAPI: ", 0), 0u)
      << log->lines[0].text;
}

TEST_F(ReplaceFile, NeverWritesThroughALinkAtTheOldTemporaryName) {
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "old"));
  const fs::path elsewhere = folder_ / "elsewhere";
  std::ofstream(elsewhere) << "untouched";
  // A save that opened this fixed name would write through the link into the other file. The link
  // also has to survive the cleanup, since its name lacks the six-character part of a temporary.
  fs::create_symlink(elsewhere, folder_ / "user.cfg.tmp");
  EXPECT_TRUE(qlx::ReplaceFileContents(Target(), "new"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "new");
  EXPECT_EQ(qlx::test::ReadFileText(elsewhere), "untouched");
  EXPECT_TRUE(fs::is_symlink(folder_ / "user.cfg.tmp"));
}

// Blocks until the writer whose standard output goes to the file reports that it is writing.
void WaitUntilWriting(const fs::path& report) {
  // The loop has no time limit, so the writer must print the word for the test to go on.
  while (qlx::test::ReadFileText(report).find("writing") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Two copies of the client saving one file, killed at random moments once both are writing: the file
// always holds one whole version, never an empty or cut one.
TEST_F(ReplaceFile, CompetingWritersKilledAtRandomLeaveOneWholeVersion) {
  const std::string stub = *qlx::platform::GetEnv("QLX_BINARY_DIR") + "/tests/writerstub";
  const fs::path reports = folder_.parent_path();
  // The fixed seed gives the same sequence of waiting times in every run.
  std::mt19937 random(20261214u);
  for (int32_t round = 0; round < 40; ++round) {
    // The report of the previous round already contains "writing" and would end the wait below
    // before the new process has begun.
    fs::remove(reports / "first.out");
    fs::remove(reports / "second.out");
    auto first = qlx::platform::ChildProcess::Spawn({stub, "replace", target_.string(), "first"}, {},
                                                    (reports / "first.out").string());
    auto second = qlx::platform::ChildProcess::Spawn({stub, "replace", target_.string(), "second"}, {},
                                                     (reports / "second.out").string());
    ASSERT_TRUE(first.Started() && second.Started());
    WaitUntilWriting(reports / "first.out");
    WaitUntilWriting(reports / "second.out");
    // The first wait lasts 30 to 89, the second 0 to 2. TimedOut is the wanted result: a writer
    // that ended by itself would not have been interrupted.
    EXPECT_EQ(first.Wait(30 + random() % 60).kind, qlx::platform::ProcessExit::Kind::TimedOut);
    EXPECT_EQ(second.Wait(random() % 3).kind, qlx::platform::ProcessExit::Kind::TimedOut);
    const std::string text = qlx::test::ReadFileText(target_);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + text.substr(0, 40));
    const size_t newline = text.find('\n');
    // An empty file stops here, before stoul is given text that is not a number.
    ASSERT_NE(newline, std::string::npos);
    const size_t length = std::stoul(text.substr(0, newline));
    // A version is a decimal length, a newline, that many bytes and the 5 characters of the end
    // mark. For a length of 10 the newline is at 2 and the size must be 2 + 1 + 10 + 5 = 18, so a
    // cut or mixed file does not add up.
    ASSERT_EQ(text.size(), newline + 1 + length + 5);
    EXPECT_EQ(text.substr(text.size() - 5), "\nend\n");
    EXPECT_TRUE(text.compare(newline + 1, 6, "first ") == 0 || text.compare(newline + 1, 7, "second ") == 0);
  }
}

// A writer killed mid-save leaves its temporary; the next save of the file removes such leftovers, never
// the temporary of a writer that still runs (it holds a lock on it) nor another file's.
TEST_F(ReplaceFile, ASuccessfulSaveRemovesTheFilesStaleTemporariesOnly) {
  // A temporary is recognised by the target's name, a dot, six letters or digits and ".tmp".
  const std::vector<std::string> stale = {"user.cfg.a1B2c3.tmp", "user.cfg.ZZZZZZ.tmp"};
  // Apart from live00, which fits the pattern but is locked, each name breaks it in one place: no
  // middle part, three or seven characters, a dash and underscore, another file's name, or extra
  // text after or before.
  const std::vector<std::string> kept = {
      "user.cfg.live00.tmp", "user.cfg.tmp",         "user.cfg.abc.tmp",     "user.cfg.abc1234.tmp",
      "user.cfg.ab-_12.tmp", "other.cfg.a1B2c3.tmp", "user.cfg.a1B2c3.tmp~", "xuser.cfg.a1B2c3.tmp"};
  for (const std::string& name : stale) std::ofstream(folder_ / name) << "cut";
  for (const std::string& name : kept) std::ofstream(folder_ / name) << "kept";
  qlx::platform::ExclusiveLockFile live;  // a writer in the middle of its save
  // The lock has to be held during the save below, so this object must live until the end of the
  // test.
  ASSERT_EQ(live.Acquire((folder_ / "user.cfg.live00.tmp").string()), 0);
  // The link's own name fits the pattern, while its target is in the kept list; following it would
  // damage a file that belongs to another save.
  fs::create_symlink(folder_ / "other.cfg.a1B2c3.tmp", folder_ / "user.cfg.link00.tmp");

  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "whole"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "whole");
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(qlx::test::ReadFileText(folder_ / name), "kept") << name;
  EXPECT_TRUE(fs::is_symlink(folder_ / "user.cfg.link00.tmp")) << "a link is never followed nor removed";
}

TEST_F(ReplaceFile, AFailedSaveRemovesNoTemporary) {
  std::ofstream(folder_ / "user.cfg.a1B2c3.tmp") << "cut";
  fs::create_directory(target_);  // nothing can be renamed over a folder
  // Leftovers are removed after a successful replacement, so this failure leaves even a stale one
  // in place.
  EXPECT_FALSE(qlx::ReplaceFileContents(Target(), "new"));
  EXPECT_TRUE(fs::exists(folder_ / "user.cfg.a1B2c3.tmp"));
}

TEST_F(ReplaceFile, MissingFolderFails) {
  EXPECT_FALSE(qlx::ReplaceFileContents(qlx::Utf8ToWide((folder_ / "none" / "x.cfg").string()), "x"));
  // The save does not create the missing folder on its way to failing.
  EXPECT_FALSE(fs::exists(folder_ / "none"));
}

}  // namespace
