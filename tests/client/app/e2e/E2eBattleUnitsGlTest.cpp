/*
 * Runs one long battle script over the panels and then over the packets the peer sends by itself,
 * and compares the requests the client sent on the way. UnitsScript fills in ids, a points limit
 * and a weapon name; UnitsHexOfId writes ids in the journal's hex form so that expected bodies can
 * be put together as text. The peer's packets start once the clan bonus request is answered, so
 * the panel steps have to come before that click. The requests are compared in order, which ties
 * the script's steps to the list at the end of the test.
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
#include "tools/testpeer/PanelsKnob.h"
#include "tools/testpeer/StartVariant.h"
#include "tools/testpeer/UnitsKnob.h"

namespace qlx::test::e2e_battle_units_test {
namespace {

using testpeer::BattleScenario;

// The panels first (toolbar, points, player lines, swap hint, weapon switch, exchange, clan features), then
// the unit, item and trap packets the peer sends once the clan bonus request is answered.
std::string UnitsScript(int64_t first, int64_t enemy, const std::string& pistol) {
  // The waits for busy == false after the weapon switch and after the exchange let one action
  // finish before the next begins, which keeps the requests in the order the test expects.
  std::string script =
      std::string(R"(# Panels, toolbar, exchange and clan features; then unit, item and trap packets.
)") + kSignInToBattle +
      R"(wait @battle running == true
wait @battle selected == <O1>
wait @battle unit[<O1>].cell == "4,4"
wait toolbar visible == true
# Binoculars, trap, medikit and the clan button once the features are in.
wait toolbarbutton3 shown == true
expect toolbarbutton4 shown == false
expect value_ap_counter caption == "5"
expect weaponslot1 hint != ""
expect @battle line_markup[0] ~ "#{friendunit}"
expect @battle player_line[0] ~ "Alpha1"
screenshot battle_panels_unit
sleep 600
key KEY_F3
hover GameScreen/swapweaponbutton
frames 30
screenshot battle_panels_swap_hint
key KEY_Q
wait weaponslot1 hint ~ "<PISTOL>" 5000
wait @battle busy == false
wait exchangebutton0 shown == true
expect exchangebutton0 caption == "#{btn_change}"
expect exchangebutton0 tag == 1
click exchangebutton0
wait @battle busy == false
key KEY_F4
wait clanbonuspanel visible == true
expect cb5 shown == true
expect cb13 shown == true
screenshot battle_panels_clan
click cb13
wait clanbonuspanel visible == false
wait @battle line_markup[1] ~ "#{btn_abort}" 5000
wait @battle player_line[1] ~ "(disconnected) " 5000
# The outfit of <E1> comes 1.5 s after these.
sleep 1700
screenshot battle_units_outfit
wait @battle trap[7001].cell == "6,6" 10000
# The trap left the container: its button is gone.
wait toolbarbutton3 shown == false
screenshot battle_units_trap
wait @battle unit[<O1>].common <= <COMMON> 10000
wait @battle unit[<O1>].hp == 60 10000
sleep 400
screenshot battle_units_hit
sleep 1500
screenshot battle_units_optic
# Both medikits used: their button is gone too.
wait toolbarbutton2 shown == false 10000
expect toolbarbutton1 shown == true
wait @battle unit[<E1>].hp == 0 15000
dump battle_units_end
expect_no_log "Error: "
exit 0
)";
  // Takes text, not a number, because the weapon's name goes in too. A value must not contain its
  // own key, or the search from the front would find it again without end.
  const auto fill = [&](const std::string& key, const std::string& value) {
    for (size_t at = script.find(key); at != std::string::npos; at = script.find(key))
      script.replace(at, key.size(), value);
  };
  fill("<O1>", std::to_string(first));
  fill("<E1>", std::to_string(enemy));
  // An upper limit: the script waits with <= until the unit's common points have dropped to this
  // value or below.
  fill("<COMMON>", std::to_string(testpeer::kUnitsCommonPoints));
  fill("<PISTOL>", pistol);
  return script;
}

// "0F 1E 00 ..." of an int64.
std::string UnitsHexOfId(int64_t id) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 8; ++i) {
    // Takes the bytes from the lowest up: 7701 is 0x1E15, so i = 0 gives 15, i = 1 gives 1E and
    // the other six give 00. The shift is done on the unsigned value so that no sign bit is
    // carried in; -1 becomes eight times FF.
    const auto byte = static_cast<uint8_t>(static_cast<uint64_t>(id) >> (8 * i));
    // A space goes between bytes but not at the end, because the result is compared with bodyHex
    // character by character.
    if (i > 0) text += ' ';
    // The high half of the byte comes first: 0x15 gives '1', then '5'.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

TEST(E2eBattleUnitsGl, PanelsToolbarExchangeClanFeaturesThenUnitItemAndTrapPackets) {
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
  battle.panels = true;
  battle.units = true;
  scenario->SetKnobs(battle);
  const testpeer::Roster roster = scenario->GetRoster();
  // More units are allowed, but the two indexed below have to exist.
  ASSERT_GE(roster.units.size(), 2u);
  const int64_t first = roster.units[0].id;
  const int64_t enemy = roster.units[1].id;
  // Stops before the client is started if the variant's ids are no longer the expected ones.
  ASSERT_EQ(first, 7701);
  ASSERT_EQ(enemy, 8801);
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  // The sample language file names prototype 58001 "Pistol".
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), UnitsScript(first, enemy, "Pistol"));
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture :
       {"battle_panels_unit.png", "battle_panels_swap_hint.png", "battle_panels_clan.png",
        "battle_units_outfit.png", "battle_units_trap.png", "battle_units_hit.png", "battle_units_optic.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The medikit on the unit itself, the weapon switch, the exchange with the second unit and the gain
  // action feature, in that order.
  const std::string own = UnitsHexOfId(first);
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    // Only these four ids are kept, so chat and other traffic cannot upset the comparison. The id
    // is put in front of the body, which lets one list check kind, content, order and number of
    // requests.
    if (*entry.id == 522 || *entry.id == 519 || *entry.id == 515 || *entry.id == 527)
      requests.push_back(std::to_string(*entry.id) + " " + entry.bodyHex);
  }
  // Twelve zero bytes that follow the unit id in the 527 body, making it 1 + 8 + 12 = 21 bytes
  // long.
  const std::string zeros12 = "00 00 00 00 00 00 00 00 00 00 00 00";
  // In the 522 body the unit's id stands on both sides of the medikit's id, as it uses the item on
  // itself. The 0D that opens the 527 body is 13, the number in the cb13 button the script clicks.
  const std::vector<std::string> expected = {
      "522 " + own + " " + UnitsHexOfId(testpeer::kPanelsMedikitId) + " " + own,
      "519 " + own,
      "515 " + own + " " + UnitsHexOfId(testpeer::kPanelsSecondUnitId),
      "527 0D " + own + " " + zeros12,
  };
  EXPECT_EQ(requests, expected);
}

}  // namespace
}  // namespace qlx::test::e2e_battle_units_test
