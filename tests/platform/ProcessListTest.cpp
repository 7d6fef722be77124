/*
 * Checks that the process list leaves out the caller, and that killing is refused for the caller
 * and for ids that do not name one other process.
 */
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ProcessInfo.h"

namespace {

TEST(ProcessList, NeverListsTheCallingProcess) {
  const std::string self = qlx::platform::ExecutablePath();
  ASSERT_FALSE(self.empty());
  // The target of the /proc/self link is the caller's process id as text.
  const int32_t own_id = std::stoi(std::filesystem::read_symlink("/proc/self").string());
  for (const auto& process : qlx::platform::ListUserProcesses()) {
    EXPECT_NE(process.id, own_id);
    EXPECT_GT(process.id, 0);
    EXPECT_FALSE(process.executable.empty());
  }
  EXPECT_FALSE(qlx::platform::KillUserProcess(own_id));
}

TEST(ProcessList, KillRefusesIdsThatAreNotSingleOtherProcesses) {
  // The kill system call takes 0 and negative ids as process groups or, for -1, everything the
  // caller may signal.
  for (int32_t id : {0, -1, -2147483647 - 1}) EXPECT_FALSE(qlx::platform::KillUserProcess(id)) << id;
  EXPECT_FALSE(qlx::platform::KillUserProcess(1 << 30));  // no such process
}

}  // namespace
