#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PlayScenario.h"

namespace qlx::test::e2e_pre_game_test {
namespace {

using testpeer::LobbyScenario;
using testpeer::PlayScenario;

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
expect gamename text == "Game of Alpha1"
expect turntimetitle text == "Turn time"
expect leveltitle text == "Levels"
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
expect gamename text == "Game of Bravo2"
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

// The pixels of the room's closed slot (its tile's colour, the last slot of the column) that stand out from
// the tile by 3:1 or more: its "Closed" as the player reads it; -1 without the picture or the tile.
int32_t ClosedSlotTextPixels(const std::string& path) {
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(path);
  if (!shot) return -1;
  constexpr ScreenshotPixels::Rgb kClosedTile = {0x15, 0x1A, 0x20};
  const std::optional<ScreenshotPixels::Box> tile = shot->BoundsOf(kClosedTile, {0, 0, 640, shot->Height()});
  if (!tile) return -1;
  return shot->Count(*tile, [&](const ScreenshotPixels::Rgb& p) {
    return ScreenshotPixels::Contrast(p, kClosedTile) >= 3.0;
  });
}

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
  // The closed slot's "Closed" reads on its tile for the host and, on a slot the guest cannot press, for the
  // guest too.
  EXPECT_GT(ClosedSlotTextPixels(run.Artifacts() + "/pregame_host.png"), 40);
  EXPECT_GT(ClosedSlotTextPixels(run.Artifacts() + "/pregame_guest.png"), 40);
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

// The play scenario's own game: created and left back to the lobby's game list; created again under a typed
// name, which the room shows, its turn time raised (which takes the guest's ready until "Bravo2" is ready
// again) and started.
const std::string kCreatedGameScript = std::string("# A created game left, then changed and started.\n") +
                                       kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
wait gamelist items == 2
click LocationScreen/creategamebutton
wait newgamepage shown == true
click LocationScreen/newgamebutton
wait_top PreGameScreen 30000
wait startbutton enabled == true
click quitbutton
wait_top LocationScreen 30000
click LocationScreen/findgamebutton
wait gamelist shown == true
wait gamelist items == 2
expect gamelist item[0].text ~ "Bravo2"
frames 10
screenshot lobby_room_left
click LocationScreen/creategamebutton
wait newgamepage shown == true
click LocationScreen/gamenameeditbox
type "Night raid"
click LocationScreen/newgamebutton
wait_top PreGameScreen 30000
wait startbutton enabled == true
expect gamename text == "Night raid"
expect teamcountbtn0 text == ""
expect teamcountbtn0 hint == "Every player for himself"
expect teamcountbtn1 text == "2"
click timeaddbtn
wait turntimevalue text == "01:20"
wait startbutton enabled == true
frames 10
screenshot pregame_changed_ready
click startbutton
wait_top GameScreen 40000
wait @battle running == true
wait @battle turn == 77
expect_no_log "Error: "
exit 0
)";

TEST(E2ePreGameGl, ACreatedGameLeftShowsTheGameListAndAfterASettingChangeStarts) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PlayScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kCreatedGameScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The room's requests: created, left, created again, one change of the settings (the turn time of 80 s)
  // and the start.
  EnteredRequestFilter filter;
  filter.only = {401, 405, 409, 501};
  filter.atLeast = 5;
  std::vector<uint16_t> requests;
  std::string settings;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry(filter).requests) {
    requests.push_back(*entry.id);
    if (*entry.id == 405) settings = entry.bodyHex;
  }
  EXPECT_EQ(requests, (std::vector<uint16_t>{401, 501, 401, 405, 409}));
  // The header: int64 id 7001, uint16 options, type, team count, then the int16 turn time.
  EXPECT_EQ(settings.substr(0, 42), "59 1B 00 00 00 00 00 00 C0 00 01 02 50 00 ") << settings;
  for (const char* picture : {"lobby_room_left.png", "pregame_changed_ready.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_pre_game_test
