/*
 * Checks FileHandle against real files in a scoped working folder: the flags and permissions an
 * open leaves, the counts and positions of reads, writes and seeks, and the error kept after a
 * failure. FlagsOf looks at the descriptor from outside, through /proc.
 */
#include "platform/FileHandle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;
using qlx::platform::FileHandle;
using qlx::platform::FileOpenMode;
using qlx::platform::FileSeekOrigin;

// The open flags of the descriptor that refers to the file, from /proc/self/fdinfo.
std::string FlagsOf(const fs::path& file) {
  // Compares the target of each descriptor's link with the absolute path, as the links hold
  // absolute names. The answer is octal text, or empty when no descriptor refers to the file.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) != fs::absolute(file)) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key, value;
    while (info >> key >> value) {
      if (key == "flags:") return value;
    }
  }
  return "";
}

TEST(FileHandle, OpensCloseOnExecWithPrivateNewFiles) {
  qlx::test::ScopedWorkingFolder folder;
  FileHandle handle;
  ASSERT_TRUE(handle.Open("new.bin", FileOpenMode::WriteKeep));
  const std::string flags = FlagsOf("new.bin");
  ASSERT_FALSE(flags.empty());
  EXPECT_NE(std::stoul(flags, nullptr, 8) & 02000000u, 0u) << flags;  // O_CLOEXEC
  EXPECT_EQ(std::stoul(flags, nullptr, 8) & 04000u, 0u) << flags;     // O_NONBLOCK cleared again
  EXPECT_EQ(fs::status("new.bin").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FileHandle, ReadWriteSeekAndSize) {
  qlx::test::ScopedWorkingFolder folder;
  FileHandle handle;
  ASSERT_TRUE(handle.Open("data.bin", FileOpenMode::WriteTruncate));
  const std::string text(300000, 'q');
  EXPECT_EQ(handle.Write(text.data(), static_cast<int64_t>(text.size())), 300000);
  EXPECT_EQ(handle.Size().value_or(-1), 300000);
  // Ten bytes before the end of 300000 is position 299990.
  EXPECT_EQ(handle.Seek(-10, FileSeekOrigin::End).value_or(-1), 299990);
  EXPECT_TRUE(handle.Close());
  EXPECT_FALSE(handle.Close());
  // A second Close fails and leaves EBADF, as the descriptor is already gone.
  EXPECT_EQ(handle.LastError(), EBADF);

  ASSERT_TRUE(handle.Open("data.bin", FileOpenMode::ReadExisting));
  char buffer[16];
  EXPECT_EQ(handle.Seek(299995, FileSeekOrigin::Begin).value_or(-1), 299995);
  // Only 5 bytes remain after 299995, so the read comes back short; the next one answers 0 for the
  // end of the file.
  EXPECT_EQ(handle.Read(buffer, 16), 5);
  EXPECT_EQ(handle.Read(buffer, 16), 0);
  // This handle was opened for reading, so the write stores nothing and answers 0.
  EXPECT_EQ(handle.Write("x", 1), 0);
  EXPECT_EQ(handle.LastError(), EBADF);
}

TEST(FileHandle, RefusesMissingFilesAndFolders) {
  qlx::test::ScopedWorkingFolder folder;
  fs::create_directory("folder");
  FileHandle handle;
  EXPECT_FALSE(handle.Open("missing", FileOpenMode::ReadExisting));
  EXPECT_EQ(handle.LastError(), ENOENT);
  // Linux lets a folder be opened for reading, so refusing it takes a check beyond the plain open,
  // and the handle must end up closed.
  EXPECT_FALSE(handle.Open("folder", FileOpenMode::ReadExisting));
  EXPECT_EQ(handle.LastError(), EISDIR);
  EXPECT_FALSE(handle.IsOpen());
}

}  // namespace
