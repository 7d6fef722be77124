/*
 * Checks appending, truncating and system error texts against real files in a scoped working
 * folder, including the bytes written, the permissions of a new file and the error left by a
 * failure.
 */
#include "platform/AppendFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ErrorText.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(AppendFile, AppendsCreatesAndTruncates) {
  qlx::test::ScopedWorkingFolder folder;
  const std::string path = (folder.Path() / "a.txt").string();
  EXPECT_TRUE(qlx::platform::AppendToFile(path, "one\n"));
  // The explicit length keeps the zero byte: 4 bytes from the first call and 5 from this one make
  // the 9 expected below.
  EXPECT_TRUE(qlx::platform::AppendToFile(path, std::string("two\0\n", 5)));
  EXPECT_EQ(qlx::test::ReadFileText(path), std::string("one\ntwo\0\n", 9));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(qlx::platform::TruncateFile(path));
  EXPECT_EQ(qlx::test::ReadFileText(path), "");
  // Truncating a missing file succeeds and creates it.
  EXPECT_TRUE(qlx::platform::TruncateFile((folder.Path() / "new.txt").string()));
  EXPECT_TRUE(fs::exists(folder.Path() / "new.txt"));
}

TEST(AppendFile, FailsBelowARegularFile) {
  qlx::test::ScopedWorkingFolder folder;
  std::ofstream(folder.Path() / "plain") << "x";
  const std::string path = (folder.Path() / "plain" / "a.txt").string();
  EXPECT_FALSE(qlx::platform::AppendToFile(path, "x"));
  EXPECT_FALSE(qlx::platform::TruncateFile(path));
  // The error is read straight after the failed call, before another system call can replace it.
  EXPECT_EQ(qlx::platform::LastError(), ENOTDIR);
}

TEST(ErrorText, SystemMessages) {
  EXPECT_EQ(qlx::platform::ErrorText(ENOENT), "No such file or directory");
  EXPECT_FALSE(qlx::platform::ErrorText(123456).empty());
}

}  // namespace
