/*
 * Tests the engine's File on real files: how paths are mapped, what each open mode does, and how
 * reads, writes, seeks and closes behave at their limits. Put and Get go around File through
 * standard streams, so what it writes is checked independently. The fixture gives each test a
 * working folder for relative names and a recorder for the log lines that explain refusals. A last
 * test starts a separate program, because it concerns work done while a process is exiting.
 */
#include "engine/core/files/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& text) {
  // A bare file name has an empty parent path, which cannot be created as a folder, so the current
  // folder is used instead.
  fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Get(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::string ReadAll(qlx::File& file) {
  std::string text(static_cast<size_t>(file.GetSize()), '\0');
  // Shrinks the text to the count actually read, so a short read shows as missing text and not as
  // trailing zeros.
  text.resize(static_cast<size_t>(file.Read(text.data(), file.GetSize())));
  return text;
}

// The fixture shares its name with the engine's class, so the tests must write qlx::File for the
// class under test.
class File : public testing::Test {
 protected:
  qlx::test::ScopedWorkingFolder folder;
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
};

TEST_F(File, LeadingSlashMeansTheDataFolder) {
  // The same relative name exists in both places with different contents, so the text read tells
  // which file was opened.
  Put("data/a/b.txt", "in data");
  Put("a/b.txt", "relative");
  const struct {
    std::u16string path;
    std::u16string name;
    std::string contents;
  } cases[] = {
      {u"/a/b.txt", u"data\\a\\b.txt", "in data"},
      {u"\\a\\b.txt", u"data\\a\\b.txt", "in data"},
      {u"a/b.txt", u"a\\b.txt", "relative"},
      {u"a\\b.txt", u"a\\b.txt", "relative"},
  };
  for (const auto& c : cases) {
    qlx::File file;
    ASSERT_TRUE(file.Open(c.path, qlx::File::kModeRead)) << qlx::WideToUtf8(c.path);
    // The name is kept in its mapped form: a leading slash of either kind turns into the data
    // folder, and all separators become backslashes.
    EXPECT_EQ(file.GetName(), c.name);
    EXPECT_EQ(ReadAll(file), c.contents);
  }
}

TEST_F(File, PathsUnderANativeRootKeepTheirPlace) {
  // This path starts with a slash too, yet it must be taken as it is and not be looked for below
  // the data folder.
  const fs::path path = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "native.txt";
  Put(path, "native");
  qlx::File file;
  ASSERT_TRUE(file.Open(qlx::Utf8ToWide(path.string()), qlx::File::kModeRead));
  EXPECT_EQ(ReadAll(file), "native");
  EXPECT_EQ(qlx::WideToUtf8(file.GetName()).rfind("data", 0), std::string::npos);
}

TEST_F(File, ModesOnMissingAndExistingFiles) {
  const struct {
    int32_t mode;
    bool exists;
    bool opens;
    std::string after;  // contents after opening; "-" = no file
  } cases[] = {
      {0, false, false, "-"}, {0, true, true, "old"}, {1, false, true, ""}, {1, true, true, ""},
      {2, false, true, ""},   {2, true, true, "old"}, {3, false, true, ""}, {3, true, true, "old"},
  };
  for (const auto& c : cases) {
    const std::string name = "mode" + std::to_string(c.mode) + (c.exists ? "old" : "new") + ".bin";
    if (c.exists) Put(name, "old");
    qlx::File file;
    EXPECT_EQ(file.Open(qlx::Utf8ToWide(name), c.mode), c.opens) << name;
    if (c.after == "-") {
      EXPECT_FALSE(fs::exists(name)) << name;
      EXPECT_TRUE(log->HasLineWith("Unable to open file \"" + name + "\" {")) << name;
      // A file that did not open has no size or contents to check.
      continue;
    }
    EXPECT_EQ(file.GetSize(), static_cast<int32_t>(c.after.size())) << name;
    EXPECT_EQ(Get(name), c.after) << name;
    // Owner-only permissions are given at creation, so they are checked only for files that File
    // itself made.
    if (!c.exists) {
      EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write)
          << name;
    }
  }
}

TEST_F(File, WritesGrowTheFileAndSeeksFollowTheBaseRule) {
  {
    qlx::File file;
    ASSERT_TRUE(file.Open(u"grow.bin", qlx::File::kModeCreate));
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.GetSize(), 11);
    // From the end the offset counts backwards: 11 - 5 = 6, the position of the 'w' in "world".
    EXPECT_EQ(file.Seek(5, qlx::BaseFile::kSeekEnd), 6);
    EXPECT_EQ(file.Write("W", 1), 1);
    // A target before the start stops at 0 instead of failing.
    EXPECT_EQ(file.Seek(-100, qlx::BaseFile::kSeekCurrent), 0);
    EXPECT_EQ(file.Write("H", 1), 1);
    EXPECT_EQ(file.Seek(0, qlx::BaseFile::kSeekEnd), 11);
    EXPECT_TRUE(file.IsEof());
    EXPECT_EQ(file.Write("!", 1), 1);
    // A negative count writes nothing and reports 0.
    EXPECT_EQ(file.Write("x", -3), 0);
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(Get("grow.bin"), "Hello World!");
  qlx::File file;
  // This mode does not force writes to the end: after the seek to 6 the 'w' replaces the 'W'
  // already there.
  ASSERT_TRUE(file.Open(u"grow.bin", qlx::File::kModeAppend));
  EXPECT_EQ(file.GetSize(), 12);
  EXPECT_EQ(file.Seek(6, qlx::BaseFile::kSeekBegin), 6);
  EXPECT_EQ(file.Write("w", 1), 1);
  // Opening again on the same object closes the first handle, so the read below sees the change
  // just made.
  ASSERT_TRUE(file.Open(u"grow.bin", qlx::File::kModeRead));
  char buffer[64] = {};
  EXPECT_EQ(file.Read(buffer, -1), 0);
  EXPECT_EQ(file.Read(buffer, 64), 12);
  EXPECT_EQ(std::string(buffer, 12), "Hello world!");
  EXPECT_EQ(file.GetPosition(), 12);
  EXPECT_EQ(file.Read(buffer, 64), 0);
  // Asking for more than is left returns a smaller count, 12 and then 0, without raising the read
  // error flag.
  EXPECT_FALSE(file.HasReadError());
}

