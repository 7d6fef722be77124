/*
 * Covers the exclusive lock with its probe, and the shared file whose first opener clears the
 * words that later openers read and write. The files lie in the folder named by XDG_RUNTIME_DIR,
 * which must be set before a test runs because LockRuntime dereferences the result of GetEnv.
 */
#include "platform/LockFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Environment.h"

namespace qlx::platform {
namespace {

namespace fs = std::filesystem;

fs::path LockRuntime() { return fs::path(*GetEnv("XDG_RUNTIME_DIR")); }

TEST(LockFile, ProbeTellsHeldFromFreeAndMissingWithoutCreating) {
  const fs::path path = LockRuntime() / "LauncherVorlind";
  EXPECT_EQ(ProbeLockFile(path.string()), LockFileState::Missing);
  EXPECT_FALSE(fs::exists(path));
  {
    ExclusiveLockFile holder;
    ASSERT_EQ(holder.Acquire(path.string()), 0);
    EXPECT_EQ(ProbeLockFile(path.string()), LockFileState::Held);
    // The second object sits in the same process and is still refused, so the lock belongs to the
    // open file. A POSIX record lock belongs to the process and would let it through.
    ExclusiveLockFile second;
    EXPECT_EQ(second.Acquire(path.string()), EWOULDBLOCK);
    EXPECT_FALSE(second.IsHeld());
  }
  // Leaving the scope released the lock but kept the file, hence Free and not Missing.
  EXPECT_EQ(ProbeLockFile(path.string()), LockFileState::Free);
  // The probe's own lock is gone at once: the file can be held again.
  ExclusiveLockFile again;
  EXPECT_EQ(again.Acquire(path.string()), 0);
}

TEST(LockFile, NeverFollowsALink) {
  const fs::path target = LockRuntime() / "target";
  std::ofstream(target) << "x";
  fs::create_symlink(target, LockRuntime() / "link");
  ExclusiveLockFile held;
  EXPECT_NE(held.Acquire((LockRuntime() / "link").string()), 0);
  SharedLockFile shared;
  // Open reports failure as a non-empty text, whereas Acquire returns an error number with 0 for
  // success.
  EXPECT_FALSE(shared.Open((LockRuntime() / "link").string()).empty());
  EXPECT_FALSE(shared.IsOpen());
  // The one byte is still there, so neither attempt truncated the target through the link.
  EXPECT_EQ(fs::file_size(target), 1u);
}

TEST(LockFile, TheFirstOpenerCreatesAndClearsTheSharedFile) {
  const fs::path path = LockRuntime() / "x9Ytrt_Test";
  std::ofstream(path) << std::string(40, 'z');  // stale bytes of a crashed copy
  auto first = std::make_unique<SharedLockFile>();
  ASSERT_EQ(first->Open(path.string()), "");
  EXPECT_TRUE(first->IsCreator());
  // Words 0 and 7 are the two ends of the range; the stale bytes would make them non-zero if the
  // creator had not cleared them.
  EXPECT_EQ(first->ReadWord(0), 0u);
  EXPECT_EQ(first->ReadWord(7), 0u);
  first->WriteWord(1, 0x01020304u);

  auto second = std::make_unique<SharedLockFile>();
  ASSERT_EQ(second->Open(path.string()), "");
  EXPECT_FALSE(second->IsCreator());
  EXPECT_EQ(second->ReadWord(1), 0x01020304u);
  second->WriteWord(0, 7u);
  EXPECT_EQ(first->ReadWord(0), 7u);
  EXPECT_EQ(second->ReadWord(8), 0u);  // out of range

  // The creator leaves first, to show that the contents depend on a remaining share and not on the
  // creator: the third opener must join without clearing word 1.
  first.reset();
  SharedLockFile third;  // the second still holds its share
  ASSERT_EQ(third.Open(path.string()), "");
  EXPECT_FALSE(third.IsCreator());
  EXPECT_EQ(third.ReadWord(1), 0x01020304u);
}

TEST(LockFile, TheSharedFileIsCreatedAgainOnceEveryCopyIsGone) {
  const fs::path path = LockRuntime() / "x9Ytrt_Again";
  {
    SharedLockFile first;
    ASSERT_EQ(first.Open(path.string()), "");
    first.WriteWord(0, 5u);
  }
  SharedLockFile next;
  ASSERT_EQ(next.Open(path.string()), "");
  // With no share left, the next opener is the creator again and the 5 written before is gone.
  EXPECT_TRUE(next.IsCreator());
  EXPECT_EQ(next.ReadWord(0), 0u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace qlx::platform
