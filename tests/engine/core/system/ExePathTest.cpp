/*
 * Compares the program's own path, folder and arguments, as the helpers report them, with what
 * Linux and GoogleTest know independently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/system/ProcessHelpers.h"
#include "engine/core/text/TextConversion.h"

namespace {

namespace fs = std::filesystem;

std::string OwnExecutable() { return fs::read_symlink("/proc/self/exe").string(); }

TEST(ExePath, IsTheTestProgramItself) {
  EXPECT_EQ(qlx::WideToUtf8(qlx::GetExePath()), OwnExecutable());
  EXPECT_EQ(qlx::WideToUtf8(qlx::GetExeFolder()), fs::path(OwnExecutable()).parent_path().string() + "/");
}

TEST(ExePath, FolderIsCutAfterTheLastSeparator) {
  const struct {
    std::u16string path, folder;
  } cases[] = {
      {u"abc", u""},
      {u"", u""},
      {u"/usr/bin/x", u"/usr/bin/"},
      {u"C:\\Games\\x.exe", u"C:\\Games\\"},
      {u"a/b\\c", u"a/b\\"},
      {u"/", u"/"},
      {u"dir/", u"dir/"},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::GetExeFolder(c.path), c.folder) << qlx::WideToUtf8(c.path);
}

TEST(CommandLine, AnswersTheArgumentsAsStarted) {
  // GoogleTest keeps the arguments from before it removed its own flags.
  const std::vector<std::string> started = testing::internal::GetArgvs();
  std::vector<std::u16string> expected;
  for (const auto& argument : started) expected.push_back(qlx::Utf8ToWide(argument));
  const std::vector<std::u16string> arguments = qlx::GetCommandLineArgs();
  EXPECT_EQ(arguments, expected);
  ASSERT_FALSE(arguments.empty());
  // Only file names are compared, since the first argument may be a relative path.
  EXPECT_EQ(fs::path(qlx::WideToUtf8(arguments[0])).filename(), fs::path(OwnExecutable()).filename());
}

}  // namespace
