#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/RanksLobbyKnobs.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_lobby_ranks_card_test {
namespace {

using testpeer::LobbyScenario;

// Into the lobby as the lobby entry run does; then the clan and player ratings with search and a double
// click, the random battle, the player card, the shop and the way out to the main menu. The sleeps keep
// chat lines apart by more than the client's flood interval.
const std::string kScript = std::string("# Ratings, random battle and player card.\n") + kTypedSignInAndPlay +
                            R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
click LocationScreen/ratingbutton
wait rankgrid0_0 shown == true
wait rankgrid0_0 items == 12
expect rankgrid0_0 item[0].text ~ "Abc"
expect rankgrid0_0 item[1].text ~ "Own"
frames 5
screenshot lobby_ranks
click LocationScreen/ranksubtab1
wait rankgrid0_1 shown == true
expect rankgrid0_1 item[0].enabled == false
frames 5
screenshot lobby_ranks_growth
click LocationScreen/ranksubtab0
wait rankgrid0_0 shown == true
click LocationScreen/searcheditbox
type "ab"
wait rankgrid0_0 selected == 0
expect rankgrid0_0 item[0].text ~ "Abc"
dclick LocationScreen/rankgrid0_0#0
click LocationScreen/ranktab#1
click LocationScreen/ranksubtab1
wait rankgrid1_1 shown == true
expect rankgrid1_1 items == 101
expect rankgrid1_1 item[100].text ~ "341"
frames 5
screenshot lobby_ranks_players
sleep 600
click LocationScreen/creategamebutton
wait randomgamebutton shown == true
click LocationScreen/randomgamebutton
wait randomgamepanel shown == true
expect randcash caption == "7#{ec}"
frames 5
screenshot lobby_random
click LocationScreen/unitsbutton
wait unitspage shown == true
expect playernamevalue text == "Alpha1"
expect playervalues text ~ "Rank:"
expect playervalues text ~ "Games won / lost:0 / 0"
expect playervalues text ~ "Units killed / lost:0 / 0"
expect playervalues text ~ "Damage dealt / taken:0 / 0"
frames 5
screenshot lobby_card
click LocationScreen/shopbutton
click LocationScreen/quitbutton
wait_top confirmscreen
click top/yesbutton
# The main menu of a signed-out client opens the login screen over itself.
wait_top LoginScreen 30000
expect MainMenuScreen/playbutton exists == true
expect_no_log "Error: "
exit 0
)";

TEST(E2eLobbyRanksCardGl, RatingsRandomBattlePlayerCardShopAndQuitAgainstTheLobbyPeer) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  run.Scenario<LobbyScenario>().SetKnobs(RanksLobbyKnobs());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After the entry: the clan information asked for by the double click, the random battle, the shop and
  // the logout.
  const auto chat = [](const std::string& text) { return "204: " + ChatRequestHex(text); };
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry().requests)
    requests.push_back(*entry.id == 204 ? ClientRun::RequestLine(entry) : entry.IdText());
  EXPECT_EQ(requests, (std::vector<std::string>{chat("/claninfo 46"), chat("/autocombat 1"), "112", "106"}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const char* picture : {"lobby_ranks.png", "lobby_ranks_growth.png", "lobby_ranks_players.png",
                              "lobby_random.png", "lobby_card.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;

  // The player ratings fill their table to its last row, and that row lies on the table's dark ground: no
  // light pixel in the strip just below the ground (its colour read on its right margin, right of the
  // table's scroll bar, at the height of the table's middle: its top lies 84 pixels below the window's, its
  // height is half the window's less 55; the table ends 269 pixels left of the window's right edge, the
  // ground 32 pixels right of it).
  const std::optional<ScreenshotPixels> shot =
      ScreenshotPixels::Load(run.Artifacts() + "/lobby_ranks_players.png");
  ASSERT_TRUE(shot);
  const int32_t middle = 84 + (shot->Height() / 2 - 55) / 2;
  const int32_t margin = shot->Width() - 245;
  const ScreenshotPixels::Rgb ground = shot->At(margin, middle);
  int32_t bottom = middle;
  while (bottom < shot->Height() && shot->At(margin, bottom) == ground) ++bottom;
  const auto light = [](const ScreenshotPixels::Rgb& p) { return ScreenshotPixels::Luminance(p) >= 0.35; };
  // The last row's text, wherever the window's width puts its columns: right of the side tabs on the
  // window's left edge, left of the player lists. The table shows whole rows only, so less than a row (17
  // pixels) of ground may stay below the last one.
  EXPECT_GT(shot->Count({52, bottom - 20 - 17, shot->Width() - 300, bottom}, light), 50);
  EXPECT_EQ(shot->Count({52, bottom, 1020, bottom + 8}, light), 0) << "ground ends at " << bottom;

  // The units page's card keeps its brown ground under the player's name where the New game page's name box
  // stood with its text selected (202 to 278 across, 104 to 126 down in a window 768 high; in a lower one the
  // page stands higher and the rank's badge lies there): no bluish pixel of a selection's mark.
  const std::optional<ScreenshotPixels> card = ScreenshotPixels::Load(run.Artifacts() + "/lobby_card.png");
  ASSERT_TRUE(card);
  const auto bluish = [](const ScreenshotPixels::Rgb& p) { return p[2] > p[0] + 20; };
  if (card->Height() == 768) EXPECT_EQ(card->Count({200, 100, 290, 130}, bluish), 0);
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_lobby_ranks_card_test
