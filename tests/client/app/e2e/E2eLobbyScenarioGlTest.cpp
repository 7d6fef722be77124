#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_lobby_scenario_test {
namespace {

using testpeer::LobbyScenario;

// Signs in on the launcher's login, picks the first nick and waits for the lobby's player list; whatever
// screen follows it is fine.
constexpr char kScript[] = R"(wait_top LoginScreen 40000
wait page3 shown == true
click nicklist#0
click selnickokbtn
wait_log " <-- event: 201" 30000
frames 5
wait_top HintScreen  # the area tab's help, shown once on a fresh storage
screenshot lobby_ground
dump lobby_ground
exit 0
)";

bool JournalHas(const std::vector<testpeer::JournalEntry>& entries, uint16_t id, const std::string& hex) {
  for (const testpeer::JournalEntry& entry : entries) {
    if (entry.id && *entry.id == id && entry.bodyHex.find(hex) != std::string::npos) return true;
  }
  return false;
}

TEST(E2eLobbyScenarioGl, SignsInAndReceivesTheLobbyPushedAtOnce) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  LobbyScenario::LobbyKnobs knobs;
  knobs.enterAtOnce = true;
  run.Scenario<LobbyScenario>().SetKnobs(knobs);
  // A wrong root on purpose: the load's own error shows that reply 13 read the seeded file.
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", "<seeded/>"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + LobbyScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  const std::vector<testpeer::JournalEntry> game = run.Journal("game");
  EXPECT_TRUE(JournalHas(game, 13, ClientRun::HexOf("Alpha1")));
  EXPECT_FALSE(JournalHas(game, 103, ""));  // today's client cannot send it
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  const std::string log = run.LogText();
  for (const char* line : {" <-- event: 104", " <-- event: 105", " <-- event: 201",
                           "Configuration file is corrupt: root tag must be <userconfig>"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(run.HasArtifact("lobby_ground.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_lobby_scenario_test
