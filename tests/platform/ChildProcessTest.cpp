/*
 * Runs small system programs through ChildProcess and checks how they start, end and report. Spawn
 * either starts a child or keeps a start error, and Wait turns the end into a kind and a code. The
 * tests also cover ownership: a child is ended by a time-out, by Terminate or by the destruction
 * of the object holding it.
 */
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace qlx::platform {
namespace {

using Kind = ProcessExit::Kind;

TEST(ChildProcess, ReportsTheExitStatus) {
  const struct {
    std::vector<std::string> argv;
    Kind kind;
    int32_t code;
  } cases[] = {
      {{"true"}, Kind::Exited, 0},
      {{"false"}, Kind::Exited, 1},
      {{"sh", "-c", "exit 255"}, Kind::Exited, 255},
      {{"sh", "-c", "kill -9 $$"}, Kind::Signalled, 9},
  };
  // The meaning of code depends on kind: the exit status for Exited, the signal number for
  // Signalled. The shell that kills itself with signal 9 therefore gives Signalled and 9.
  for (const auto& c : cases) {
    ChildProcess child = ChildProcess::Spawn(c.argv);
    ASSERT_TRUE(child.Started()) << c.argv[0];
    const ProcessExit exit = child.Wait(10000);
    EXPECT_EQ(exit.kind, c.kind) << c.argv.back();
    EXPECT_EQ(exit.code, c.code) << c.argv.back();
  }
}

TEST(ChildProcess, ArgumentsReachTheProgramWithoutAShell) {
  ChildProcess child = ChildProcess::Spawn({"test", "$(false); x", "=", "$(false); x"});
  EXPECT_EQ(child.Wait(10000).code, 0);
  // A shell would strip the quotes from the last argument. Here they stay, the two texts differ
  // and test answers 1.
  ChildProcess other = ChildProcess::Spawn({"test", "*", "=", "'*'"});
  EXPECT_EQ(other.Wait(10000).code, 1);
}

// The PATH check shows that variables not named in the extra list are still inherited.
TEST(ChildProcess, ExtraEnvironmentIsAddedAndReplacesInheritedValues) {
  ChildProcess child = ChildProcess::Spawn(
      {"sh", "-c", "test \"$QLX_SPAWN_ADDED\" = 'a b' && test \"$HOME\" = /replaced && test -n \"$PATH\""},
      {"QLX_SPAWN_ADDED=a b", "HOME=/replaced"});
  const ProcessExit exit = child.Wait(10000);
  EXPECT_EQ(exit.kind, Kind::Exited);
  EXPECT_EQ(exit.code, 0);
}

TEST(ChildProcess, StartsInTheWorkingFolderAndDetachedInASessionOfItsOwn) {
  // Field 6 of /proc/<pid>/stat is the session id: a session leader's own pid.
  const char* leader = "test \"$(pwd)\" = /proc && test \"$(cut -d' ' -f6 /proc/$$/stat)\" = $$";
  ChildProcess detached = ChildProcess::Spawn({"sh", "-c", leader}, {}, "", "/proc", true);
  EXPECT_EQ(detached.Wait(10000).code, 0);
  // The folder still matches here, but the session id is inherited and differs from the shell's
  // pid, so the script answers 1.
  ChildProcess attached = ChildProcess::Spawn({"sh", "-c", leader}, {}, "", "/proc", false);
  EXPECT_EQ(attached.Wait(10000).code, 1);
  ChildProcess missing = ChildProcess::Spawn({"true"}, {}, "", "/no/such/folder");
  // A folder that cannot be entered counts as a failed start, not as an exit code of the child.
  EXPECT_FALSE(missing.Started());
  EXPECT_EQ(missing.StartError(), ENOENT);
}

TEST(ChildProcess, AChildOverTheTimeOutIsKilled) {
  const auto start = std::chrono::steady_clock::now();
  ChildProcess child = ChildProcess::Spawn({"sleep", "30"});
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(50).kind, Kind::TimedOut);
  // The bound lies far below the 30 seconds of sleep, so passing it means the child was not waited
  // out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The time-out already used up the child, so a second Wait has nothing left to report.
  EXPECT_EQ(child.Wait(50).kind, Kind::NotStarted);
}

TEST(ChildProcess, DestroyingARunningChildEndsIt) {
  const auto start = std::chrono::steady_clock::now();
  {
    ChildProcess child = ChildProcess::Spawn({"sleep", "30"});
    ASSERT_TRUE(child.Started());
    // Moving hands over the running child and leaves the source empty; the end of this block then
    // destroys the new owner, which must end the sleep.
    ChildProcess moved = std::move(child);
    EXPECT_FALSE(child.Started());
    EXPECT_TRUE(moved.Started());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ChildProcess, TerminateEndsTheChildAndHasEndedLeavesItsExitToWait) {
  ChildProcess child = ChildProcess::Spawn({"sleep", "600"});
  ASSERT_TRUE(child.Started());
  EXPECT_FALSE(child.HasEnded());
  child.Terminate();
  // Waits for the end itself: the signal takes effect whenever the child is scheduled.
  while (!child.HasEnded()) std::this_thread::yield();
  EXPECT_TRUE(child.HasEnded());
  // Asking HasEnded repeatedly must not use up the exit: Wait still reports signal 15, SIGTERM.
  const ProcessExit exit = child.Wait(600000);
  EXPECT_EQ(exit.kind, Kind::Signalled);
  EXPECT_EQ(exit.code, 15);
  EXPECT_TRUE(child.HasEnded());
}

TEST(ChildProcess, AMissingProgramDoesNotStart) {
  ChildProcess missing = ChildProcess::Spawn({"/nonexistent/qlx-no-such-program"});
  EXPECT_FALSE(missing.Started());
  EXPECT_EQ(missing.StartError(), ENOENT);
  EXPECT_EQ(missing.Wait(10).kind, Kind::NotStarted);
  ChildProcess empty = ChildProcess::Spawn({});
  EXPECT_FALSE(empty.Started());
  EXPECT_EQ(empty.StartError(), EINVAL);
}

}  // namespace
}  // namespace qlx::platform
