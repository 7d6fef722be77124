/*
 * Checks how the storage folder for a maker and game name is chosen, created and made usable for
 * native file access. The candidates are tried in order: the config folder, the data folder, then,
 * with no home variables set, data below the working folder. The tests steer this choice through
 * environment variables, putting a candidate below a regular file to make it fail. Folder names
 * are checked before anything is created, and the write probe must leave no file behind.
 */
#include "engine/core/system/StorageFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files/File.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "platform/NativePath.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
using qlx::platform::GetEnv;
using qlx::platform::SetEnv;

// An unset variable reads as an empty string.
std::string Env(const char* name) { return GetEnv(name).value_or(""); }

// A path that cannot become a folder: it lies below a regular file.
std::string BelowAFile(const char* file) {
  const fs::path blocker = fs::path(Env("TMPDIR")) / file;
  // The temporary stream closes at the end of the statement, so the file exists before the path is
  // used.
  std::ofstream(blocker) << "x";
  return (blocker / "below").string();
}

// The mask keeps the nine read, write and execute bits, so set-id or sticky bits cannot upset the
// comparison.
fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(StorageFolder, TakesTheConfigFolderFirst) {
  const std::u16string path = qlx::StoragePath("Pelwin", "Marlek");
  const std::string expected = Env("XDG_CONFIG_HOME") + "/Pelwin/Marlek/";
  EXPECT_EQ(qlx::WideToUtf8(path), expected);
  ASSERT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(Permissions(expected), fs::perms::owner_all);
  // The maker folder is created along the way and needs the same owner-only mode as the game
  // folder.
  EXPECT_EQ(Permissions(Env("XDG_CONFIG_HOME") + "/Pelwin"), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(expected + "writetest.dat"));
  EXPECT_TRUE(fs::is_empty(expected));
}

TEST(StorageFolder, NamesThatAreNotPlainAreRefused) {
  struct Case {
    const char* maker;
    const char* game;
  };
  for (const Case& c :
       {Case{"..", "Marlek"}, Case{"Pelwin", ".."}, Case{"Pel/win", "Marlek"}, Case{"Pelwin", "Mar\\lek"},
        Case{".hidden", "Marlek"}, Case{"Pelwin", "a..b"}, Case{"", "Marlek"}, Case{"Pelwin", "Mar\nlek"}}) {
    auto log = qlx::test::AttachRecordingLog();
    EXPECT_EQ(qlx::StoragePath(c.maker, c.game), u"") << c.maker << " " << c.game;
    EXPECT_EQ(log->CountLines(std::string("StoragePath: refused folder name: \"") + c.maker + "\" / \"" +
                              c.game + "\""),
              1u);
  }
  // Even a valid maker name must not leave its folder behind when the game name is refused.
  EXPECT_TRUE(fs::is_empty(Env("XDG_CONFIG_HOME")));
  // Spaces and single inner dots are allowed; a leading dot or a double dot is not, as the cases
  // above show.
  EXPECT_EQ(qlx::WideToUtf8(qlx::StoragePath("Pelwin 2", "Marlek.v2")),
            Env("XDG_CONFIG_HOME") + "/Pelwin 2/Marlek.v2/");
}

TEST(StorageFolder, FallsBackToTheDataFolder) {
  SetEnv("XDG_CONFIG_HOME", BelowAFile("config-blocker"));
  const std::u16string path = qlx::StoragePath("Pelwin", "Marlek");
  EXPECT_EQ(qlx::WideToUtf8(path), Env("XDG_DATA_HOME") + "/Pelwin/Marlek/");
  EXPECT_TRUE(fs::is_directory(Env("XDG_DATA_HOME") + "/Pelwin/Marlek"));
}

