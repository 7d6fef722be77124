/*
 * Checks how the task manager orders, times, removes and measures its tasks. A pass walks the
 * list, runs each live task that is due, drops the ones marked as removed and sleeps 1 ms; it
 * returns false once nothing is left to run. Tasks may add, remove or kill others from within
 * their own Update, so the tests compare a shared journal of calls with the exact expected order.
 * Time comes from a fake clock that the sleep itself advances, so pass numbers translate directly
 * into milliseconds.
 */
#include "engine/core/tasks/TaskManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

using qlx::IntrusivePtr;
using qlx::MakeIntrusive;

// A task that records its calls in a shared journal and runs an optional action in Update.
class Probe : public qlx::Task {
 public:
  Probe(std::string name, std::vector<std::string>* journal, bool accept = true)
      : Task(std::move(name)), journal_(journal), accept_(accept) {}
  bool OnAdd() override {
    journal_->push_back("add " + GetName());
    return accept_;
  }
  void Update() override {
    journal_->push_back("update " + GetName());
    if (action) action();
  }
  void OnRemove() override { journal_->push_back("remove " + GetName()); }

  std::function<void()> action;

 private:
  std::vector<std::string>* journal_;
  bool accept_;
};

class TaskManagerTest : public testing::Test {
 protected:
  IntrusivePtr<Probe> Add(const std::string& name, uint64_t interval = 0) {
    auto task = MakeIntrusive<Probe>(name, &journal);
    EXPECT_TRUE(manager.AddTask(task, interval));
    // Drops the add entry, and whatever was recorded before, so a test sees only what follows its
    // setup.
    journal.clear();
    return task;
  }
  size_t CountOf(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }

  std::shared_ptr<qlx::test::FakeClock> clock = qlx::test::InstallFakeClock();
  std::shared_ptr<qlx::test::RecordingLogTarget> log = qlx::test::AttachRecordingLog();
  qlx::TaskManager manager;
  std::vector<std::string> journal;
};

using TaskManager = TaskManagerTest;

TEST_F(TaskManager, RunsInListOrderAndSleepsOneMillisecondPerPass) {
  Add("a");
  Add("b");
  for (int pass = 0; pass < 3; ++pass) EXPECT_TRUE(manager.Run());
  EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update a", "update b", "update a",
                                               "update b"}));
  EXPECT_EQ(clock->delays, (std::vector<uint32_t>{1, 1, 1}));
  EXPECT_EQ(manager.GetTaskCount(), 2);
}

TEST_F(TaskManager, IntervalCountsSystemTime) {
  Add("slow", 100);
  std::vector<int> runs;
  for (int pass = 1; pass <= 250; ++pass) {
    journal.clear();
    manager.Run();  // each pass ends with a 1 ms sleep on the fake clock
    if (!journal.empty()) runs.push_back(pass);
  }
  // Pass n starts at n - 1 ms, so 100 ms have gone by at pass 101 and 200 ms at pass 201.
  EXPECT_EQ(runs, (std::vector<int>{101, 201}));
}

TEST_F(TaskManager, TaskAddedDuringAPassRunsInIt) {
  auto first = Add("first");
  auto late = MakeIntrusive<Probe>("late", &journal);
  first->action = [&] {
    if (manager.GetTaskCount() == 1) manager.AddTask(late, 0);
  };
  manager.Run();
  EXPECT_EQ(journal, (std::vector<std::string>{"update first", "add late", "update late"}));
}

TEST_F(TaskManager, RemovingALaterTaskDropsItInTheSamePass) {
  auto a = Add("a");
  auto b = Add("b");
  // The pass has not reached b yet; when it does, it finds the entry marked and calls OnRemove
  // instead of Update.
  a->action = [&] { EXPECT_TRUE(manager.RemoveTask(b)); };
  manager.Run();
  EXPECT_EQ(journal, (std::vector<std::string>{"update a", "remove b"}));
  EXPECT_EQ(manager.GetTaskCount(), 1);
}

