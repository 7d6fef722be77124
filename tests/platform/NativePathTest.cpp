/*
 * Checks the slash conversion and the rule that tells native paths from others: a path is native
 * when it lies at or below a root. The roots tested are the home, temporary, working and program
 * folders, plus those added with RegisterNativeRoot.
 */
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Environment.h"

namespace {

using qlx::platform::IsNativePath;

TEST(NativePath, BackslashesBecomeSlashes) {
  EXPECT_EQ(qlx::platform::NativePath("a\\b/c\\"), "a/b/c/");
  EXPECT_EQ(qlx::platform::NativePath(""), "");
}

TEST(NativePath, DefaultRootsTable) {
  // value() throws when the variable is missing, so HOME and TMPDIR must be set for this test.
  const std::string home = qlx::platform::GetEnv("HOME").value();
  const std::string temporary = qlx::platform::GetEnv("TMPDIR").value();
  const std::string working = std::filesystem::current_path().string();
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  std::string backslashedHome = home;
  // The same home path with its separators turned must still match its root.
  std::replace(backslashedHome.begin(), backslashedHome.end(), '/', '\\');
  const struct {
    std::string path;
    bool native;
  } cases[] = {
      {home, true},
      {home + "/x/y.cfg", true},
      {backslashedHome + "\\x.cfg", true},
      {home + "x/y.cfg", false},  // whole components only
      {temporary + "/a", true},
      {working + "/data/gui", true},
      {program + "/qlx.cfg", true},
      {"/gui/main.xml", false},
      {"\\gui\\main.xml", false},
      {"/", false},
      {"", false},
      {"relative/path", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNativePath(c.path), c.native) << c.path;
}

TEST(NativePath, TmpIsARootWithoutTmpdir) {
  // A change of TMPDIR shows in the next answer: /tmp is a root while the variable is unset and
  // stops being one when it names another folder.
  qlx::platform::UnsetEnv("TMPDIR");
  EXPECT_TRUE(IsNativePath("/tmp/x"));
  qlx::platform::SetEnv("TMPDIR", "/var/qlx-none");
  EXPECT_FALSE(IsNativePath("/tmp/x"));
  EXPECT_TRUE(IsNativePath("/var/qlx-none/x"));
}

TEST(NativePath, RegisteredRootsAndTheirReset) {
  EXPECT_FALSE(IsNativePath("/srv/storage/user.cfg"));
  // The trailing slash does not hinder the match: /srv/storage itself is native, while
  // /srv/storage2 merely shares the leading text.
  qlx::platform::RegisterNativeRoot("/srv/storage/");
  // Accepting this root would make every absolute path native.
  qlx::platform::RegisterNativeRoot("/");
  qlx::platform::RegisterNativeRoot("relative");
  EXPECT_TRUE(IsNativePath("/srv/storage/user.cfg"));
  EXPECT_TRUE(IsNativePath("\\srv\\storage"));
  EXPECT_FALSE(IsNativePath("/srv/storage2/user.cfg"));
  EXPECT_FALSE(IsNativePath("/gui/x.xml"));  // "/" is never a root
  // Registered roots are shared by the whole process and would change the answers in later tests.
  // ResetCoreAfterSingletons makes the same call.
  qlx::platform::ClearNativeRootsForTest();
  EXPECT_FALSE(IsNativePath("/srv/storage/user.cfg"));
}

}  // namespace
