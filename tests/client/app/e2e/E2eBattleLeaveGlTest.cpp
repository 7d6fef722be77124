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
// fit (no overload warning) and the host starts; the battle left through its menu ends in the results and
// the lobby.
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
  for (const char* picture : {"base_room.png", "base_left_results.png", "base_left_lobby.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // Created, started, left from the menu (the byte 1), nothing else of a room or a battle.
  EnteredRequestFilter filter;
  filter.only = {401, 404, 409, 501, 513};
  filter.atLeast = 3;
  std::vector<uint16_t> ids;
  std::string leave;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry(filter).requests) {
    ids.push_back(*entry.id);
    if (*entry.id == 501) leave = entry.bodyHex;
  }
  EXPECT_EQ(ids, (std::vector<uint16_t>{401, 409, 501}));
  EXPECT_EQ(leave, "01");
}

}  // namespace
}  // namespace qlx::test::e2e_battle_leave_test