TEST_F(TaskManager, RemovingAnEarlierTaskDropsItInTheNextPass) {
  auto a = Add("a");
  auto b = Add("b");
  // The entry of a was already passed, so its OnRemove waits until the next pass walks over it.
  b->action = [&] { manager.RemoveTask(a); };
  manager.Run();
  EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b"}));
  journal.clear();
  b->action = nullptr;
  manager.Run();
  EXPECT_EQ(journal, (std::vector<std::string>{"remove a", "update b"}));
  // Only the local pointer is left; the manager has let go of its reference.
  EXPECT_EQ(a->RefCount(), 1);
}

TEST_F(TaskManager, ARemovedTaskAddedAgainKeepsItsOneEntry) {
  // Removed and added again by itself inside its own run, as a screen that pops and pushes itself.
  auto self = Add("self");
  auto other = Add("other");
  self->action = [&] {
    // Removal marks the entry, and adding the task again revives it in place before the manager
    // drops it. OnAdd runs a second time, OnRemove does not run, and self keeps its position ahead
    // of other.
    EXPECT_TRUE(manager.RemoveTask(self));
    EXPECT_TRUE(manager.AddTask(self, 0));
  };
  for (int pass = 0; pass < 3; ++pass) manager.Run();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"update self", "add self", "update other", "update self", "add self",
                                      "update other", "update self", "add self", "update other"}));
  EXPECT_EQ(manager.GetTaskCount(), 2);
  EXPECT_TRUE(self->IsAlive());
}

TEST_F(TaskManager, ARevivedEntryTakesTheNewIntervalFromNow) {
  auto a = Add("a");
  auto b = Add("b", 0);
  a->action = [&] {
    manager.RemoveTask(b);
    manager.AddTask(b, 5);
  };
  manager.Run();
  a->action = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"update a", "add b"}));
  journal.clear();
  std::vector<int> runs;
  for (int pass = 1; pass <= 12; ++pass) {
    journal.clear();
    // The first pass left the clock at 1 ms, so loop pass n starts at n ms.
    manager.Run();
    if (CountOf("update b") == 1) runs.push_back(pass);
  }
  // Added at 0 ms with 5 ms: the pass at 5 ms (the sixth after the first) runs it, then every 5 ms.
  EXPECT_EQ(runs, (std::vector<int>{5, 10}));
  EXPECT_EQ(CountOf("remove b"), 0u);
  EXPECT_EQ(manager.GetTaskCount(), 2);
}

TEST_F(TaskManager, RemoveFailures) {
  auto stranger = MakeIntrusive<Probe>("stranger", &journal);
  EXPECT_FALSE(manager.RemoveTask(stranger));
  EXPECT_TRUE(log->lines.empty());  // an empty list answers false silently
  Add("a");
  EXPECT_FALSE(manager.RemoveTask(stranger));
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].level, 2);
  EXPECT_EQ(log->lines[0].text, "Cannot remove task: task not found");
}

TEST_F(TaskManager, OnAddRefusalKeepsTheTaskOut) {
  auto refusing = MakeIntrusive<Probe>("refusing", &journal, false);
  // OnAdd answers false, so the task is neither listed nor referenced, and a pass over the empty
  // list returns false.
  EXPECT_FALSE(manager.AddTask(refusing, 0));
  EXPECT_EQ(manager.GetTaskCount(), 0);
  EXPECT_FALSE(manager.Run());
  EXPECT_EQ(journal, std::vector<std::string>{"add refusing"});
  EXPECT_EQ(refusing->RefCount(), 1);
}

TEST_F(TaskManager, UnnamedTaskIsAddedWithAWarning) {
  auto unnamed = MakeIntrusive<Probe>("", &journal);
  EXPECT_TRUE(manager.AddTask(unnamed, 0, 1));  // the third argument is ignored
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Unnamed task added"});
  EXPECT_EQ(log->lines[0].level, 2);
  EXPECT_EQ(manager.GetTaskCount(), 1);
  EXPECT_TRUE(unnamed->IsRunning());
}

