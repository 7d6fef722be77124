/*
 * Drives one client run with a script against a scenario peer, then judges it by what it left
 * behind: the exit code, the peer's journal, the log and the screenshots. The knobs decide how the
 * peer answers, so they are set before Run; the journal helpers serve the checks after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_account_commands_test {
namespace {

using testpeer::LobbyScenario;

// A locked account: the main menu shows the lock; unlocking enters the location, whose request the server
// answers by ending the session as if another client had signed in; the login screen shows why.
constexpr char kScript[] = R"(wait_top LoginScreen 40000
click nicklist#0
click selnickokbtn
wait_top MainMenuScreen 30000
wait MainMenuScreen/lockpanel shown == true 30000
expect playbutton enabled == false
expect unlockbutton enabled == true
expect banduration shown == true
expect cashtitle text == "Balance:"
expect unlockcosttitle text == "Unlock cost:"
screenshot locked
dump locked
click unlockbutton
wait_top LoginScreen 30000
wait LoginScreen/page5 shown == true
expect LoginScreen/page5/messagetext text ~ "signed in from another copy"
screenshot exit_reason
click errokbutton
expect page0 shown == true
expect_no_log "Error: "
exit 0
)";

// The ids of the journal's requests, keep-alives left out.
std::vector<std::string> RequestIds(const std::vector<testpeer::JournalEntry>& entries) {
  std::vector<std::string> ids;
  for (const testpeer::JournalEntry& entry : entries) {
    // The test compares the whole list in order, and the number and places of keep-alives depend
    // on how long the run takes.
    if (!entry.keepAlive) ids.push_back(entry.IdText());
  }
  return ids;
}

// The first entry with that id, or null. The pointer leads into the caller's vector, which must
// outlive it; the test keeps the journal in a local for that reason.
const testpeer::JournalEntry* Find(const std::vector<testpeer::JournalEntry>& entries, uint16_t id) {
  for (const testpeer::JournalEntry& entry : entries) {
    if (entry.id && *entry.id == id) return &entry;
  }
  return nullptr;
}

TEST(E2eAccountCommandsGl, ALockedAccountUnlocksAndAnotherClientEndsTheSession) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  LobbyScenario::LobbyKnobs knobs;
  knobs.accountLocked = true;
  knobs.confirmProbe = true;
  // The request that enters the location is the one answered by the session's end; the checks
  // below look up the same id.
  knobs.exitOn = 103;
  knobs.exitStatus = 1;
  run.Scenario<LobbyScenario>().SetKnobs(knobs);
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + LobbyScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  EXPECT_EQ(RequestIds(run.Journal("auth")), std::vector<std::string>{"7"});
  const std::vector<testpeer::JournalEntry> game = run.Journal("game");
  // An exact list: a request repeated, left out or sent in another order fails here.
  EXPECT_EQ(RequestIds(game), (std::vector<std::string>{"13", "129", "109", "103", "106"}));
  const testpeer::JournalEntry* enter = Find(game, 103);
  ASSERT_NE(enter, nullptr);
  // Player 77, the machine id (any), 0.
  EXPECT_EQ(enter->bodyHex.substr(0, 24), "4D 00 00 00 00 00 00 00 ");
  // Only the two ends of the body are compared, as the machine id between them differs by machine.
  // Each byte takes three characters with its space, so 24 characters are the eight bytes of
  // player 77 (0x4D); the last byte has no space after it.
  EXPECT_EQ(enter->bodyHex.substr(enter->bodyHex.size() - 2), "00");
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  const std::string log = run.LogText();
  EXPECT_NE(log.find(" <-- event: 104"), std::string::npos);
  EXPECT_EQ(log.find("Stream has unprocessed data"), std::string::npos);
  EXPECT_TRUE(run.HasArtifact("locked.png"));
  EXPECT_TRUE(run.HasArtifact("exit_reason.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_account_commands_test
