/*
 * FindRuntimeFolder answers with either a path or a problem text. The tests build folders of
 * different kinds under TMPDIR, point XDG_RUNTIME_DIR at them and compare both fields, then unset
 * the variable to see the fallback folder.
 */
#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ChildProcess.h"
#include "platform/Environment.h"

namespace qlx::platform {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeFolder, TakesASafeRuntimeFolderAndRefusesAHostileOne) {
  const fs::path base = fs::path(*GetEnv("TMPDIR"));
  fs::create_directory(base / "safe");
  // Set explicitly, because the mode that create_directory gives depends on the umask.
  fs::permissions(base / "safe", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory(base / "open");
  // Mode 0741: a single bit for the group and one for others, neither of them a write bit, is
  // already too open.
  fs::permissions(base / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  // The link leads to the acceptable folder, so its refusal can only come from being a link.
  fs::create_directory_symlink(base / "safe", base / "link");
  std::ofstream(base / "file") << "x";
  const struct {
    std::string variable;
    std::string path;
    std::string problem;
  } cases[] = {
      {(base / "safe").string(), (base / "safe").string(), ""},
      {(base / "link").string(), "", (base / "link").string() + " is a link"},
      {(base / "open").string(), "", (base / "open").string() + " is open to other users"},
      {(base / "file").string(), "", (base / "file").string() + " is not a folder"},
      {"relative/run", "", "XDG_RUNTIME_DIR is not an absolute path"},
  };
  // Both fields are compared in each row, since a refusal must also leave the path empty.
  for (const auto& row : cases) {
    SetEnv("XDG_RUNTIME_DIR", row.variable);
    const RuntimeFolder folder = FindRuntimeFolder();
    EXPECT_EQ(folder.path, row.path) << row.variable;
    EXPECT_EQ(folder.problem, row.problem) << row.variable;
  }
}

TEST(RuntimeFolder, RefusesAFolderOfAnotherUser) {
  const fs::path other = fs::path(*GetEnv("TMPDIR")) / "other";
  fs::create_directory(other);
  // With mode 0700 the owner is all that is left to object to.
  fs::permissions(other, fs::perms::owner_all, fs::perm_options::replace);
  ChildProcess chown = ChildProcess::Spawn({"chown", "4242", other.string()});
  // Changing the owner needs root, so for an ordinary user chown exits non-zero and the test is
  // skipped.
  if (chown.Wait(10000).code != 0) GTEST_SKIP() << "only root can give a folder away";
  SetEnv("XDG_RUNTIME_DIR", other.string());
  EXPECT_EQ(FindRuntimeFolder().problem, other.string() + " belongs to another user");
}

TEST(RuntimeFolder, WithoutTheVariableMakesAFolderOfItsOwnUnderTheTemporaryFolder) {
  UnsetEnv("XDG_RUNTIME_DIR");
  const fs::path base = fs::path(*GetEnv("TMPDIR"));
  const RuntimeFolder folder = FindRuntimeFolder();
  // Stops here on a problem, as the checks below need a path.
  ASSERT_EQ(folder.problem, "");
  EXPECT_EQ(fs::path(folder.path).parent_path(), base);
  EXPECT_TRUE(fs::path(folder.path).filename().string().starts_with("qlx-"));
  // The fallback folder has to meet the same privacy rule as one taken from the variable.
  EXPECT_EQ(fs::status(folder.path).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(FindRuntimeFolder().path, folder.path);  // found again, not made twice
}

}  // namespace
}  // namespace qlx::platform