TEST(StorageFolder, NoWritableCandidateShowsTheBoxAndAnswersEmpty) {
  SetEnv("XDG_CONFIG_HOME", BelowAFile("config-blocker"));
  SetEnv("XDG_DATA_HOME", BelowAFile("data-blocker"));
  auto log = AttachRecordingLog();
  EXPECT_TRUE(qlx::StoragePath("Pelwin", "Marlek").empty());
  EXPECT_TRUE(
      log->HasLine("MessageBox: Storage path error: Unable to find "
                   "suitable folder to save data"))
      << testing::PrintToString(log->Texts());
}

TEST(StorageFolder, WithoutHomeUsesDataBelowTheWorkingFolder) {
  qlx::test::ScopedWorkingFolder work;
  // With all three gone neither special folder has a base, and the answer becomes a path relative
  // to the working folder.
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) qlx::platform::UnsetEnv(name);
  EXPECT_TRUE(qlx::SpecialFolder(qlx::SpecialFolderId::UserConfig).empty());
  EXPECT_TRUE(qlx::SpecialFolder(qlx::SpecialFolderId::UserData).empty());
  EXPECT_EQ(qlx::StoragePath("Pelwin", "Marlek"), u"data/Pelwin/Marlek/");
  EXPECT_TRUE(fs::is_directory(work.Path() / "data" / "Pelwin" / "Marlek"));
  EXPECT_FALSE(fs::exists(work.Path() / "data" / "Pelwin" / "Marlek" / "writetest.dat"));
}

TEST(StorageFolder, ChosenFolderIsANativeRoot) {
  // Outside HOME, TMPDIR, the working and the program folder: not native until chosen.
  const fs::path config = fs::path(Env("HOME")).parent_path() / "elsewhere" / "config";
  SetEnv("XDG_CONFIG_HOME", config.string());
  const std::string folder = (config / "Pelwin" / "Marlek").string() + "/";
  EXPECT_FALSE(qlx::platform::IsNativePath(folder + "a.txt"));
  // Choosing the folder is what registers it: the same file path is not native before this call
  // and native after it.
  ASSERT_EQ(qlx::WideToUtf8(qlx::StoragePath("Pelwin", "Marlek")), folder);
  EXPECT_TRUE(qlx::platform::IsNativePath(folder + "a.txt"));
  qlx::File file;
  ASSERT_TRUE(file.Open(qlx::Utf8ToWide(folder + "a.txt"), qlx::File::kModeCreate));
  EXPECT_EQ(file.Write("abc", 3), 3);
  file.Close();
  EXPECT_EQ(fs::file_size(folder + "a.txt"), 3u);
}

TEST(StorageFolder, FolderUnderJoinsAndEndsWithASeparator) {
  const std::string config = Env("XDG_CONFIG_HOME");
  EXPECT_EQ(qlx::FolderUnder(qlx::SpecialFolderId::UserConfig, u"a\\b"), qlx::Utf8ToWide(config + "/a/b/"));
  EXPECT_TRUE(fs::is_directory(config + "/a/b"));
  // A separator already present is not doubled, and an empty name gives the base folder itself
  // with one separator.
  EXPECT_EQ(qlx::FolderUnder(qlx::SpecialFolderId::UserConfig, u"c/"), qlx::Utf8ToWide(config + "/c/"));
  EXPECT_EQ(qlx::FolderUnder(qlx::SpecialFolderId::UserConfig, u""), qlx::Utf8ToWide(config + "/"));
}

TEST(StorageFolder, IsFolderWritable) {
  const std::string tmp = Env("TMPDIR");
  EXPECT_TRUE(qlx::IsFolderWritable(qlx::Utf8ToWide(tmp)));
  EXPECT_FALSE(fs::exists(tmp + "/writetest.dat"));
  EXPECT_FALSE(qlx::IsFolderWritable(qlx::Utf8ToWide(tmp + "/missing")));
  EXPECT_FALSE(qlx::IsFolderWritable(qlx::Utf8ToWide(BelowAFile("blocker"))));
}

}  // namespace
