/*
 * Checks how copies of a program find each other through a lock file in the runtime folder, which
 * carries the creator's process id and window token. Several InstanceLock objects in one process
 * stand for several copies. The first one creates the record and alone may set the window; a later
 * one reads it and may signal the creator. Other tests alter the stored id or use an unsuitable
 * folder, where no signal may be sent.
 */
#include "client/app/InstanceLock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/Activation.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLock, TheFirstCopyCreatesAndLaterCopiesFindIt) {
  auto first = std::make_unique<InstanceLock>("MarlekCore");
  EXPECT_FALSE(first->AlreadyExisted());
  EXPECT_TRUE(fs::exists(fs::path(*platform::GetEnv("XDG_RUNTIME_DIR")) / "x9Ytrt_MarlekCore"));
  // Zero means that no window has been stored yet.
  EXPECT_EQ(first->GetWindowToken(), 0u);
  EXPECT_EQ(first->GetCreatorProcessId(), static_cast<uint32_t>(platform::CurrentProcessId()));

  auto second = std::make_unique<InstanceLock>("MarlekCore");
  EXPECT_TRUE(second->AlreadyExisted());
  InstanceLock other("OtherName");
  EXPECT_FALSE(other.AlreadyExisted());

  // The creator goes while the second copy lives on, so the name must still count as taken.
  first.reset();
  InstanceLock third("MarlekCore");  // the second copy still runs
  EXPECT_TRUE(third.AlreadyExisted());
}

TEST(InstanceLock, OnlyTheCreatorStoresItsWindow) {
  InstanceLock first("MarlekCore");
  InstanceLock second("MarlekCore");
  // Ignored, because second didn't create the lock.
  second.SetWindow(0x55);
  EXPECT_EQ(first.GetWindowToken(), 0u);
  const struct {
    uint64_t window;
    uint32_t token;
  } cases[] = {{0x0160000Bu, 0x0160000Bu}, {0, 1}, {0x100000000ull, 1}};
  // A value that fits 32 bits is kept. 0 and 0x100000000 both become 1, so a set window never
  // reads as the 0 of "no window", which the latter's low 32 bits would give.
  for (const auto& row : cases) {
    first.SetWindow(row.window);
    EXPECT_EQ(first.GetWindowToken(), row.token) << row.window;
    EXPECT_EQ(second.GetWindowToken(), row.token) << row.window;
  }
}

TEST(InstanceLock, ActivatesOnlyAFirstCopyOfThisProgramWithAWindow) {
  auto log = AttachRecordingLog();
  InstanceLock first("MarlekCore");  // created by this test program: a copy of "this executable"
  InstanceLock second("MarlekCore");
  EXPECT_FALSE(first.ActivateOtherInstance());   // the creator has nobody to ask
  EXPECT_FALSE(second.ActivateOtherInstance());  // no window yet
  first.SetWindow(0x2A);
  // Takes any earlier signal, so the one seen below comes from second's call.
  platform::TakeActivationSignal();
  EXPECT_TRUE(second.ActivateOtherInstance());
  EXPECT_TRUE(platform::TakeActivationSignal());
  EXPECT_FALSE(log->HasLineWith("is not another copy"));
}

TEST(InstanceLock, NeverSignalsAForeignProcess) {
  auto log = AttachRecordingLog();
  const std::string stub = platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tests/loaderstub";
  platform::ChildProcess foreign = platform::ChildProcess::Spawn({stub});
  ASSERT_TRUE(foreign.Started());
  const int32_t id = foreign.Release();
  const fs::path file = fs::path(*platform::GetEnv("XDG_RUNTIME_DIR")) / "x9Ytrt_MarlekCore";
  {
    InstanceLock first("MarlekCore");
    first.SetWindow(0x2A);
    InstanceLock second("MarlekCore");
    // A copy that died and a program that took its id: the recorded id now names another program.
    for (const int32_t recorded : {id, 1, 0}) {
      // Opened for update without truncating, so only the id changes and the stored window token
      // stays.
      std::FILE* raw = std::fopen(file.c_str(), "r+b");
      ASSERT_NE(raw, nullptr);
      // The creator's id is the 32-bit value at byte offset 4.
      std::fseek(raw, 4, SEEK_SET);
      const uint32_t value = static_cast<uint32_t>(recorded);
      std::fwrite(&value, sizeof(value), 1, raw);
      std::fclose(raw);
      EXPECT_EQ(second.GetCreatorProcessId(), value);
      EXPECT_FALSE(second.ActivateOtherInstance()) << recorded;
    }
  }
  EXPECT_TRUE(log->HasLine("InstanceLock::ActivateOtherInstance: process " + std::to_string(id) +
                           " is not another copy of this program"));
  const std::string stat = "/proc/" + std::to_string(id) + "/stat";
  // A killed process that nobody has waited for keeps its /proc entry in state Z, so the entry
  // alone proves nothing. The leading "!" turns "no match" into exit code 0. Had the process
  // vanished altogether, the kill below would fail.
  platform::ChildProcess alive = platform::ChildProcess::Spawn({"sh", "-c", "! grep -q ') Z' " + stat});
  EXPECT_EQ(alive.Wait(10000).code, 0);
  platform::ChildProcess end = platform::ChildProcess::Spawn({"kill", "-9", std::to_string(id)});
  EXPECT_EQ(end.Wait(10000).code, 0);
}

TEST(InstanceLock, AHostileRuntimeFolderMeansNoLock) {
  const fs::path base = fs::path(*platform::GetEnv("TMPDIR"));
  fs::create_directory(base / "open");
  // Replace sets the exact bits whatever the umask, leaving the folder open to other users.
  fs::permissions(base / "open", fs::perms::owner_all | fs::perms::others_all, fs::perm_options::replace);
  fs::create_directory_symlink(base / "open", base / "link");
  for (const fs::path& folder : {base / "open", base / "link"}) {
    auto log = AttachRecordingLog();
    platform::SetEnv("XDG_RUNTIME_DIR", folder.string());
    InstanceLock first("MarlekCore");
    InstanceLock second("MarlekCore");
    // Without a lock neither copy can see the other, so the second one also believes it is the
    // first.
    EXPECT_FALSE(second.AlreadyExisted()) << folder;
    first.SetWindow(0x2A);
    EXPECT_EQ(second.GetWindowToken(), 0u);
    EXPECT_FALSE(second.ActivateOtherInstance());
    EXPECT_FALSE(fs::exists(folder / "x9Ytrt_MarlekCore"));
    // Two lines, one from each InstanceLock constructed here.
    EXPECT_EQ(log->CountLinesWith("InstanceLock: no runtime folder for locks: "), 2u) << folder;
  }
}

}  // namespace
}  // namespace qlx