TEST_F(File, ClosedFilesRefuseWithALogLine) {
  Put("closed.txt", "abc");
  qlx::File file;
  ASSERT_TRUE(file.Open(u"closed.txt", qlx::File::kModeRead));
  EXPECT_TRUE(file.Close());
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0);
  EXPECT_EQ(file.Write("x", 1), 0);
  // Seek reports failure with the largest 32-bit value, because 0 would be a valid position.
  EXPECT_EQ(file.Seek(0, qlx::BaseFile::kSeekBegin), 2147483647);
  EXPECT_TRUE(log->HasLineWith("Trying to read from file \"closed.txt\" that is not opened."));
  EXPECT_TRUE(log->HasLineWith("Trying to write to file \"closed.txt\" that is not opened."));
  EXPECT_TRUE(log->HasLineWith("Trying to seek on file \"closed.txt\" that is not opened."));
  // The spelling is that of the log text. The first Close succeeded, so the line may appear only
  // after the second one below.
  EXPECT_FALSE(log->HasLineWith("faild"));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(log->CountLinesWith("File::Close faild: \"closed.txt\""), 1);
  EXPECT_EQ(Get("closed.txt"), "abc");
}

TEST_F(File, FilesBeyondTheSizeLimitAreRefused) {
  { std::ofstream("huge.bin"); }
  // 3 << 30 is 3221225472 bytes, more than the signed 32-bit sizes of File can express.
  fs::resize_file("huge.bin", 3ull << 30);  // sparse
  qlx::File file;
  EXPECT_FALSE(file.Open(u"huge.bin", qlx::File::kModeRead));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(log->HasLineWith("GetFileSize failed. {"));
  // Exactly the largest 32-bit value is still accepted, which marks the limit from the other side.
  fs::resize_file("huge.bin", 2147483647);
  EXPECT_TRUE(file.Open(u"huge.bin", qlx::File::kModeRead));
  EXPECT_EQ(file.GetSize(), 2147483647);
  fs::remove("huge.bin");
}

TEST_F(File, FoldersAreNotFiles) {
  fs::create_directory("folder");
  qlx::File file;
  EXPECT_FALSE(file.Open(u"folder", qlx::File::kModeRead));
  EXPECT_FALSE(file.Open(u"folder", qlx::File::kModeAppend));
  // Both modes must fail and each must log its own line, hence the count of two.
  EXPECT_EQ(log->CountLinesWith("Unable to open file \"folder\""), 2);
}

TEST_F(File, ReopeningClosesTheFirstFile) {
  Put("one.txt", "1");
  Put("two.txt", "22");
  qlx::File file;
  ASSERT_TRUE(file.Open(u"one.txt", qlx::File::kModeRead));
  ASSERT_TRUE(file.Open(u"two.txt", qlx::File::kModeRead));
  EXPECT_EQ(file.GetName(), u"two.txt");
  EXPECT_EQ(ReadAll(file), "22");
  // The first file was closed without an explicit call, and an empty log shows that this counts as
  // normal use.
  EXPECT_EQ(log->lines.size(), 0u);
}

// A manager that saves through File::Open from its destructor at exit, created before the path and log
// helpers are first used: it must find them alive (the run is checked under the sanitizers).
TEST(FileAtExit, ASingletonDestructorOpensAFileCleanly) {
  const fs::path saved = fs::path(*qlx::platform::GetEnv("TMPDIR")) / "exit-save.txt";
  // Removes a file left by an earlier run, which could otherwise make the check of its contents
  // pass.
  fs::remove(saved);
  // Destructors of static objects run after main returns, too late for a test in the same process
  // to check, so a child process does the saving.
  auto child = qlx::platform::ChildProcess::Spawn(
      {*qlx::platform::GetEnv("QLX_BINARY_DIR") + "/tests/writerstub", "exit-save", saved.string()});
  ASSERT_TRUE(child.Started());
  const qlx::platform::ProcessExit exit = child.Wait(30000);
  EXPECT_EQ(exit.kind, qlx::platform::ProcessExit::Kind::Exited);
  // The contents alone would not be enough: the child could save and then fail while shutting
  // down, so its way of ending is checked too.
  EXPECT_EQ(exit.code, 0);
  EXPECT_EQ(Get(saved), "saved 19");
}

}  // namespace
