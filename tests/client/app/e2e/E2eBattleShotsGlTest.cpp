/*
 * Drives the client program through one shot in a battle and checks it from both ends. ShotsScript
 * builds the list of screen commands, ClientRun plays it against a BattleScenario whose knobs set
 * up the peer, and the script's waits check what the client shows. Afterwards the test looks at
 * the exit code, the pictures and the requests in the peer's journal. The unit ids come from the
 * scenario's roster, which has to be read before the scenario is moved into the run.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/ShotsKnob.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test::e2e_battle_shots_test {
namespace {

using testpeer::BattleScenario;

// The script with the shooter <O1> and its target <E1> filled in.
std::string ShotsScript(int64_t unit, int64_t enemy) {
  std::string script = std::string(R"(# Shots: the aim's hint over the enemy, the shot and the enemy's death.
)") + kSignInToBattle +
                       R"(wait @battle running == true
wait @battle selected == <O1>
# The peer's place list moved both units after the first turn centred the view, and the end of the
# shooter's move cleared its aim: the next-unit button, once the figure stands still, centres the view
# on it again and takes the weapon in hand.
wait @battle unit[<O1>].cell == "4,4"
wait @battle unit[<E1>].cell == "8,4"
wait @battle busy == false
click nextunitbutton
wait @battle proto == 50001
wait @battle busy == false
hover GameScreen/@cell:8,4
wait @battle cursor == 15
expect @battle hint ~ "Damage "
expect @battle hint ~ "hit chance "
screenshot battle_shots_aim
click GameScreen/@cell:8,4
wait @battle unit[<E1>].hp == 0 10000
wait @battle busy == false
screenshot battle_shots_hit
expect_no_log "Error: "
exit 0
)";
  // Edits script in place through the reference capture. The search restarts at the front after
  // each replacement and ends because a decimal number cannot contain the key: "<O1>" becomes
  // "7701".
  const auto fill = [&](const std::string& key, int64_t value) {
    for (size_t at = script.find(key); at != std::string::npos; at = script.find(key))
      script.replace(at, key.size(), std::to_string(value));
  };
  fill("<O1>", unit);
  fill("<E1>", enemy);
  return script;
}

TEST(E2eBattleShotsGl, AimsAtTheEnemyShootsAndTheEnemyFalls) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<BattleScenario>();
  ASSERT_TRUE(scenario->UseVariant(testpeer::kStartVariant));
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  lobby.unitRounds = true;
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  battle.turns = true;
  battle.shots = true;
  scenario->SetKnobs(battle);
  const testpeer::Roster roster = scenario->GetRoster();
  // The size is asserted first because the indexing below does not check its range.
  ASSERT_EQ(roster.units.size(), 2u);
  const int64_t unit = roster.units[0].id;
  const int64_t enemy = roster.units[1].id;
  // Pinned because the expected request below spells this id out as bytes.
  ASSERT_EQ(unit, 7701);
  ASSERT_EQ(enemy, 8801);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), ShotsScript(unit, enemy));
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture : {"battle_shots_aim.png", "battle_shots_hit.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // One shot of 7701 at (8, 4) with the rifle 50001, not aimed.
  std::vector<std::string> shots;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    // Entries without an id must be skipped before the id is dereferenced.
    if (entry.keepAlive || !entry.id) continue;
    if (*entry.id == 520) shots.push_back(entry.bodyHex);
  }
  // Numbers are low byte first: 15 1E is 0x1E15, 7701, in eight bytes, then 08 00 and 04 00 for
  // the cell, and 51 C3 is 0xC351, 50001. Comparing the whole list also fails on a missing or a
  // second shot.
  EXPECT_EQ(shots, std::vector<std::string>{"15 1E 00 00 00 00 00 00 08 00 04 00 51 C3 00"});
}

}  // namespace
}  // namespace qlx::test::e2e_battle_shots_test
