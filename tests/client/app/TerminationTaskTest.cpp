#include "client/app/TerminationTask.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "platform/StopSignal.h"
#include "tests/client/net/RequestFixture.h"
#include "tools/testpeer/JournalEntry.h"

namespace qlx::test::termination_task_test {
namespace {

// The signed-in client, the stop handlers installed for the test's length, and a quit handler that stands
// for a battle's question: it records being asked and refuses the shutdown.
class TerminationTaskTest : public RequestFixture {
 protected:
  void SetUp() override {
    RequestFixture::SetUp();
    platform::InstallStopSignalHandlers();
    Core::Instance().SetQuitHandler([this] {
      ++questions;
      return false;
    });
  }
  void TearDown() override {
    platform::RemoveStopSignalHandlers();
    Core::Instance().SetQuitHandler(nullptr);
    RequestFixture::TearDown();
  }

  // The ids of the game listener's requests since the mark, keep-alives and entries without an id left out.
  std::vector<std::string> GameIdsSince(size_t mark) {
    std::vector<std::string> ids;
    const std::vector<testpeer::JournalEntry> journal = Peer().Journal();
    for (size_t i = mark; i < journal.size(); ++i) {
      const testpeer::JournalEntry& entry = journal[i];
      if (entry.listener == "game" && !entry.keepAlive && entry.id) ids.push_back(entry.IdText());
    }
    return ids;
  }

  int32_t questions = 0;
};

using TerminationTask = TerminationTaskTest;

TEST_F(TerminationTask, ASignalLogsOutAndShutsDownWithoutAQuestion) {
  SignIn();
  const size_t mark = Mark();
  auto task = MakeIntrusive<::qlx::TerminationTask>();
  ASSERT_TRUE(Core::Instance().GetTaskManager().AddTask(task, ::qlx::TerminationTask::kIntervalMs));
  // Without a signal it waits.
  task->Update();
  EXPECT_TRUE(GameClient::Instance().IsConnected());
  EXPECT_FALSE(log_->HasLine("* Core shutdown"));

  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_TRUE(platform::StopRequested());
  ASSERT_TRUE(PumpTasksUntil([&] { return log_->HasLine("* Core shutdown"); }));
  ASSERT_TRUE(PumpTasksUntil([&] { return !GameIdsSince(mark).empty(); }));
  EXPECT_EQ(GameIdsSince(mark), std::vector<std::string>{"106"});
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(GameClient::Instance().IsConnected());
  EXPECT_EQ(Core::Instance().GetExitCode(), 0);
  EXPECT_TRUE(
      log_->HasLine("Incoming data size: " + std::to_string(GameClient::Instance().GetReceivedBytes())));
  EXPECT_FALSE(task->IsAlive());
}

}  // namespace
}  // namespace qlx::test::termination_task_test
