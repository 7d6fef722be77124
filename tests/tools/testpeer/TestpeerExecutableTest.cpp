/*
 * Runs the built testpeer program as a child process and judges it by its output, exit status and
 * answers on the socket. The runs that listen go through a shell, which starts the peer in the
 * background, writes its process id to a file and waits for it. The test reads the listening line
 * from the output file, sends SIGTERM to the recorded id and expects exit code 0. The runs that
 * must refuse to start are simply waited for, and their error text is compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/client/net/PeerFixture.h"
#include "tests/support/ReadFileText.h"

namespace {

using namespace qlx;
using namespace qlx::test;

TEST(TestpeerExecutable, EchoScenarioAnswersARoundTripAndStopsOnSigterm) {
  const std::string binary =
      platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tools/testpeer/testpeer";
  const std::string folder = platform::GetEnv("TMPDIR").value_or("/tmp");
  const std::string output = folder + "/testpeer.out";
  const std::string pidFile = folder + "/testpeer.pid";
  // The shell only records the peer's process id for the signal and passes its exit status on.
  platform::ChildProcess shell = platform::ChildProcess::Spawn(
      {"sh", "-c", "\"$0\" --auth-port 0 --game-port 0 --scenario echo >\"$1\" & echo $! >\"$2\"; wait $!",
       binary, output, pidFile});
  ASSERT_TRUE(shell.Started());

  std::string text;
  // The peer is started with port 0 for both listeners, so the port to connect to is known only
  // from this line. WaitForFileLine returns what follows the given prefix, here the number.
  const auto game = WaitForFileLine(output, "testpeer: game listening on 127.0.0.1:", text, kPumpLimitMs);
  ASSERT_TRUE(game) << text;
  const auto port = static_cast<uint16_t>(std::stoi(*game));
  // There is no second wait: the auth line has to be in the output by the time the game line is
  // found.
  EXPECT_NE(text.find("testpeer: auth listening on 127.0.0.1:"), std::string::npos);

  {
    SocketClient client("127.0.0.1", port, false);
    ASSERT_FALSE(client.IsClosed());
    auto connection = client.GetConnection();
    // The first two bytes are the id, low byte first: 0x2A 0x00 is 42, which the peer's log line
    // below shows as id=42, and the four bytes as size=4.
    ASSERT_TRUE(connection->Send(Datagram({0x2A, 0x00, 0x01, 0x02}), 7));
    ASSERT_TRUE(PumpUntil(client, [&] { return connection->HasIncoming(); }));
    EXPECT_EQ(BytesOf(*connection->PopDatagram()->payload), (Bytes{0x2A, 0x00, 0x01, 0x02}));
    client.Close();
  }
  const auto datagram = WaitForFileLine(output, "testpeer: game #1 id=42 ", text, kPumpLimitMs);
  ASSERT_TRUE(datagram) << text;
  EXPECT_EQ(*datagram, "flags=0x05 size=4");

  std::string pid;
  // The empty prefix accepts whatever line comes first, as the file holds nothing but the process
  // id.
  ASSERT_TRUE(WaitForFileLine(pidFile, "", pid, kPumpLimitMs));
  // The signal goes to the recorded id because the shell is a separate process and would not hand
  // a signal on to the peer. The id is cut at the line break that echo adds.
  platform::ChildProcess kill =
      platform::ChildProcess::Spawn({"kill", "-TERM", pid.substr(0, pid.find('\n'))});
  EXPECT_EQ(kill.Wait(kPumpLimitMs).code, 0);
  // The shell ends with the status of its wait for the peer. A peer killed by the signal would
  // show as 143 (128 + 15), so 0 means that it handled SIGTERM and ended by itself.
  const platform::ProcessExit exit = shell.Wait(kPumpLimitMs);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0);
}

// Without QLX_BINARY_DIR the path is relative to the working directory, so a test that changes
// folder has to resolve it first.
std::string PeerBinary() {
  return platform::GetEnv("QLX_BINARY_DIR").value_or("build") + "/tools/testpeer/testpeer";
}

TEST(TestpeerExecutable, LobbyAndBattleScenariosListenAndStopOnSigterm) {
  const std::vector<std::string> runs[] = {{"--scenario", "lobby"},
                                           {"--scenario", "clan"},
                                           {"--scenario", "battle", "--variant", "base"},
                                           {"--scenario", "play"}};
  const std::string folder = platform::GetEnv("TMPDIR").value_or("/tmp");
  for (const std::vector<std::string>& arguments : runs) {
    // The scenario's name keeps the files of the runs apart. It is taken from arguments[1], so
    // each run has to begin with --scenario and its name.
    const std::string output = folder + "/testpeer-" + arguments[1] + ".out";
    const std::string pidFile = folder + "/testpeer-" + arguments[1] + ".pid";
    // The binary is $0 and the peer's arguments are $@. As these take up all the positional
    // parameters, the two file paths come in through the environment as OUT and PID.
    std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\" >\"$OUT\" & echo $! >\"$PID\"; wait $!",
                                     PeerBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::ChildProcess shell = platform::ChildProcess::Spawn(argv, {"OUT=" + output, "PID=" + pidFile});
    ASSERT_TRUE(shell.Started());
    std::string text;
    EXPECT_TRUE(WaitForFileLine(output, "testpeer: game listening on 127.0.0.1:", text, kPumpLimitMs))
        << text;
    EXPECT_NE(text.find("testpeer: auth listening on 127.0.0.1:"), std::string::npos) << text;
    std::string pid;
    ASSERT_TRUE(WaitForFileLine(pidFile, "", pid, kPumpLimitMs));
    platform::ChildProcess kill =
        platform::ChildProcess::Spawn({"kill", "-TERM", pid.substr(0, pid.find('\n'))});
    EXPECT_EQ(kill.Wait(kPumpLimitMs).code, 0);
    const platform::ProcessExit exit = shell.Wait(kPumpLimitMs);
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited) << arguments[1];
    EXPECT_EQ(exit.code, 0) << arguments[1];
  }
}

TEST(TestpeerExecutable, AVariantWithoutBattleAndAnUnknownScenarioGiveTheUsage) {
  const std::string output = platform::GetEnv("TMPDIR").value_or("/tmp") + "/testpeer-usage.out";
  // The first two runs give a variant without the battle scenario, the third names an unknown
  // scenario and the fourth an unknown variant of battle.
  const std::vector<std::string> runs[] = {
      {"--scenario", "lobby", "--variant", "base"},
      {"--variant", "base"},
      {"--scenario", "arena"},
      {"--scenario", "battle", "--variant", "nope"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    // The usage goes to the error output; the shell passes it and the exit status on.
    std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", PeerBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The runs share one output file, which is read after each peer has ended. Since exec replaces
    // the shell, the exit code is the peer's own.
    platform::ChildProcess peer = platform::ChildProcess::Spawn(argv, {}, output);
    ASSERT_TRUE(peer.Started());
    const platform::ProcessExit exit = peer.Wait(kPumpLimitMs);
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited) << arguments.back();
    EXPECT_EQ(exit.code, 2) << arguments.back();
    EXPECT_NE(ReadFileText(output).find("usage: testpeer"), std::string::npos) << arguments.back();
  }
}

// Started outside the source root, a scenario that writes from the sample data says where it looked for
// it, on one line of the error output, and ends with 1 before it listens.
TEST(TestpeerExecutable, AScenarioWithoutTheSampleDataRefusesToStart) {
  const std::string folder = platform::GetEnv("TMPDIR").value_or("/tmp") + "/testpeer-nodata";
  // Both files lie beside the folder, not in it, so the folder the peer starts in stays empty.
  const std::string errors = folder + ".err";
  const std::string output = folder + ".out";
  // With -p an existing folder from an earlier run is no error.
  platform::ChildProcess make = platform::ChildProcess::Spawn({"mkdir", "-p", folder});
  ASSERT_EQ(make.Wait(kPumpLimitMs).code, 0);
  const char* const scenarios[] = {"lobby", "battle", "play"};
  for (const char* scenario : scenarios) {
    // The peer by its absolute path, started in the empty folder.
    platform::ChildProcess peer = platform::ChildProcess::Spawn(
        {"sh", "-c",
         "peer=$(realpath \"$0\") && cd \"$1\" && exec \"$peer\" --scenario \"$2\" 2>\"$3\" >\"$4\"",
         PeerBinary(), folder, scenario, errors, output});
    ASSERT_TRUE(peer.Started());
    const platform::ProcessExit exit = peer.Wait(kPumpLimitMs);
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited) << scenario;
    EXPECT_EQ(exit.code, 1) << scenario;
    // The folder as the system names it (TMPDIR may lie behind a link).
    const std::string text = ReadFileText(errors);
    // Only the start and the end of the message are compared. The head stops at the first slash of
    // the absolute path, and the part up to the test's own folder depends on the machine.
    const std::string head = "testpeer: no item prototypes, locations, map settings in /";
    const std::string tail = "/testpeer-nodata/data: start it from the source root\n";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    // The size is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        << text;
    // The first line break has to be the last character, so the message is exactly one line. An
    // empty text already fails the check of the head.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    // No listening line was printed either.
    EXPECT_EQ(ReadFileText(output), "") << scenario;
  }
}

}  // namespace
