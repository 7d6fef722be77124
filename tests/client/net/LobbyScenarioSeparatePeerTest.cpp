/*
 * Plays the sign-in and lobby entry against the test peer running as its own process, so the
 * client's bytes cross a real process boundary. The peer's output file tells the test the port to
 * use and, at the end, what the peer received. In between the steps must keep their order: log in
 * at the auth server, enter the game server, wait for event 104, send the location request, and
 * wait for event 204. The client's log then gives the exact sequence of events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "client/net/LauncherLogin.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test {
namespace {

using testpeer::LobbyScenario;

// The ids of the " <-- event: " lines, in order.
std::vector<std::string> EventIds(const RecordingLogTarget& log) {
  std::vector<std::string> ids;
  for (const std::string& text : log.Texts()) {
    const size_t at = text.find(" <-- event: ");
    // The marker is 12 characters long, so the id starts at at + 12 and ends before the next
    // comma: " <-- event: 104," gives "104".
    if (at != std::string::npos) ids.push_back(text.substr(at + 12, text.find(',', at) - at - 12));
  }
  return ids;
}

TEST(LobbyScenarioSeparatePeer, EntersTheLobbyOfTheStandAlonePeer) {
  auto log = AttachRecordingLog();
  auto screens = FakeScreens::Install();
  auto battle = FakeBattle::Install();
  Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
  const std::string binary =
      platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tools/testpeer/testpeer";
  const std::string output = platform::GetEnv("TMPDIR").value_or("/tmp") + "/testpeer.out";
  platform::ChildProcess peer = platform::ChildProcess::Spawn({binary, "--scenario", "lobby"}, {}, output);
  ASSERT_TRUE(peer.Started());
  std::string text;
  // No port is passed on the command line, so it is read from the rest of this line. Waiting for
  // it also ensures that the peer listens before the client connects.
  const auto auth =
      WaitForFileLine(output, "testpeer: auth listening on 127.0.0.1:", text, kSignInPumpLimitMs);
  ASSERT_TRUE(auth) << text;

  AutorizationClient& authClient = AutorizationClient::Instance();
  authClient.SetHost("127.0.0.1");
  authClient.SetPort(static_cast<uint16_t>(std::stoi(*auth)));
  LoginData& data = GameClient::Instance().GetLoginData();
  // A writable copy, since ApplyLauncherLogin overwrites the password it is given.
  std::string password = LobbyScenario::kPassword;
  ASSERT_TRUE(ApplyLauncherLogin(data, LobbyScenario::kLogin, password.data()));
  ASSERT_TRUE(authClient.Login(data.login, data.GetPasswordHash()));
  // The first call to the fake screens is the sign that the auth login was answered; the game
  // server is entered after that.
  ASSERT_TRUE(PumpTasksUntil([&] { return !screens->calls.empty(); }));
  GameClient& client = GameClient::Instance();
  client.EnterGameServerByNick(LobbyScenario::kPlayerNick, 1);
  // The comma after the id keeps a longer id that begins with 104 from matching.
  ASSERT_TRUE(PumpTasksUntil([&] { return log->HasLineWith(" <-- event: 104,"); }));
  // Today's client does not answer 104 with 103 by itself.
  ASSERT_TRUE(SendEnterLocation(LobbyScenario::kPlayerId));
  ASSERT_TRUE(PumpTasksUntil([&] { return log->HasLineWith(" <-- event: 204,"); }));
  EXPECT_EQ(EventIds(*log), (std::vector<std::string>{"13", "104", "105", "201", "205", "402", "204"}));
  EXPECT_EQ(client.GetState(), GameClient::kPlayerReceived);
  EXPECT_FALSE(log->HasLineWith("Stream has unprocessed data"));
  EXPECT_FALSE(log->HasLineWith("Client: unknown command"));
  EXPECT_FALSE(log->HasLineWith("cut short"));
  client.Disconnect();

  // Disconnect sends request 106, the last one the peer gets here. Once its line is in the file,
  // the earlier ones can be checked in the same text.
  ASSERT_TRUE(WaitForFileLine(output, "testpeer: game #2 id=106 ", text, kSignInPumpLimitMs)) << text;
  EXPECT_NE(text.find("testpeer: game #2 id=103 "), std::string::npos) << text;
  EXPECT_EQ(text.find("check failed"), std::string::npos) << text;
}

}  // namespace
}  // namespace qlx::test
