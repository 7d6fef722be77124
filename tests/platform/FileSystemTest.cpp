/*
 * Runs the platform's delete, exists, rename and folder calls on real files. Each test declares a
 * ScopedWorkingFolder before it uses a relative name. Results are read back through
 * std::filesystem and ReadFileText, so a wrong effect shows even when the return value is right.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ReadFileText.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
namespace platform = qlx::platform;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(FileSystem, DeleteExistsIsFolder) {
  qlx::test::ScopedWorkingFolder folder;
  WriteFile("a.txt", "x");
  EXPECT_TRUE(platform::Exists("a.txt"));
  EXPECT_FALSE(platform::IsFolder("a.txt"));
  EXPECT_TRUE(platform::IsFolder("."));
  EXPECT_TRUE(platform::DeleteFile("a.txt"));
  EXPECT_FALSE(platform::Exists("a.txt"));
  // Deleting a name that is already gone reports false, not success.
  EXPECT_FALSE(platform::DeleteFile("a.txt"));
}

TEST(FileSystem, RenameFailsOnAnExistingTarget) {
  qlx::test::ScopedWorkingFolder folder;
  WriteFile("from.txt", "new");
  WriteFile("to.txt", "old");
  EXPECT_FALSE(platform::RenameNoReplace("from.txt", "to.txt"));
  // A refused rename must leave both files as they were, so both are read back.
  EXPECT_EQ(qlx::test::ReadFileText("to.txt"), "old");
  EXPECT_EQ(qlx::test::ReadFileText("from.txt"), "new");
  EXPECT_TRUE(platform::DeleteFile("to.txt"));
  EXPECT_TRUE(platform::RenameNoReplace("from.txt", "to.txt"));
  EXPECT_EQ(qlx::test::ReadFileText("to.txt"), "new");
  EXPECT_FALSE(platform::Exists("from.txt"));
  EXPECT_FALSE(platform::RenameNoReplace("missing.txt", "other.txt"));
}

TEST(FileSystem, MakeFolderIsPrivateAndTakesBackslashes) {
  qlx::test::ScopedWorkingFolder folder;
  ASSERT_TRUE(platform::MakeFolder("sub"));
  ASSERT_TRUE(platform::MakeFolder("sub\\inner"));
  EXPECT_TRUE(fs::is_directory("sub/inner"));
  // The mask keeps only the rwx bits, so a set-group-ID bit inherited from the parent cannot
  // disturb the comparison with 0700.
  EXPECT_EQ(fs::status("sub/inner").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(platform::MakeFolder("sub"));
  WriteFile("file", "");
  // The parent here is a regular file, so no folder can be made below it.
  EXPECT_FALSE(platform::MakeFolder("file/below"));
}

}  // namespace
