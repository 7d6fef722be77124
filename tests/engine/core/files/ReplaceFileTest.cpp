#include "engine/core/files/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "saves";
    fs::create_directories(folder_);
    target_ = folder_ / "user.cfg";
  }
  std::u16string Target() const { return qlx::Utf8ToWide(target_.string()); }
  fs::perms Permissions() const { return fs::status(target_).permissions() & fs::perms::all; }

  fs::path folder_;
  fs::path target_;
};

TEST_F(ReplaceFile, CreatesAndReplacesWithOwnerOnlyAccessAndNoTemporaryLeft) {
  const std::string first("<a>\0b</a>", 9);
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), first));
  EXPECT_EQ(qlx::test::ReadFileText(target_), first);
  EXPECT_EQ(Permissions(), fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "second"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "second");
  EXPECT_EQ(Permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), ""));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFile, BackslashesAreSeparators) {
  std::string path = target_.string();
  path[path.rfind('/')] = '\\';
  ASSERT_TRUE(qlx::ReplaceFileContents(qlx::Utf8ToWide(path), "x"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "x");
}

TEST_F(ReplaceFile, FailingWriteLeavesTheOldFileIntact) {
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "old"));
  fs::create_directory(folder_ / "user.cfg.tmp");
  auto log = AttachRecordingLog();
  EXPECT_FALSE(qlx::ReplaceFileContents(Target(), "new"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "old");
  EXPECT_TRUE(fs::is_directory(folder_ / "user.cfg.tmp"));
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].level, 3);
  EXPECT_EQ(log->lines[0].text.rfind("ReplaceFileContents: \"" + target_.string() + "\" {WinAPI: ", 0), 0u)
      << log->lines[0].text;
}

TEST_F(ReplaceFile, NeverWritesThroughALinkInPlaceOfTheTemporary) {
  ASSERT_TRUE(qlx::ReplaceFileContents(Target(), "old"));
  const fs::path elsewhere = folder_ / "elsewhere";
  std::ofstream(elsewhere) << "untouched";
  fs::create_symlink(elsewhere, folder_ / "user.cfg.tmp");
  EXPECT_FALSE(qlx::ReplaceFileContents(Target(), "new"));
  EXPECT_EQ(qlx::test::ReadFileText(target_), "old");
  EXPECT_EQ(qlx::test::ReadFileText(elsewhere), "untouched");
}

TEST_F(ReplaceFile, MissingFolderFails) {
  EXPECT_FALSE(qlx::ReplaceFileContents(qlx::Utf8ToWide((folder_ / "none" / "x.cfg").string()), "x"));
  EXPECT_FALSE(fs::exists(folder_ / "none"));
}

}  // namespace
