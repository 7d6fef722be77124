#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"

namespace qlx::test::e2e_battle_leave_test {
namespace {

using testpeer::BattleScenario;

// The stand-alone peer's battle as a player meets it: a game created in the lobby; the room judges the squad
// fit (no overload warning) and the host starts; the unit stands on its cell, walks three cells along the
// route its preview showed, a line said to all comes back into the battle chat's log, the turn ends and
// comes back; the battle left through its menu ends in the results and the lobby.
const std::string kCreateStartLeaveScript =
    std::string("# A game created, started by its host and its battle left.\n") + kTypedSignInAndPlay +
    R"(wait_top LocationScreen 30000
wait gamelist items == 2
click LocationScreen/creategamebutton
wait newgamepage shown == true
click LocationScreen/newgamebutton
wait_top PreGameScreen 30000
wait startbutton enabled == true
expect startbutton shown == true
expect overloadedmsg shown == false
frames 10
screenshot base_room
click startbutton
wait_top GameScreen 40000
wait @battle running == true
wait @battle turn == 77
wait @battle unit[7701].cell == "4,4"
wait @battle unit[8801].cell == "13,13"
wait @battle selected == 7701
frames 10
expect @battle hint == ""
expect @battle route_valid == false
screenshot base_started
click nextunitbutton
wait @battle busy == false
hover GameScreen/@cell:7,4
wait @battle route_valid == true
screenshot base_route
click GameScreen/@cell:7,4
wait @battle unit[7701].cell == "7,4" 10000
wait @battle busy == false
wait @battle unit[7701].move == 5
screenshot base_walked
key KEY_RETURN
type "hello all"
key KEY_RETURN
key KEY_GRAVE
wait chatroot shown == true
wait messagelist text ~ "Alpha1: hello all"
frames 10
screenshot base_chat
key KEY_GRAVE
wait chatroot shown == false
click endbutton
wait_top confirmscreen
click yesbutton
wait_top GameScreen
wait @battle turn == 88 5000
wait @battle turn == 77 10000
frames 10
screenshot base_turn_back
wait @battle since_start_ms >= 5000 30000
click menubutton
wait_top GameMenuScreen
click exitgamebutton
wait_top confirmscreen
click yesbutton
wait_top GameFinishScreen 40000
expect title text ~ "Defeat"
click panel
wait okbutton shown == true
sleep 1000
screenshot base_left_results
click okbutton
wait_top LocationScreen 30000
wait gamelist items == 2
frames 10
screenshot base_left_lobby
expect_no_log "Error: "
exit 0
)";

TEST(E2eBattleLeaveGl, TheBaseBattleCreatedStartsAndLeftThroughTheMenuEndsInTheLobby) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<BattleScenario>();
  ASSERT_TRUE(scenario->UseVariant(BattleScenario::kBaseVariant));
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kCreateStartLeaveScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  for (const char* picture :
       {"base_room.png", "base_started.png", "base_route.png", "base_walked.png", "base_chat.png",
        "base_turn_back.png", "base_left_results.png", "base_left_lobby.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // Created, started, the walk of unit 7701 (0x1E15) from (4, 4) as one route of three cells, the line to
  // all ("$bc"), the turn's end, left from the menu (the byte 1); nothing else of a room or a battle.
  EnteredRequestFilter filter;
  filter.only = {401, 404, 409, 509, 204, 513, 501};
  filter.atLeast = 6;
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry(filter).requests) {
    const bool bodyTold = *entry.id == 509 || *entry.id == 204 || *entry.id == 501;
    requests.push_back(std::to_string(*entry.id) + (bodyTold ? " " + entry.bodyHex : ""));
  }
  EXPECT_EQ(requests, (std::vector<std::string>{
                          "401",
                          "409",
                          "509 15 1E 00 00 00 00 00 00 FF 03 05 04 06 04 07 04",
                          "204 03 00 24 62 63 09 00 68 00 65 00 6C 00 6C 00 6F 00 20 00 61 00 6C 00 6C 00",
                          "513",
                          "501 01",
                      }));
}

}  // namespace
}  // namespace qlx::test::e2e_battle_leave_test
