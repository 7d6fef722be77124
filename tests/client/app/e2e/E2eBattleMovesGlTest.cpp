/*
 * Plays a scripted battle of walks, a door, a locked chest and a map mark, and compares the
 * requests in the peer's journal with the expected ones. MovesScript puts the ids of the run into
 * the script, and HexOfId writes the unit's id as the journal shows it. The player's settings are
 * changed before the run, as the expected list holds only for walking cell by cell.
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
#include "tools/testpeer/MovesKnob.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test::e2e_battle_moves_test {
namespace {

using testpeer::BattleScenario;

// The script with the own first unit <O1> and the door <DOOR> filled in.
std::string MovesScript(int64_t unit, int64_t door) {
  std::string script =
      std::string(
          R"(# Moves: a walk of three steps, the door opened from afar, the locked chest, a cancelled walk, the flag.
)") + kSignInToBattle +
      R"(wait @battle running == true
wait @battle selected == <O1>
# The peer's place list moved the unit after the first turn centred the view on its start cell: the
# next-unit button, once the unit stands on its new cell, centres the view on it again.
wait @battle unit[<O1>].cell == "4,4"
click nextunitbutton
wait @battle busy == false
hover GameScreen/@cell:7,4
wait @battle route_valid == true
expect @battle cursor == 10
screenshot battle_moves_preview
click GameScreen/@cell:7,4
wait @battle unit[<O1>].cell == "7,4" 10000
screenshot battle_moves_walked
wait @battle busy == false
click GameScreen/@cell:9,4
wait @battle item[<DOOR>].state == 1 10000
screenshot battle_moves_door
wait @battle busy == false
click GameScreen/@cell:7,6
wait @battle unit[<O1>].cell == "7,5" 10000
screenshot battle_moves_chest_fail
wait @battle busy == false
click GameScreen/@cell:2,2
rclick GameScreen/@cell:2,2
sleep 2000
click flagbutton
sleep 2500
expect @battle hint == ""
expect @battle route_valid == false
screenshot battle_moves_revealed
expect_no_log "Error: "
exit 0
)";
  // Each search starts again from the beginning and ends when no key is left, which works because
  // a number never contains the key. With 7701, "unit[<O1>].cell" becomes "unit[7701].cell".
  const auto fill = [&](const std::string& key, int64_t value) {
    for (size_t at = script.find(key); at != std::string::npos; at = script.find(key))
      script.replace(at, key.size(), std::to_string(value));
  };
  fill("<O1>", unit);
  fill("<DOOR>", door);
  return script;
}

// "0F 1E 00 ..." of an int64.
std::string HexOfId(int64_t id) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 8; ++i) {
    // Low byte first: 7701 is 0x1E15, so the first two rounds give 15 and 1E and the other six 00.
    const auto byte = static_cast<uint8_t>(static_cast<uint64_t>(id) >> (8 * i));
    if (i > 0) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

TEST(E2eBattleMovesGl, WalksOpensTheDoorFailsTheChestCancelsAWalkAndMarksTheMap) {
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
  battle.moves = true;
  scenario->SetKnobs(battle);
  // Read while the scenario is still here: the move into the run leaves the pointer null.
  const testpeer::Roster roster = scenario->GetRoster();
  ASSERT_FALSE(roster.units.empty());
  const int64_t unit = roster.units.front().id;
  ASSERT_EQ(unit, 7701);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  // Step by step: one 509 a cell, each after the peer's answer to the one before.
  std::string settings = run.StorageText("Alpha1.cfg");
  const size_t end = settings.find("</userconfig>");
  ASSERT_NE(end, std::string::npos);
  // Placed before the closing tag, so the setting lies inside the root element. Without single
  // steps the walk to (7, 4) could leave as one request of three cells instead of the three
  // expected below.
  settings.insert(end, "    <fastunitmovement>0</fastunitmovement>\n");
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", settings));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments(), MovesScript(unit, testpeer::kMovesDoorId));
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture : {"battle_moves_preview.png", "battle_moves_walked.png", "battle_moves_door.png",
                              "battle_moves_chest_fail.png", "battle_moves_revealed.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The requests of the walk, the door, the chest and the mark in order.
  const std::string own = HexOfId(unit);
  std::vector<std::string> moves;
  int32_t marks = 0;
  int32_t opens = 0;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    if (*entry.id == 509 || *entry.id == 514)
      moves.push_back(std::to_string(*entry.id) + " " + entry.bodyHex);
    if (*entry.id == 515) ++opens;
    if (*entry.id == 526) ++marks;
  }
  // After FF come the number of cells and each cell's x and y. The door at (9, 4) is clicked from
  // (7, 4), so a step to (8, 4) precedes its 514; the chest at (7, 6) then takes one diagonal step
  // to (7, 5).
  const std::vector<std::string> expected = {"509 " + own + " FF 01 05 04", "509 " + own + " FF 01 06 04",
                                             "509 " + own + " FF 01 07 04", "509 " + own + " FF 01 08 04",
                                             "514 " + own + " 09 00 04 00", "509 " + own + " FF 01 07 05",
                                             // The walk to (2, 2) starts with its first step.
                                             "509 " + own + " FF 01 06 04"};
  // Guards the iterator range and the subtraction below. More entries are allowed, as the
  // cancelled walk may have sent another step.
  ASSERT_GE(moves.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(moves.begin(), moves.begin() + static_cast<ptrdiff_t>(expected.size())),
            expected);
  // The right click cancels it before its five steps: the next step leaves only once the peer has answered
  // the first (800 ms), so a slow machine may send one more, never the whole walk.
  const size_t walkSteps = moves.size() - expected.size() + 1;
  EXPECT_LT(walkSteps, 5u) << moves.back();
  // The click on the chest only walks the unit beside it; no 515 may follow.
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(marks, 1);
}

}  // namespace
}  // namespace qlx::test::e2e_battle_moves_test
