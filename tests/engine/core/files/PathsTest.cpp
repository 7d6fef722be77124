/*
 * Checks the path helpers: turning resource names into their canonical form, joining, validating
 * plain names, and creating, deleting and renaming on disk. The text-only functions are driven by
 * tables of inputs and expected results. The tests that touch the disk hold a ScopedWorkingFolder
 * and use mostly relative names, passing either separator to the functions and checking the
 * outcome through std::filesystem.
 */
#include "engine/core/files/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(Paths, NormalizeResourcePathTable) {
  const std::string home = qlx::platform::GetEnv("HOME").value();
  std::string nativeHome = home;
  // Native paths keep their case but still come out with backslashes, so the expected prefix
  // differs from HOME in its separators alone.
  for (char& c : nativeHome) c = c == '/' ? '\\' : c;
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"/GUI/Main.XML", "data\\gui\\main.xml"},
      {"\\gui\\a.xml", "data\\gui\\a.xml"},
      {"data/-gui/X.XML", "data\\-gui\\x.xml"},
      {"data\\-gui\\x.xml", "data\\-gui\\x.xml"},
      {"/Sound/\xC3\x89t\xC3\xA9.ogg", "data\\sound\\\xC3\x89t\xC3\xA9.ogg"},  // only A–Z are lowered
      {home + "/Saves/A.cfg", nativeHome + "\\Saves\\A.cfg"},                  // native: case kept
      {home + "Other/A", "data" + nativeHome + "other\\a"},                    // not a whole component
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::NormalizeResourcePath(c.path), c.expected) << c.path;
}

TEST(Paths, StorageFolderBecomesNativeOnceRegistered) {
  EXPECT_EQ(qlx::NormalizeResourcePath("/Store/A.cfg"), "data\\store\\a.cfg");
  // The order matters: before registration the name is a resource path, lowered and put under
  // data; afterwards the same text is native and keeps its case. Nothing here undoes the
  // registration.
  qlx::platform::RegisterNativeRoot("/Store");
  EXPECT_EQ(qlx::NormalizeResourcePath("/Store/A.cfg"), "\\Store\\A.cfg");
}

TEST(Paths, JoinPathTable) {
  // A backslash is inserted just when neither side has a separator at the joint and both are
  // non-empty. Existing separators are kept as they are, so two meeting ones stay doubled.
  const struct {
    std::u16string a;
    std::u16string b;
    std::u16string expected;
  } cases[] = {
      {u"c:\\x\\", u"y", u"c:\\x\\y"}, {u"", u"y", u"y"},           {u"x", u"", u"x"},
      {u"x", u"y", u"x\\y"},           {u"x/", u"y", u"x/y"},       {u"x", u"/y", u"x/y"},
      {u"x", u"\\y", u"x\\y"},         {u"x\\", u"\\y", u"x\\\\y"}, {u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::JoinPath(c.a, c.b), c.expected) << qlx::WideToUtf8(c.a) << " + " << qlx::WideToUtf8(c.b);
  }
}

TEST(Paths, CreateDirectoriesWithMixedSeparators) {
  qlx::test::ScopedWorkingFolder folder;
  EXPECT_FALSE(qlx::CreateDirectories(u""));
  EXPECT_TRUE(qlx::CreateDirectories(u"a\\b/c"));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_EQ(fs::status("a/b").permissions() & fs::perms::all, fs::perms::owner_all);
  // A folder's modification time changes when an entry is added to it, so an equal time shows that
  // the second call created nothing.
  const auto before = fs::last_write_time("a/b");
  EXPECT_TRUE(qlx::CreateDirectories(u"a/b/"));  // existing: nothing created
  EXPECT_EQ(fs::last_write_time("a/b"), before);
  const std::u16string absolute = qlx::Utf8ToWide((folder.Path() / "\xC3\xA9t\xC3\xA9").string()) + u"\\x";
  EXPECT_TRUE(qlx::CreateDirectories(absolute));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "\xC3\xA9t\xC3\xA9" / "x"));
}

TEST(Paths, CreateDirectoriesBelowAFileFails) {
  qlx::test::ScopedWorkingFolder folder;
  std::ofstream("file") << "x";
  EXPECT_FALSE(qlx::CreateDirectories(u"file\\sub\\deeper"));
  EXPECT_FALSE(fs::exists("file/sub"));
}

TEST(Paths, DeleteAndRename) {
  qlx::test::ScopedWorkingFolder folder;
  fs::create_directory("d");
  std::ofstream("d/one.txt") << "1";
  std::ofstream("d/two.txt") << "2";
  // Renaming onto an existing name must fail; a plain POSIX rename would silently replace two.txt.
  EXPECT_FALSE(qlx::RenameFile(u"d\\one.txt", u"d\\two.txt"));
  EXPECT_TRUE(qlx::DeleteFileByName(u"d\\two.txt"));
  EXPECT_FALSE(qlx::DeleteFileByName(u"d\\two.txt"));
  EXPECT_TRUE(qlx::RenameFile(u"d\\one.txt", u"d/\u00E9.txt"));
  EXPECT_TRUE(fs::exists("d/\xC3\xA9.txt"));
  EXPECT_FALSE(fs::exists("d/one.txt"));
}

TEST(Paths, IsPlainDataNameTable) {
  // Letters, digits, dash, underscore and dot pass, but a leading dot does not, which also rules
  // out "..". Separators, spaces, colons and non-ASCII bytes are refused.
  const struct {
    std::string name;
    bool expected;
  } cases[] = {
      {"desert-01", true}, {"Map_2.xml", true}, {"a", true},         {"", false},
      {".hidden", false},  {"..", false},       {"a/b", false},      {"a\\b", false},
      {"a b", false},      {"x:y", false},      {"\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::IsPlainDataName(c.name), c.expected) << c.name;
}

}  // namespace
