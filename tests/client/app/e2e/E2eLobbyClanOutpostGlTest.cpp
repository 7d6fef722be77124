#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tools/testpeer/ClanOutpostScenario.h"

namespace qlx::test::e2e_lobby_clan_outpost_test {
namespace {

using testpeer::ClanOutpostScenario;

// Into the lobby as a clan leader; the own clan's information asked for from the clan page, a clan power
// bought there, the tournament joined, a move into the outpost area by a cue, its page, then the map
// information and a double click back to area 1.
// The pauses of 40 frames keep two chat lines more than the flood gap apart.
const std::string kScript = std::string("# The clan, tournament and outpost pages and the map screen.\n") +
                            kTypedSignInAndPlay + R"script(wait_top LocationScreen 30000
wait clanbutton shown == true
wait tournamentbutton shown == true
click LocationScreen/clanbutton
wait clanenlargebtn shown == true
expect clanenlargebtn enabled == true
expect clanenlargebtn hint ~ "30000"
expect clanpowerbtn0 shown == true
expect clanpowertitle shown == true
expect clanenlargebtn text == "Add a place"
expect clanpowerbtn1 shown == false
expect clanpowerbtn2 shown == false
expect clanpowerbtn3 shown == false
expect clanpowerbtn4 shown == false
expect claninfo text ~ "Alpha1 [25]"
expect claninfo text ~ "Members: 2 of 11"
expect claninfo text ~ "Areas held: 0"
frames 5
screenshot lobby_clan
click claninfobutton
wait_top ClanInfoScreen
expect title text ~ "Own"
expect clanmates items == 2
frames 5
screenshot clan_info
click okbutton
wait_top LocationScreen
wait LocationScreen/claninfobutton enabled == true
expect LocationScreen/claninfobutton caption == "Clan info"
frames 40
click clanpowerbtn0
click top/yesbutton
wait_top LocationScreen
frames 40
click LocationScreen/tournamentbutton
wait tour_rules caption ~ "5000#{ec} + "
expect tour_joinbutton shown == true
click tour_joinbutton
expect tour_joinbutton shown == false
frames 5
screenshot lobby_tournament
frames 40
click LocationScreen/inputbox
type "/testpeer area 5"
click LocationScreen/saybutton
wait blockpostbutton shown == true
click LocationScreen/blockpostbutton
wait bp_joinerr shown == true
wait bpclangrid items == 2
expect bp_joinerr text ~ "Your clan is registered"
expect bp_joinbtn shown == false
expect bp_info caption ~ " (x3)"
expect bp_helper shown == true
expect bp_helpteam1 tag == -1
expect bp_helpteam1 caption ~ "#{btn_ok}"
expect bpclangrid item[1].text ~ "Friend"
frames 5
screenshot lobby_outpost
click LocationScreen/locationbutton
wait locationpage shown == true
frames 5
screenshot lobby_location_outpost
click LocationScreen/mapinfobtn
wait_top MapScreen
expect outpostlist item[0].text ~ "(x3)"
expect arealist item[0].value == 1
expect areaheader text ~ "Levels"
expect areaheader text ~ "Players"
expect outpostheader text ~ "Held by"
expect outpostheader text ~ "Bonus"
frames 5
screenshot mapscreen
dclick MapScreen/arealist#0
wait_top LocationScreen
expect_no_log "Error: "
exit 0
)script";

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After the entry: the three chat commands, the cue and the area change, in this order.
  std::vector<std::string> requests;
  const EnteredRequests after = run.RequestsAfterEntry({{204, 201}});
  for (const testpeer::JournalEntry& entry : after.requests)
    requests.push_back(ClientRun::RequestLine(entry));
  EXPECT_TRUE(after.entered);
  EXPECT_EQ(requests, (std::vector<std::string>{"204: " + ChatRequestHex("/claninfo 45"),
                                                "204: " + ChatRequestHex("/clanupgrade 45 power 1"),
                                                "204: " + ChatRequestHex("/jointournament Alpha1"),
                                                "204: " + ChatRequestHex("/testpeer area 5"), "201: 01 00"}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture : {"lobby_clan.png", "lobby_tournament.png", "lobby_outpost.png",
                              "lobby_location_outpost.png", "mapscreen.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eLobbyClanOutpostGl, ClanPowerTournamentOutpostAndMapScreen) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<ClanOutpostScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eLobbyClanOutpostAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eLobbyClanOutpostAtSizeGl, ClanPowerTournamentOutpostAndMapScreen) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<ClanOutpostScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eLobbyClanOutpostAtSizeGl, testing::Values(WindowSize{1024, 600}),
                         WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_lobby_clan_outpost_test
