/*
 * Checks which processes count as a copy of this program and that an activation signal sets a flag
 * which is read once. A stub process plays the foreign program; the test process itself is the
 * genuine copy.
 */
#include "platform/Activation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ChildProcess.h"
#include "platform/Environment.h"

namespace qlx::platform {
namespace {

std::string ForeignStub() { return GetEnv("QLX_BINARY_DIR").value_or("build") + "/tests/loaderstub"; }

TEST(Activation, OnlyThisProgramRunByThisUserCountsAsACopy) {
  ChildProcess other = ChildProcess::Spawn({ForeignStub()});
  ASSERT_TRUE(other.Started());
  // 4194304 is the upper limit for process ids on 64-bit Linux, so 4194311 cannot belong to a
  // process.
  const struct {
    int32_t id;
    bool copy;
  } cases[] = {{CurrentProcessId(), true}, {0, false}, {-1, false}, {1, false}, {4194304 + 7, false}};
  for (const auto& row : cases) EXPECT_EQ(RunsThisProgram(row.id), row.copy) << row.id;
  int32_t otherId = other.Release();
  EXPECT_FALSE(RunsThisProgram(otherId));
  EXPECT_FALSE(SendActivationSignal(otherId));
  // Still running (not a zombie) after the refusal: SIGUSR1's default action would have ended it.
  const std::string stat = "/proc/" + std::to_string(otherId) + "/stat";
  ChildProcess wait = ChildProcess::Spawn({"sh", "-c", "test -r " + stat + " && ! grep -q ') Z' " + stat});
  EXPECT_EQ(wait.Wait(10000).code, 0);
  ChildProcess end = ChildProcess::Spawn({"kill", "-9", std::to_string(otherId)});
  EXPECT_EQ(end.Wait(10000).code, 0);
}

TEST(Activation, TheSignalSetsTheFlagOnce) {
  // The handler must be in place before the signal is sent, or SIGUSR1 would end the test process.
  InstallActivationHandler();
  EXPECT_FALSE(TakeActivationSignal());
  ASSERT_TRUE(SendActivationSignal(CurrentProcessId()));
  EXPECT_TRUE(TakeActivationSignal());
  EXPECT_FALSE(TakeActivationSignal());
}

}  // namespace
}  // namespace qlx::platform
