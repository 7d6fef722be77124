/*
 * Plays the course of turns in two runs. The first selects units, toggles the flag mode, opens the
 * menu, ends the turn and gets it back when the script asks the peer for it; the second has the
 * peer return the turn without a gap. TurnsScript fills the first script from a roster that must
 * match the one the peer sends, so the test adds the knob's units to its copy. After each run the
 * exit code and the pictures are checked, and after the first also the requests in the journal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/DangerKnob.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test::e2e_battle_turns_test {
namespace {

using testpeer::BattleScenario;

// The script with the roster's ids filled in: the own player <P1> with units <O1>..<O3>, the enemy <P2>
// with its first unit <E1>.
std::string TurnsScript(const testpeer::Roster& roster) {
  std::string script =
      std::string(
          R"(# Turns: the own turn selects, the flag mode comes and goes, the menu and its options over the enemy's
# bubble, the end button's question answered no, the enemy's turn, the band and the quit.
)") + kSignInToBattle +
      R"(wait @battle running == true
wait @battle turn == <P1>
wait @battle selected == <O1>
wait @battle messages >= 1
screenshot battle_turns_own
key KEY_TAB
wait @battle selected == <O2>
key KEY_3
wait @battle selected == <O3>
key KEY_1
wait @battle selected == <O1>
click flagbutton
wait @battle mode == 5
click flagbutton
wait @battle mode == 0
frames 5
expect @battle hint == ""
expect @battle route_valid == false
wait @battle unit[<E1>].cell != "-1,-1"
click menubutton
wait_top GameMenuScreen
screenshot battle_turns_menu_bubble
click optionsbutton
wait_top OptionsScreen
screenshot battle_turns_options
click cancelbutton
wait_top GameScreen
click endbutton
wait_top confirmscreen
screenshot battle_turns_end_button_question
click nobutton
wait_top GameScreen
expect @battle turn == <P1>
key KEY_E
wait_top confirmscreen
screenshot battle_turns_end_question
click yesbutton
wait_top GameScreen
wait @battle turn == <P2> 5000
wait endbutton enabled == false
wait cinema enabled == true
screenshot battle_turns_enemy
key KEY_RETURN
type "/testpeer turnback"
key KEY_RETURN
wait @battle turn == <P1> 5000
wait @battle selected == <O1>
screenshot battle_turns_danger
wait objective visible == true 5000
expect debugmsg visible == false
expect_no_log "Error: "
exit 0
)";
  // Replaces every occurrence, starting again from the front each time. This ends because the
  // digits put in hold no angle bracket and so cannot form the key anew.
  const auto fill = [&](const std::string& key, int64_t value) {
    for (size_t at = script.find(key); at != std::string::npos; at = script.find(key))
      script.replace(at, key.size(), std::to_string(value));
  };
  // at() throws when the roster has too few players, where plain indexing would read past the end.
  fill("<P1>", roster.players.at(0).id);
  fill("<P2>", roster.players.at(1).id);
  std::vector<int64_t> own;
  for (const testpeer::Roster::Unit& unit : roster.units) {
    // Roster order decides which unit gets which key. The script relies on it: tab must lead from
    // <O1> to <O2>, KEY_3 to <O3> and KEY_1 back to <O1>.
    if (unit.owner == roster.players.at(0).id) own.push_back(unit.id);
  }
  fill("<O1>", own.at(0));
  fill("<O2>", own.at(1));
  fill("<O3>", own.at(2));
  for (const testpeer::Roster::Unit& unit : roster.units) {
    if (unit.owner == roster.players.at(1).id) {
      fill("<E1>", unit.id);
      // The first match is enough, since fill has already replaced each <E1>. With no enemy unit
      // in the roster the key would stay in the script as it is.
      break;
    }
  }
  return script;
}

TEST(E2eBattleTurnsGl, SelectsMarksEndsTheTurnAndSeesTheBandAndTheQuit) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<BattleScenario>();
  ASSERT_TRUE(scenario->UseVariant(testpeer::kStartVariant));
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  battle.turns = true;
  battle.danger = true;
  // Lets the script choose when the own turn returns: it types "/testpeer turnback" as a chat line
  // after the picture of the enemy's turn is taken.
  battle.turnBackOnCue = true;
  scenario->SetKnobs(battle);
  // The roster as the battle start will carry it, with the knob's units.
  testpeer::Roster roster = scenario->GetRoster();
  // Changes only this copy, not the scenario. TurnsScript reads three own units with at(), which
  // throws if the roster holds fewer.
  testpeer::AddDangerUnits(roster);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), TurnsScript(roster));
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture :
       {"battle_turns_own.png", "battle_turns_menu_bubble.png", "battle_turns_options.png",
        "battle_turns_end_button_question.png", "battle_turns_end_question.png", "battle_turns_enemy.png",
        "battle_turns_danger.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  int32_t emptyMarks = 0;
  int32_t endTurns = 0;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    // The whole body is compared, so a 526 request with other bytes is not counted.
    if (*entry.id == 526 && entry.bodyHex == "FF FF FF FF") ++emptyMarks;
    if (*entry.id == 513) ++endTurns;
  }
  EXPECT_EQ(emptyMarks, 1);
  // The end question is asked twice, by the button and by KEY_E, and answered no and then yes. A
  // single 513 shows that the no sent nothing.
  EXPECT_EQ(endTurns, 1);
}

// The other player's turn gives the turn straight back: its banner still stands when the own turn's comes,
// which takes its place; the own turn's banner keeps off the selected unit.
TEST(E2eBattleTurnsGl, ATurnThatComesBackAtOnceShowsOneBanner) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = BattleAtOnce();
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  // No cue is needed here, so the script below types no chat line to the peer.
  battle.turnGapMs = 0;
  scenario->SetKnobs(battle);
  const testpeer::Roster roster = scenario->GetRoster();
  const std::string own = std::to_string(roster.players.at(0).id);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  // After the yes, the turn may still be the own one from before the click, so waiting for it
  // alone could pass too early. The script therefore first waits until the message count goes from
  // at least 1 to at least 3, and only then checks the turn and the selection.
  const std::string script = kSignInToBattle + "wait @battle turn == " + own + R"(
wait @battle selected != 0
wait @battle messages >= 1
key KEY_E
wait_top confirmscreen
click yesbutton
wait_top GameScreen
wait @battle messages >= 3
wait @battle turn == )" + own +
                             R"(
wait @battle selected != 0
screenshot battle_turn_back
expect_no_log "Error: "
exit 0
)";
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), script);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_TRUE(run.HasArtifact("battle_turn_back.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
}

}  // namespace
}  // namespace qlx::test::e2e_battle_turns_test
