/*
 * Plays a scripted run of the client against a scenario's servers, from the intro to the team
 * screen, and then judges it from what the run left behind. The script clicks and checks inside
 * the client; once it has ended, the test reads the exit, the game server's journal, the log and
 * the artifacts. The two helpers search that journal by request id, one counting matches and the
 * other looking for bytes in a body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_intro_make_team_test {
namespace {

using testpeer::LobbyScenario;

// The intro's two pictures, the sign-in with the nick that has no player, the team screen and its three
// confirmed units; the new player enters the lobby.
constexpr char kScript[] = R"(wait_top IntroScreen 40000
screenshot intro0
wait_log "Intro screen N 1 created" 20000
wait_top IntroScreen
screenshot intro1
wait_top LoginScreen 40000
wait page3 shown == true
click nicklist#1
click selnickokbtn
wait_top MainMenuScreen 30000
click playbutton
wait_top MakeTeamScreen 30000
expect icon-male shown == true
expect icon-male text ~ "A squad of men"
expect icon-female shown == false
expect top/arrow/arrowcaption shown == true
expect top/arrow/arrowcaption text == "Editing"
screenshot maketeam
click okbutton
click okbutton
click okbutton
expect unit3 text != ""
expect okbutton enabled == false
dump maketeam
wait_log " --> command: 103" 30000
expect_no_log "Error: "
exit 0
)";

size_t CountRequests(const std::vector<testpeer::JournalEntry>& entries, uint16_t id) {
  size_t count = 0;
  for (const testpeer::JournalEntry& entry : entries) {
    if (entry.id && *entry.id == id) ++count;
  }
  return count;
}

bool JournalHas(const std::vector<testpeer::JournalEntry>& entries, uint16_t id, const std::string& hex) {
  for (const testpeer::JournalEntry& entry : entries) {
    // The search is textual and takes a match at any position in the body, so the needle needs the
    // journal's own hex spelling: upper-case pairs with single spaces, as in "4F 00". An entry
    // without an id is passed over before its id is read.
    if (entry.id && *entry.id == id && entry.bodyHex.find(hex) != std::string::npos) return true;
  }
  return false;
}

TEST(E2eIntroMakeTeamGl, TheIntroLeadsToTheTeamScreenWhoseSquadMakesAPlayer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  testpeer::SignInScenario::Knobs knobs;
  // The script picks nicklist#1, and the check on request 13 below expects this same nick, so the
  // two change together.
  knobs.accountNick = "Bravo2";
  run.Servers().SetKnobs(knobs);
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + LobbyScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  const std::vector<testpeer::JournalEntry> game = run.Journal("game");
  EXPECT_TRUE(JournalHas(game, 13, ClientRun::HexOf("Bravo2")));
  // The scenario checks the squad's names and outfits.
  EXPECT_EQ(CountRequests(game, 101), 1u);
  // 79 is 4 * 16 + 15, hex 4F, sent as eight bytes with the lowest first.
  EXPECT_TRUE(JournalHas(game, 103, "4F 00 00 00 00 00 00 00"));  // player 79
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_NE(run.LogText().find("Preload succeeded."), std::string::npos);
  // The three pictures come from the script's screenshot steps and the json from its dump step.
  for (const char* file : {"intro0.png", "intro1.png", "maketeam.png", "maketeam.json"})
    EXPECT_TRUE(run.HasArtifact(file)) << file;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_intro_make_team_test
