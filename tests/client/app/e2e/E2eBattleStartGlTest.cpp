/*
 * Starts a battle straight from the sign-in, once with a matching map checksum and once with a
 * wrong one. StartScenario turns the StartKnobs into the peer's side, and ClientRun plays one of
 * the two scripts. Each script leaves a dump that the test reads back as JSON: the first is
 * compared with the expected units and map value, the second is searched for the popup's texts.
 * The log is checked in both cases, so screen state and log have to agree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/StartVariant.h"

namespace qlx::test::e2e_battle_start_test {
namespace {

using testpeer::BattleScenario;

// The battle runs with both units; past the checksum test's delay no popup came.
const std::string kStartScript = std::string("# From the login straight into the battle.\n") +
                                 kSignInToBattle +
                                 R"(wait @battle running == true
expect @battle units == 2
sleep 6000
expect_no_log "Map generator CRC error"
expect_no_log "Error: "
expect_no_log "Unit Perk not found"
screenshot battle_start
dump battle_start
exit 0
)";

// Does not wait for a running battle, only for the popup, and dumps while that screen is on top so
// that its texts are in the dump.
const std::string kWrongChecksumScript =
    std::string("# A battle whose map does not match the server's checksum.\n") + kSignInToBattle +
    R"(wait_top infoscreen 10000
dump crc_popup
exit 0
)";

// The generated map's check value of setting 1, seed 12345, flags 0x00C0 (the golden dump's "check").
constexpr char kFirstLogLine[] = "GameID: 7001, seed: 12345, crc: 34765403";

// The variant built from the knobs is added under the name that is then selected, so the order of
// these two calls matters. The check is an EXPECT because a fatal gtest assertion needs a function
// returning void; a refused variant fails the test but the run still goes on.
std::unique_ptr<BattleScenario> StartScenario(const testpeer::StartKnobs& knobs) {
  auto scenario = std::make_unique<BattleScenario>();
  scenario->AddVariant(testpeer::kStartVariant, testpeer::StartVariant(knobs));
  EXPECT_TRUE(scenario->UseVariant(testpeer::kStartVariant));
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario->SetKnobs(battle);
  return scenario;
}

// Every text of the component and below it, joined by newlines.
void CollectTexts(const JsonValue& component, std::string& out) {
  // A parent's text comes before those of its children. The text is appended, so several calls can
  // gather into one string, and the newline stops two neighbouring texts from forming a match
  // together.
  out += component["text"].AsString() + "\n";
  for (const JsonValue& child : component["children"].Items()) CollectTexts(child, out);
}

TEST(E2eBattleStartGl, SignsInAndStartsTheBattleOnTheGeneratedMap) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(StartScenario({}));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kStartScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_TRUE(run.HasArtifact("battle_start.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  const std::optional<JsonValue> dump = run.Dump("battle_start");
  // The dump is optional, so the test stops here if the script ended before writing it.
  ASSERT_TRUE(dump);
  const JsonValue& battle = (*dump)["battle"];
  EXPECT_TRUE(battle["running"].AsBool());
  // Asserted, not just expected, because both elements are indexed below.
  ASSERT_EQ(battle["units"].Items().size(), 2u);
  EXPECT_EQ(battle["units"].Items()[0]["id"].AsInt(), 7701);
  EXPECT_EQ(battle["units"].Items()[0]["cell"].AsString(), "17,16");
  EXPECT_EQ(battle["units"].Items()[1]["id"].AsInt(), 8801);
  EXPECT_EQ(battle["units"].Items()[0]["hp"].AsInt(), 100);
  EXPECT_EQ(battle["units"].Items()[1]["hp"].AsInt(), 100);
  EXPECT_EQ(battle["units"].Items()[1]["cell"].AsString(), "2,2");
  // The two values are separate fields of the dump and must both equal the crc in kFirstLogLine.
  EXPECT_EQ(battle["check_value"].AsInt(), 34765403);
  EXPECT_EQ(battle["map_crc"].AsInt(), 34765403);

  const std::string log = run.StorageText("game.txt");
  // The search covers the whole log; the first 300 characters are only printed when it fails.
  EXPECT_NE(log.find(kFirstLogLine), std::string::npos) << log.substr(0, 300);
  // The sign-in and nothing of a battle: the server started it.
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    // Ids 400 to 599 count as battle requests here: 399 and 600 pass, 400 and 599 fail.
    EXPECT_TRUE(*entry.id < 400 || *entry.id >= 600) << "battle request " << *entry.id;
  }
}

TEST(E2eBattleStartGl, AWrongChecksumShowsTheGeneratorPopup) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  testpeer::StartKnobs knobs;
  // The one setting that differs from the first test, which passes default knobs.
  knobs.wrongChecksum = true;
  ClientRun run(StartScenario(knobs));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kWrongChecksumScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  const std::optional<JsonValue> dump = run.Dump("crc_popup");
  ASSERT_TRUE(dump);
  std::string texts;
  for (const JsonValue& screen : (*dump)["screens"].Items()) {
    // Only the popup's own tree is collected, so the same words on another screen do not count. If
    // no such screen was dumped, texts stays empty and both searches below fail.
    if (screen["name"].AsString() == "infoscreen") CollectTexts(screen["root"], texts);
  }
  EXPECT_NE(texts.find("Map generator CRC error"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Setting id: 1"), std::string::npos) << texts;
  // The error has to reach the log as well; the first test's script demands that this same text is
  // absent there.
  EXPECT_NE(run.StorageText("game.txt").find("Map generator CRC error"), std::string::npos);
}

}  // namespace
}  // namespace qlx::test::e2e_battle_start_test
