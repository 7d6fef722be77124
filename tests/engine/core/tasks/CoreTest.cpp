/*
 * Checks the lifetime, shutdown and activation handling of the Core singleton and the cached time
 * that follows its system timer. The fixture installs a fake clock and a recording log before a
 * test first asks for the instance, so construction is logged and time is under control. Task
 * manager passes bring the timers up to date, and a pass that returns false is how a shutdown
 * becomes visible to the loop.
 */
#include "engine/core/tasks/Core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

class CoreTest : public testing::Test {
 protected:
  std::shared_ptr<qlx::test::FakeClock> clock = qlx::test::InstallFakeClock();
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
};

using Core = CoreTest;

TEST_F(Core, ConstructionAddsTheRunningGameTimer) {
  EXPECT_EQ(qlx::Core::Peek(), nullptr);
  qlx::Core& core = qlx::Core::Instance();
  EXPECT_EQ(qlx::Core::Peek(), &core);
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Core::Core"});
  EXPECT_EQ(core.GetTitle(), "Quillex Application");
  EXPECT_EQ(core.GetExitCode(), 0);
  EXPECT_TRUE(core.IsActive());
  EXPECT_EQ(core.GetGameTimer()->GetName(), "*GameTimer");
  EXPECT_TRUE(core.GetGameTimer()->IsRunning());
  EXPECT_EQ(core.GetSystemTimer()->GetName(), "*SystemTimer");
  // The game timer alone is counted as a task, yet one pass updates both timers.
  EXPECT_EQ(core.GetTaskManager().GetTaskCount(), 1);
  clock->Advance(40);
  core.GetTaskManager().Run();
  EXPECT_EQ(core.GetGameTimer()->GetTime(), 40u);
  EXPECT_EQ(core.GetSystemTimer()->GetTime(), 40u);
}

TEST_F(Core, DestructionLogs) {
  qlx::Core::Instance();
  qlx::Singleton<qlx::Core>::Destroy();
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Core::Core", "Core::~Core"}));
}

TEST_F(Core, ShutdownEndsTheNextPass) {
  qlx::Core& core = qlx::Core::Instance();
  EXPECT_TRUE(core.GetTaskManager().Run());
  core.Shutdown(7);
  EXPECT_EQ(core.GetExitCode(), 7);
  EXPECT_EQ(log->Texts().back(), "* Core shutdown");
  // Shutdown sets the exit code at once, while the loop learns of it from the return value of the
  // next pass.
  EXPECT_FALSE(core.GetTaskManager().Run());
}

TEST_F(Core, QuitHandlerCanRefuseShutdown) {
  qlx::Core& core = qlx::Core::Instance();
  bool allow = false;
  int asked = 0;
  core.SetQuitHandler([&] {
    ++asked;
    return allow;
  });
  core.Shutdown(3);
  // A refusal leaves exit code, loop and log untouched, and the handler is asked again at the next
  // attempt.
  EXPECT_EQ(core.GetExitCode(), 0);
  EXPECT_TRUE(core.GetTaskManager().Run());
  EXPECT_FALSE(log->HasLine("* Core shutdown"));
  allow = true;
  core.Shutdown(3);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(core.GetExitCode(), 3);
  EXPECT_FALSE(core.GetTaskManager().Run());
}

TEST_F(Core, ShutdownFromATaskEndsTheRunningPass) {
  qlx::Core& core = qlx::Core::Instance();
  class Quitter : public qlx::Task {
   public:
    Quitter() : Task("Quitter") {}
    // Runs inside the pass, so the same Run call must already answer false.
    void Update() override { qlx::Core::Instance().Shutdown(0); }
  };
  core.GetTaskManager().AddTask(qlx::MakeIntrusive<Quitter>(), 0);
  EXPECT_FALSE(core.GetTaskManager().Run());
}

TEST_F(Core, SetActiveCallsHandlersInOrder) {
  qlx::Core& core = qlx::Core::Instance();
  std::vector<std::string> calls;
  bool stay_inactive = false;
  core.SetActivateHandler([&] {
    calls.push_back("activate");
    if (stay_inactive) core.SetActive(false);
  });
  core.SetDeactivateHandler([&] { calls.push_back("deactivate"); });

  core.SetActive(true);  // unchanged: nothing
  EXPECT_TRUE(calls.empty());
  clock->Advance(25);
  core.GetTaskManager().Run();
  core.SetActive(false);
  // 25 is the time measured by the pass; its closing 1 ms sleep has since moved the fake clock one
  // further.
  EXPECT_EQ(core.GetActiveChangeTime(), 25u);
  core.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "activate"}));

  calls.clear();
  core.SetActive(false);
  stay_inactive = true;
  core.SetActive(true);
  // The handler turned the flag off again: its own call deactivates, then the deactivate step runs too.
  EXPECT_FALSE(core.IsActive());
  EXPECT_EQ(calls, (std::vector<std::string>{"deactivate", "activate", "deactivate", "deactivate"}));
}

TEST_F(Core, CachedTimeFollowsTheSystemTimer) {
  qlx::Core& core = qlx::Core::Instance();
  EXPECT_EQ(qlx::GetCachedTime(), 0u);
  clock->Advance(500);
  core.GetTaskManager().Run();
  // The cached value is a copy of the system timer: the pass moves the timer to 500, this call
  // copies it, and a later clock step alone does not change the copy.
  qlx::UpdateCachedTime();
  EXPECT_EQ(qlx::GetCachedTime(), 500u);
  clock->Advance(500);
  EXPECT_EQ(qlx::GetCachedTime(), 500u);
}

}  // namespace
