/*
 * Drives whole sign-ins from launcher arguments to the game server and out, against servers inside
 * the process and against a separate testpeer program. SignInFromLauncherArguments is the path
 * they share: it logs in, waits for the nick list, enters by nick and disconnects. The tests then
 * judge the run from outside, by the requests the peer noted, the text in the logs or the output
 * of the child process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "client/net/LauncherLogin.h"
#include "engine/core/files/Md5.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/ReadFileText.h"

namespace {

using namespace qlx;
using namespace qlx::test;
using testpeer::SignInScenario;

// The launcher's arguments for the authorization server at the port; runs the sign-in to state 1 and
// disconnects. The screens must be installed.
void SignInFromLauncherArguments(uint16_t authPort, FakeScreens& screens) {
  // The order matters, as the code below reads the items by index: 1 is the login, 2 the password,
  // 3 the host and 4 the port.
  std::vector<std::string> arguments = {"-am", SignInScenario::kLogin, SignInScenario::kPassword, "127.0.0.1",
                                        std::to_string(authPort)};
  AutorizationClient& auth = AutorizationClient::Instance();
  auth.SetHost(arguments[3]);
  auth.SetPort(static_cast<uint16_t>(std::stoi(arguments[4])));
  LoginData& data = GameClient::Instance().GetLoginData();
  // The password goes in as a writable pointer into this vector's string, so the vector must
  // outlive the call. A failed ASSERT in this helper returns from the helper only, and the calling
  // test goes on.
  ASSERT_TRUE(ApplyLauncherLogin(data, arguments[1], arguments[2].data()));
  ASSERT_TRUE(auth.Login(data.login, data.GetPasswordHash()));
  // The first screen call ends the wait, so any other screen shown instead of the nick list fails
  // on the next line at once and not after the full limit.
  ASSERT_TRUE(PumpTasksUntil([&] { return !screens.calls.empty(); }));
  ASSERT_EQ(screens.calls, (std::vector<std::string>{"ShowLoginNickList"}));
  GameClient& client = GameClient::Instance();
  client.EnterGameServerByNick("Alpha1", 1);
  ASSERT_TRUE(PumpTasksUntil([&] { return client.GetState() == GameClient::kEntered; }));
  client.Disconnect();
  // The state is read with no pump in between, so Disconnect must reset it before it returns.
  EXPECT_EQ(client.GetState(), 0);
}

class SignIn : public SignInFixture {};

TEST_F(SignIn, FromTheLauncherArgumentsToTheGameServerAndOut) {
  SignInFromLauncherArguments(scenario_->AuthPort(), *screens_);
  // Disconnect can return before the peer has noted request 106, so the journal is read only after
  // that request has arrived.
  ASSERT_TRUE(Peer().WaitFor(106, kSignInPumpLimitMs));
  std::vector<std::string> requests;
  for (const auto& entry : Peer().Journal()) {
    // Keep-alives depend on timing and would make the list differ between runs.
    if (!entry.keepAlive) requests.push_back(entry.listener + " " + entry.IdText());
  }
  EXPECT_EQ(requests, (std::vector<std::string>{"auth 7", "game 13", "game 106"}));
}

TEST_F(SignIn, NoSecretsInLog) {
  const std::u16string logPath = Utf8ToWide((storage_ / "log.txt").string());
  auto file = MakeSharedLogTargetFile(logPath, true);
  // The target list is changed under the holder's lock.
  LogHolder::Instance().Lock();
  LogHolder::Instance().GetLog()->AddTarget(file);
  LogHolder::Instance().Unlock();

  SignInFromLauncherArguments(scenario_->AuthPort(), *screens_);
  LoginData& data = GameClient::Instance().GetLoginData();
  // The wait below watches loginStatus, which the first sign-in has already used, so the session
  // is reset before the second login.
  data.ResetSession();
  ASSERT_TRUE(AutorizationClient::Instance().Login(data.login, data.GetPasswordHash()));
  ASSERT_TRUE(PumpTasksUntil([&] { return data.loginStatus == 0; }));
  ASSERT_TRUE(AutorizationClient::Instance().CreateNick("Delta4", true));
  // The merge request is sent only once the nick request's task is gone.
  ASSERT_TRUE(PumpTasksUntil([&] { return !AutorizationClient::Instance().GetTask(); }));
  ASSERT_TRUE(AutorizationClient::Instance().MergeAccount(SignInScenario::kMergeLogin,
                                                          SignInScenario::kMergePassword));
  ASSERT_TRUE(PumpTasksUntil([&] { return !AutorizationClient::Instance().GetTask(); }));
  // The sign-in accounts for three entries (auth 7, game 13, game 106), and the second login, the
  // new nick and the merge add one each.
  ASSERT_EQ(Peer().Journal().size(), 6u);

  const std::string text = ReadFileText((storage_ / "log.txt").string());
  std::string recorded;  // every line of the log
  for (const std::string& line : log_->Texts()) recorded += line + "\n";
  // The cast gives both pointers the same type, which the braced list needs. The file and the
  // recorder are searched alike.
  for (const std::string* output : {&text, static_cast<const std::string*>(&recorded)}) {
    // These two lines must be present. Otherwise an empty log would pass the search for secrets
    // below.
    EXPECT_NE(output->find(" --> command: 13, size: 62"), std::string::npos);
    EXPECT_NE(output->find("Authorization success"), std::string::npos);
    const std::string mergeHash = Md5::HashString(SignInScenario::kMergePassword, true);
    // Hashes are searched in both letter cases, since a search for one would miss the other.
    for (const std::string& secret :
         {std::string(SignInScenario::kPassword), std::string(SignInScenario::kPasswordHash),
          ToLower(SignInScenario::kPasswordHash), std::string(SignInScenario::kMergePassword), mergeHash,
          ToUpper(mergeHash), std::string(SignInScenario::kWebHash)}) {
      EXPECT_EQ(output->find(secret), std::string::npos) << secret;
    }
  }
}

TEST(SignInSeparatePeer, SignsInAgainstTheStandAlonePeer) {
  auto log = AttachRecordingLog();
  auto screens = FakeScreens::Install();
  // The entered nick's settings file lands in a storage folder of the test's own.
  Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
  const std::string binary =
      platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tools/testpeer/testpeer";
  const std::string output = platform::GetEnv("TMPDIR").value_or("/tmp") + "/testpeer.out";
  platform::ChildProcess peer = platform::ChildProcess::Spawn({binary, "--scenario", "signin"}, {}, output);
  ASSERT_TRUE(peer.Started());
  std::string text;
  // The port is not known beforehand, so it is taken from the rest of the line the peer prints
  // once it listens.
  const auto auth =
      WaitForFileLine(output, "testpeer: auth listening on 127.0.0.1:", text, kSignInPumpLimitMs);
  ASSERT_TRUE(auth) << text;
  SignInFromLauncherArguments(static_cast<uint16_t>(std::stoi(*auth)), *screens);
  // The peer's output is complete enough to search only after request 106 shows up, as the two
  // lines looked for below belong to earlier requests.
  ASSERT_TRUE(WaitForFileLine(output, "testpeer: game #2 id=106 ", text, kSignInPumpLimitMs)) << text;
  EXPECT_NE(text.find("testpeer: auth #1 id=7 flags=0x05 size=51"), std::string::npos) << text;
  EXPECT_NE(text.find("testpeer: game #2 id=13 flags=0x07"), std::string::npos) << text;
  EXPECT_EQ(text.find("check failed"), std::string::npos) << text;
}

}  // namespace
