/*
 * Plays two scripted battles that open the unit inventory and checks in the peer's journal when
 * closing it sends the arrangement, request 518. After a drag it must leave once, with exact
 * bytes; after an unchanged visit not at all. What the screens show is checked by the waits and
 * expects of the scripts, which reach the tests through the exit code; the journal is read after
 * the run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/InventoryScenario.h"
#include "tools/testpeer/PlayScenario.h"

namespace qlx::test::e2e_battle_inventory_test {
namespace {

using testpeer::BattleScenario;
using testpeer::InventoryScenario;
using testpeer::PlayScenario;

// Into the battle on the own turn; unit 7701's inventory: the pistol dragged into the second weapon slot and
// closed; the view-only unit 7702; the server's update without the silencer; the other player's turn.
const std::string kInventoryScript = std::string(R"(# The battle inventory.
)") + kSignInToBattle + R"(wait @battle running == true
wait @battle turn == 77
wait @battle selected == 7701
wait @battle busy == false
click GameScreen/inventorybutton
wait_top UnitInventoryScreen
wait inventorygrid items == 5
wait countvalue text == "5/12"
expect countlabel text == "Items:"
expect weightlabel text == "Weight:"
expect inventorygrid item[1].value == 9201
expect sortbutton enabled == true
expect status text == ""
expect icon3 enabled == false
expect weaponslot2icon visible == true
dump inventory_open
screenshot inventory_open
hover UnitInventoryScreen/inventorygrid#1
sleep 400
screenshot inventory_hint
drag UnitInventoryScreen/inventorygrid#1 UnitInventoryScreen/weaponslot2
wait weaponslot2icon visible == false
click closebutton
wait_top GameScreen
wait @battle busy == false
frames 5
expect @battle hint == ""
expect @battle route_valid == false
screenshot inventory_closed
click GameScreen/inventorybutton
wait_top UnitInventoryScreen
click nextunitbutton
wait status text ~ "cannot change its items"
expect sortbutton enabled == false
screenshot inventory_viewonly
click closebutton
wait_top GameScreen
key KEY_1
wait @battle selected == 7701
key KEY_RETURN
type "/testpeer inventory-update"
key KEY_RETURN
wait @battle busy == false
click GameScreen/inventorybutton
wait_top UnitInventoryScreen
wait inventorygrid items == 4
expect inventorygrid item[2].value == 9203
expect weaponslot2icon visible == false
dump inventory_update
click closebutton
wait_top GameScreen
key KEY_RETURN
type "/testpeer turn-change"
key KEY_RETURN
wait @battle turn == 88
key KEY_1
wait @battle selected == 7701
key KEY_I
wait_top UnitInventoryScreen
wait status text ~ "Another player"
screenshot inventory_turn
exit 0
)";

// The arrangement the client sends on the first closing: unit 7701; no armour, the rifle 9001 and the pistol
// 9201 in the weapon slots; its backpack 7701 (capacity 12) unchanged: the rifle (durability 150), the
// pistol (120), the silencer 9202 and the ammunition 9203 (30) and 9204 (40); nothing dropped.
const char kArrangementBody[] =
    "15 1E 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 29 23 00 00 00 00 00 00 F1 23 00 00 00 00 00 00 "
    "15 1E 00 00 00 00 00 00 0C 00 05 00 "
    "29 23 00 00 00 00 00 00 51 C3 01 00 96 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "F1 23 00 00 00 00 00 00 91 E2 01 00 78 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "F2 23 00 00 00 00 00 00 6E C3 01 00 00 00 "
    "F3 23 00 00 00 00 00 00 68 BF 1E 00 00 00 "
    "F4 23 00 00 00 00 00 00 68 BF 28 00 00 00 "
    "00 00 00 00 00 00 00 00 E8 03 00 00";

// The script closes the inventory three times, but only the first closing follows a change by the
// player: the second is on the view-only unit and the third after the server's update. The last
// opening, on the other player's turn, lasts until the exit. A second 518 would therefore come
// from a closing without an edit.
TEST(E2eBattleInventoryGl, EditsSendsOnceAndShowsViewOnlyUnits) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<InventoryScenario>();
  testpeer::LobbyScenario::LobbyKnobs lobby;
  lobby.enterAtOnce = true;
  // The argument's type picks the overload, so the lobby's knobs here and the battle's below are
  // set separately; fields not named keep their defaults.
  scenario->SetKnobs(lobby);
  BattleScenario::BattleKnobs battle;
  battle.startAtOnce = true;
  scenario->SetKnobs(battle);
  // The move leaves scenario null, so all knobs have to be set before it.
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kInventoryScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture :
       {"inventory_open.png", "inventory_closed.png", "inventory_viewonly.png", "inventory_turn.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  std::vector<std::string> arrangements;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (!entry.keepAlive && entry.id && *entry.id == 518) arrangements.push_back(entry.bodyHex);
  }
  // Comparing the lists checks the count and the bytes together: no arrangement, two of them or
  // another body all fail. Ids stand low byte first, so unit 7701 (0x1E15) reads 15 1E and the
  // pistol 9201 (0x23F1) reads F1 23.
  EXPECT_EQ(arrangements, std::vector<std::string>{kArrangementBody});
}

// The play servers' battle, as the run command meets it: the next-unit button takes the rifle in hand; the
// inventory opened and closed with OK unchanged; the next-unit button takes the same rifle again.
const std::string kUnchangedScript = std::string(kTypedSignInAndPlay) + R"(wait_top LocationScreen 30000
wait gamelist items == 2
click gamelist#0
click joingamebutton
wait_top PreGameScreen 30000
wait readybutton enabled == true
click readybutton
wait_top GameScreen 40000
wait @battle running == true
wait @battle turn == 77
wait @battle unit[7701].cell == "4,4"
wait @battle busy == false
click nextunitbutton
wait @battle selected == 7701
wait @battle busy == false
expect @battle proto == 50001
click GameScreen/inventorybutton
wait_top UnitInventoryScreen
wait inventorygrid items == 2
expect weaponslot1icon visible == false
expect armorsloticon visible == true
expect weaponslot2icon visible == true
click closebutton2
wait_top GameScreen
wait @battle busy == false
click nextunitbutton
wait @battle busy == false
expect @battle proto == 50001
exit 0
)";

// The script expects proto 50001 both before the inventory opens and after it closes, so a rifle
// lost from the hand stops the script, while the journal shows an arrangement sent for nothing. No
// knobs are set: this script signs in, joins a game and readies up by itself.
TEST(E2eBattleInventoryGl, AnUnchangedInventoryLeavesTheRifleInHandAndSendsNothing) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PlayScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kUnchangedScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  EnteredRequestFilter filter;
  filter.only = {518};
  const EnteredRequests found = run.RequestsAfterEntry(filter);
  // A run that never entered would leave an empty list too, so the entry is checked as well.
  EXPECT_TRUE(found.entered);
  // Kept as text so that a failure prints the requests that were sent, not just their number.
  std::vector<std::string> arrangements;
  for (const testpeer::JournalEntry& entry : found.requests)
    arrangements.push_back(ClientRun::RequestLine(entry));
  EXPECT_EQ(arrangements, std::vector<std::string>());
}

}  // namespace
}  // namespace qlx::test::e2e_battle_inventory_test