TEST_F(TaskManager, KillAllRemovesEachTaskOnce) {
  auto a = Add("a");
  auto b = Add("b");
  auto c = Add("c");
  auto late = MakeIntrusive<Probe>("late", &journal);
  b->action = [&] {
    manager.KillAll();
    // Adding a task after the kill does not keep the manager going: late leaves within the same
    // pass.
    manager.AddTask(late, 0);
  };
  EXPECT_FALSE(manager.Run());
  // a was visited alive, c dead; late was added after the kill: all leave with one OnRemove each.
  for (const char* name : {"a", "b", "c", "late"})
    EXPECT_EQ(CountOf(std::string("remove ") + name), 1u) << name;
  EXPECT_EQ(CountOf("update c"), 0u);
  journal.clear();
  EXPECT_FALSE(manager.Run());
  EXPECT_TRUE(journal.empty());
  for (const Probe* task : {a.get(), b.get(), c.get()}) EXPECT_EQ(task->RefCount(), 1);
}

TEST_F(TaskManager, KillAllBetweenPassesEndsTheNextPass) {
  Add("a");
  Add("b");
  // Neither task gets another Update; both have had their OnRemove by the end of the next pass.
  manager.KillAll();
  EXPECT_FALSE(manager.Run());
  EXPECT_EQ(journal, (std::vector<std::string>{"remove a", "remove b"}));
}

// Advances the fake clock inside Update so the scheduler measures it.
class Busy : public qlx::Task {
 public:
  Busy(std::string name, qlx::test::FakeClock* clock, uint64_t ms)
      : Task(std::move(name)), clock_(clock), ms_(ms) {}
  void Update() override { clock_->Advance(ms_); }

 private:
  qlx::test::FakeClock* clock_;
  uint64_t ms_;
};

TEST_F(TaskManager, StatisticsOverAWindow) {
  EXPECT_EQ(manager.GetStatistics(), "");
  manager.AddTask(MakeIntrusive<Busy>("Render", clock.get(), 3), 0);
  manager.AddTask(MakeIntrusive<Busy>("Input", clock.get(), 1), 0);
  manager.AddTask(MakeIntrusive<Busy>("Idle1", clock.get(), 0), 0);
  manager.AddTask(MakeIntrusive<Busy>("Idle2", clock.get(), 0), 0);
  // The first pass opens a window, 100 passes fill it, the next one turns it into shares.
  for (int pass = 0; pass < 101; ++pass) manager.Run();
  // The first window is full but not yet evaluated, so all four tasks still count as small, with
  // no share.
  EXPECT_EQ(manager.GetStatistics(), "+ 4 tasks, 0.0%");
  manager.Run();
  // Render takes 3 of the 4 ms spent in tasks, which is 75%; the 1 ms sleep is not part of the
  // total. The time in parentheses is per run, not the 300 ms of the window, and the two idle
  // tasks share one line.
  EXPECT_EQ(manager.GetStatistics(), "Render [0], 75.0% (3 ms)\nInput [0], 25.0% (1 ms)\n+ 2 tasks, 0.0%");
}

TEST_F(TaskManager, StatisticsWithoutSmallTasks) {
  manager.AddTask(MakeIntrusive<Busy>("Only", clock.get(), 2), 0);
  for (int pass = 0; pass < 102; ++pass) manager.Run();
  // No summary line follows when no task is small, but the line break stays.
  EXPECT_EQ(manager.GetStatistics(), "Only [0], 100.0% (2 ms)\n");
}

TEST_F(TaskManager, PausedTaskIsSkippedButItsLastRunMoves) {
  auto timer = MakeIntrusive<qlx::Timer>();
  timer->SetName("timer");
  manager.AddTask(timer, 10);
  timer->Start(false);
  for (int pass = 0; pass < 30; ++pass) manager.Run();
  EXPECT_EQ(timer->GetTime(), 0u);
  // Passes start at 0 to 29 ms. The paused timer was due at 10 and 20, and its last run moved
  // although no time was counted.
  EXPECT_EQ(timer->GetLastRun(), 20u);
  timer->Start(true);
  for (int pass = 0; pass < 11; ++pass) manager.Run();
  // Resumed at 30 ms; these passes start at 30 to 40 ms, so the run at 40 brings the time to 10.
  EXPECT_EQ(timer->GetTime(), 10u);
}

}  // namespace
