#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_lobby_actions_test {
namespace {

using testpeer::LobbyScenario;

// A new player's first lobby: the welcome and a game tip; a game created, one joined by a double click, a
// chat line sent with Return; then other players' requests answered in the approval dialog, and a trade
// invitation that cancels itself when it runs out on the dialog (that it waits while another screen is open
// is tested without a window: a slow run cannot time it).
const std::string kScript = std::string("# The lobby's controls and the approval dialog.\n") +
                            kTypedSignInAndPlay + R"(wait_top infoscreen 30000
frames 5
screenshot lobby_welcome
click top/yesbutton
wait_top LocationScreen 20000
wait messagelist text ~ "Tip:"
click LocationScreen/creategamebutton
wait newgamepage shown == true
frames 5
screenshot lobby_newgame
expect gamenametitle text == "Game name"
click LocationScreen/gamenameeditbox
type "  My game 50%"
expect gamenameeditbox text == "  My game 50%"
click LocationScreen/newgamebutton
frames 5
click LocationScreen/findgamebutton
wait gamelist items == 4
frames 5
screenshot lobby_gamelist
dclick LocationScreen/gamelist#1
frames 5
click LocationScreen/inputbox
type "hi"
key return return
wait inputbox text == ""
frames 5
click LocationScreen/inputbox
type "/testpeer request friend"
click LocationScreen/saybutton
wait_top ApproveScreen 20000
expect messagetext text ~ "Bravo2"
frames 5
screenshot approve
click ApproveScreen/yesbutton
wait_top LocationScreen 20000
click LocationScreen/inputbox
type "/testpeer request money"
click LocationScreen/saybutton
wait_top ApproveScreen 20000
frames 5
screenshot approve_money
click ApproveScreen/yesbutton
wait_top confirmscreen 20000
frames 5
screenshot approve_confirm
click top/nobutton
wait_top LocationScreen 20000
click LocationScreen/locationbutton
wait locationpage shown == true
frames 5
screenshot lobby_location
click LocationScreen/inputbox
type "/testpeer request trade"
click LocationScreen/saybutton
wait_top ApproveScreen 20000
wait_top LocationScreen 30000
expect_no_log "Error: "
exit 0
)";

TEST(E2eLobbyActionsGl, CreatesJoinsChatsAndAnswersRequests) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<LobbyScenario>();
  LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = 10;
  knobs.clanId = 45;
  knobs.clanTags = true;
  knobs.clanRole = 7;
  knobs.gameMinutes = 0;
  knobs.games = true;
  scenario->SetKnobs(knobs);
  scenario->AddPlayerRequestCues();
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After the entry: the created and the joined game, the chat line, the cue lines and the answers.
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry({{}, false}).requests)
    requests.push_back(ClientRun::RequestLine(entry));
  ASSERT_GE(requests.size(), 8u) << testing::PrintToString(requests);
  EXPECT_EQ(requests[0].substr(0, 5), "401: ");
  // The name in the form: "My game 50?" in UTF-16.
  EXPECT_NE(requests[0].find("4D 00 79 00 20 00 67 00 61 00 6D 00 65 00 20 00 35 00 30 00 3F 00"),
            std::string::npos)
      << requests[0];
  const std::vector<std::string> rest(requests.begin() + 1, requests.end());
  std::vector<std::string> expected = {"404: 0B 00 00 00 00 00 00 00 00 00",
                                       "204: " + ChatRequestHex("hi"),
                                       "204: " + ChatRequestHex("/testpeer request friend"),
                                       "211: F5 01 00 00 02 00 00 00",
                                       "204: " + ChatRequestHex("/testpeer request money"),
                                       "211: F6 01 00 00 01 00 00 00",
                                       "204: " + ChatRequestHex("/testpeer request trade")};
  // The trade invitation ran out on the dialog: cancelled, unless the queue's sweep dropped it first.
  if (rest.size() == expected.size() + 1) expected.push_back("211: F7 01 00 00 00 00 00 00");
  EXPECT_EQ(rest, expected);
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture : {"lobby_welcome.png", "lobby_newgame.png", "lobby_gamelist.png", "approve.png",
                              "approve_money.png", "approve_confirm.png", "lobby_location.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_lobby_actions_test
