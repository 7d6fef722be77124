#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx::test {

// Real time a pump may take before the test fails: a guard against hangs, far above any wait on a loaded
// machine; pumps end as soon as their condition holds.
inline constexpr int64_t kSignInPumpLimitMs = 60000;

// Runs the scheduler's passes until the predicate holds or the limit passes.
template <typename Predicate>
bool PumpTasksUntil(Predicate predicate, int64_t limitMs = kSignInPumpLimitMs) {
  TaskManager& tasks = Core::Instance().GetTaskManager();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    tasks.Run();
    if (predicate()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return predicate();
}

// Makes a storage folder of the test's own under TMPDIR the core's storage folder.
inline std::filesystem::path UseTestStorageFolder() {
  const std::filesystem::path storage =
      std::filesystem::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "storage";
  std::filesystem::create_directories(storage);
  Core::Instance().SetStorageFolder(Utf8ToWide(storage.string() + "/"));
  return storage;
}

// Aims the sign-in client at the peer's port on 127.0.0.1, logs in with the fixture account and waits for
// the reply.
inline void LogInToPeer(uint16_t authPort, const std::string& login = testpeer::SignInScenario::kLogin) {
  AutorizationClient& auth = AutorizationClient::Instance();
  auth.SetHost("127.0.0.1");
  auth.SetPort(authPort);
  LoginData& data = GameClient::Instance().GetLoginData();
  data.login = login;
  data.SetPasswordHash(testpeer::SignInScenario::kPasswordHash);
  data.ResetSession();
  ASSERT_TRUE(auth.Login(data.login, data.GetPasswordHash()));
  ASSERT_TRUE(PumpTasksUntil([&] { return data.loginStatus != LoginData::kNoStatus; }));
}

// The sign-in servers on 127.0.0.1, the clients aimed at them, fake screens and battle, a log recorder and
// a storage folder of the test's own. Every request the servers received must have passed their checks.
class SignInFixture : public testing::Test {
 protected:
  void SetUp() override {
    log_ = AttachRecordingLog();
    scenario_ = std::make_unique<testpeer::SignInScenario>();
    ASSERT_TRUE(scenario_->IsListening());
    screens_ = FakeScreens::Install();
    battle_ = FakeBattle::Install();
    AutorizationClient::Instance().SetHost("127.0.0.1");
    AutorizationClient::Instance().SetPort(scenario_->AuthPort());
    storage_ = UseTestStorageFolder();
  }

  void TearDown() override {
    EXPECT_TRUE(scenario_->CheckFailures().empty()) << testing::PrintToString(scenario_->CheckFailures());
  }

  // Fills the login data with the fixture account.
  LoginData& UseAccount(const std::string& login = testpeer::SignInScenario::kLogin) {
    LoginData& data = GameClient::Instance().GetLoginData();
    data.login = login;
    data.SetPasswordHash(testpeer::SignInScenario::kPasswordHash);
    return data;
  }

  // Logs in with the fixture account and waits for the reply.
  void LogIn(const std::string& login = testpeer::SignInScenario::kLogin) {
    LoginData& data = UseAccount(login);
    data.ResetSession();
    ASSERT_TRUE(AutorizationClient::Instance().Login(data.login, data.GetPasswordHash()));
    ASSERT_TRUE(PumpTasksUntil([&] { return data.loginStatus != LoginData::kNoStatus; }));
  }

  void SetKnobs(const testpeer::SignInScenario::Knobs& knobs) { scenario_->SetKnobs(knobs); }
  testpeer::PeerServer& Peer() { return scenario_->Peer(); }

  std::shared_ptr<RecordingLogTarget> log_;
  std::unique_ptr<testpeer::SignInScenario> scenario_;
  std::shared_ptr<FakeScreens> screens_;
  std::shared_ptr<FakeBattle> battle_;
  std::filesystem::path storage_;
};

}  // namespace qlx::test
