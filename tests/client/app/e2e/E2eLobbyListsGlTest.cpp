#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_lobby_lists_test {
namespace {

using testpeer::LobbyScenario;

// Into the lobby as the lobby entry run does; then the game list with a game's signs and its join button, the
// friend and ignore tabs, a trade invitation, a nick link said to the location and a game that goes away.
const std::string kScript = std::string("# The lobby's lists and chat actions.\n") + kTypedSignInAndPlay +
                            R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
# The game list is the tab the lobby opens on.
expect findgamebutton enabled == false
wait gamelistpage shown == true
wait gamelist items == 4
expect gamelist item[0].value == 12
expect gamelist item[1].value == 11
expect gamelist item[2].value == 14
expect gamelist item[3].value == 13
expect gamelistheader text ~ "Game"
expect gamelistheader text ~ "Created by"
expect gamelistheader text ~ "Players"
expect gamelist item[1].text ~ "open duel"
frames 5
screenshot lobby_gamelist
# The row with signs, and its hint where the pointer rests on it.
hover LocationScreen/gamelist#1
screenshot lobby_gamelist_signs
click LocationScreen/gamelist#2
expect joingamebutton enabled == false
click LocationScreen/gamelist#1
expect joingamebutton enabled == true
expect playerlistfriend shown == true
expect playerlistignore shown == true
expect playerlistfriend hint ~ "2 / "
expect playerlistignore hint ~ "1 / "
expect playerlist0 items == 3
expect playerlist0 item[0].text !~ "Dave4"
expect playerlist0 item[1].text !~ "Dave4"
expect playerlist0 item[2].text !~ "Dave4"
click LocationScreen/playerlistfriend
wait playerlist1 shown == true
frames 5
screenshot lobby_friends
click LocationScreen/playerlistall
wait playerlist0 shown == true
frames 5
screenshot lobby_players
dump lobby_lists
expect playerlist0 item[1].text ~ "Bravo2"
# The list tabs cover the middle of the first rows: the press goes to the row's right end.
click LocationScreen/playerlist0#1@70,0
wait tradebutton shown == true
expect privatesaybutton shown == true
click LocationScreen/tradebutton
expect playerlist0 item[2].text ~ "Carol3"
rclick LocationScreen/playerlist0#2
# The inserted nick is a link: the box's plain text leaves it out, the journal below shows it.
frames 2
click LocationScreen/inputbox
type "hi"
click LocationScreen/saybutton
wait inputbox text == ""
click LocationScreen/gamelist#1
expect gamelist selected == 1
sleep 600
click LocationScreen/inputbox
type "/testpeer gamegone 11"
click LocationScreen/saybutton
wait gamelist items == 3
expect gamelist item[0].value == 12
expect gamelist item[1].value == 14
expect gamelist item[2].value == 13
expect gamelist selected == -1
expect joingamebutton enabled == false
expect_no_log "Error: "
exit 0
)";

TEST(E2eLobbyListsGl, GameListPlayerListsAndChatActionsAgainstTheLobbyPeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  LobbyScenario::LobbyKnobs knobs;
  knobs.games = true;
  run.Scenario<LobbyScenario>().SetKnobs(knobs);
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After the entry: the trade invitation, the said line with the nick link, the cue line.
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry({{}, false}).requests)
    requests.push_back(ClientRun::RequestLine(entry));
  EXPECT_EQ(requests, (std::vector<std::string>{"301: 06 00 42 72 61 76 6F 32",
                                                "204: " + ChatRequestHex("#{:nick|Carol3} hi"),
                                                "204: " + ChatRequestHex("/testpeer gamegone 11")}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture :
       {"lobby_gamelist.png", "lobby_gamelist_signs.png", "lobby_friends.png", "lobby_players.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

// Long texts a server or another player may send, in the narrowest windows: a game created by the widest
// valid nick (its nick line keeps to the creator's column), a line of a nick no player may take (cut, not
// linked) and a link wider than the chat log (the log's horizontal bar above the input row, the log at its
// left edge). The looks are the test.
class E2eLobbyLongTextsGl : public testing::TestWithParam<WindowSize> {};

const std::string kLongTextsScript = std::string("# Long nicks and lines in the lobby.\n") +
                                     kTypedSignInAndPlay +
                                     R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
wait messagelist text ~ "no player may take"
wait messagelist text ~ "line 10"
wait gamelist items == 3
wait gamelistpage shown == true
expect gamelist item[1].text ~ "MMMMMMMMMM"
expect messagelist_scrollbar_h shown == true
frames 5
screenshot lobby_long_texts
hover LocationScreen/gamelist#1
frames 5
screenshot lobby_widest_nick_hint
expect_no_log "Error: "
exit 0
)";

TEST_P(E2eLobbyLongTextsGl, TheWidestNickAndLinesWiderThanTheLog) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>(), GetParam());
  LobbyScenario::LobbyKnobs knobs;
  knobs.widestNick = true;
  knobs.longChatLines = true;
  run.Scenario<LobbyScenario>().SetKnobs(knobs);
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kLongTextsScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_TRUE(run.HasArtifact("lobby_long_texts.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

INSTANTIATE_TEST_SUITE_P(Narrow, E2eLobbyLongTextsGl,
                         testing::Values(kDefaultWindowSize, WindowSize{1024, 600}), WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_lobby_lists_test
