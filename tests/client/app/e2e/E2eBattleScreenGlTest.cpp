#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test::e2e_battle_screen_test {
namespace {

using testpeer::BattleScenario;

// Into the battle on a launcher start; the battle clock from 20:00, a drag on the mini map moves the view,
// a chat line to all, the input line opened by the chat button and closed by its own close button without
// sending, the chat panel opened and closed by the grave key, the turn ended by E and yes, the enemy's turn
// and the own turn back on the peer's cue.
const std::string kScript = std::string(
                                R"(# The battle screen: timers, mini map, chat and the end of the turn.
)") + kSignInToBattle + R"(wait @battle running == true
wait gameresttimer text ~ "19:5"
screenshot battle_screen_start
drag GameScreen/@minimap:10,10 GameScreen/@minimap:11,10
wait @battle view_offset != "0,0"
screenshot battle_screen_minimap
key KEY_RETURN
type "hello"
key KEY_RETURN
wait inputbox shown == false
click chatbutton
wait inputbox shown == true
expect chatroot visible == false
type "dropped"
screenshot battle_screen_chat_input
click closeinputbutton
wait inputbox shown == false
expect chatroot visible == false
key KEY_GRAVE
wait chatroot visible == true
key KEY_GRAVE
wait chatroot visible == false
key KEY_E
wait_top confirmscreen
screenshot battle_screen_end_question
click yesbutton
wait_top GameScreen
wait cinema enabled == true 5000
expect endbutton enabled == false
screenshot battle_screen_enemy_turn
key KEY_RETURN
type "/testpeer turnback"
key KEY_RETURN
wait endbutton enabled == true 5000
expect_no_log "Error: "
exit 0
)";

// The chat request to the battle's common channel "$bc": the key's bytes, then "hello" in UTF-16.
constexpr char kHelloToAll[] = "03 00 24 62 63 05 00 68 00 65 00 6C 00 6C 00 6F 00";
// "drop" in UTF-16: the line typed into the input that its close button took away.
constexpr char kDropped[] = "64 00 72 00 6F 00 70 00";

TEST(E2eBattleScreenGl, RunsTheTimersMiniMapChatAndTheEndOfTheTurn) {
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
  battle.turnBackOnCue = true;
  scenario->SetKnobs(battle);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture :
       {"battle_screen_start.png", "battle_screen_minimap.png", "battle_screen_chat_input.png",
        "battle_screen_end_question.png", "battle_screen_enemy_turn.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  int32_t hello = 0;
  int32_t dropped = 0;
  int32_t endTurns = 0;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    if (*entry.id == 204 && entry.bodyHex == kHelloToAll) ++hello;
    if (*entry.id == 204 && entry.bodyHex.find(kDropped) != std::string::npos) ++dropped;
    if (*entry.id == 513) ++endTurns;
  }
  EXPECT_EQ(hello, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(endTurns, 1);
}

}  // namespace
}  // namespace qlx::test::e2e_battle_screen_test
