#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_pre_game_test {
namespace {

using testpeer::LobbyScenario;

// From the lobby into a room as its host: the slots, the chat that only a resumed dispatcher delivers, a
// burst of turn-time clicks, a drag, a closed slot and a kick; then the same game with another host, the
// ready button, and back to the lobby.
const std::string kScript = std::string("# From the lobby into the pre-game room and back.\n") +
                            kTypedSignInAndPlay + kIntoRoomAsHost + R"(wait messagelist text ~ "hello room"
expect top/slot0/teamtitle shown == true
expect top/slot5/teamtitle shown == true
expect top/slot1/teamtitle shown == false
expect notreadymsg text ~ "1"
expect startbutton enabled == false
frames 5
screenshot pregame_host
click timeaddbtn
click timeaddbtn
click timeaddbtn
wait turntimevalue text == "02:00"
expect timeaddbtn enabled == false
frames 30
drag PreGameScreen/slot5 PreGameScreen/slot2
rclick slot7
click top/slot5/kickbtn
frames 5
click inputbox
type "/testpeer room guest"
click saybutton
wait readybutton shown == true
expect startbutton shown == false
click readybutton
expect readybutton enabled == false
expect equipbtn enabled == false
frames 5
screenshot pregame_guest
click quitbutton
wait_top LocationScreen 30000
expect PreGameScreen/quitbutton exists == false
expect_no_log "Error: "
exit 0
)";

TEST(E2ePreGameGl, HostsARoomEditsItAndLeavesAsAGuest) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<LobbyScenario>();
  LobbyScenario::LobbyKnobs knobs;
  knobs.unarmedUnits = true;
  scenario->SetKnobs(knobs);
  scenario->AddPreGameRoomCues();
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After the entry into the location: the two cue lines and the room's requests, in order. The clicks
  // on the turn time are meant to come within 300 ms and give one 405; a slow frame may split the burst,
  // so a run of 405s counts as one whose last request carries the final turn time of 120 s.
  std::vector<uint16_t> requests;
  std::vector<std::string> bodies;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry({{}, false}).requests) {
    if (*entry.id == 405 && !requests.empty() && requests.back() == 405) {
      bodies.back() = entry.bodyHex;
      continue;
    }
    requests.push_back(*entry.id);
    bodies.push_back(entry.bodyHex);
  }
  EXPECT_EQ(requests, (std::vector<uint16_t>{204, 405, 407, 408, 406, 204, 503, 501}));
  if (requests.size() == 8) {
    // The header: int64 id, uint16 options, type, team count, levels, two counts, then the int16 turn time.
    EXPECT_EQ(bodies[1].substr(0, 42), "4D 00 00 00 00 00 00 00 00 00 01 02 78 00 ") << bodies[1];
    EXPECT_EQ(bodies[2], "05 02");
    EXPECT_EQ(bodies[3], "07 00");
    EXPECT_EQ(bodies[4], "06 00 42 72 61 76 6F 32 00");
    EXPECT_EQ(bodies[6], "02");
    EXPECT_EQ(bodies[7], "00");
  }
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture : {"pregame_host.png", "pregame_guest.png"}) EXPECT_TRUE(run.HasArtifact(picture));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_pre_game_test
