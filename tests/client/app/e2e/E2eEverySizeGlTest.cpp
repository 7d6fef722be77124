#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/HintBarPixels.h"
#include "tests/client/app/e2e/RanksLobbyKnobs.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PlayScenario.h"

namespace qlx::test::e2e_every_size_test {
namespace {

using testpeer::LobbyScenario;
using testpeer::PlayScenario;

// Every screen the driven runs reach at 1024 × 768 is looked at once more at each other size a player meets:
// each test here runs one path at one of those sizes, and the run's looks pass against the baseline as at
// the default size.
class E2eEverySizeGl : public testing::TestWithParam<WindowSize> {};
// The whole game is played at the square size too.
class E2eWholeGameEverySizeGl : public testing::TestWithParam<WindowSize> {};

// Runs the script against the scenario at the test's size; every picture named must be there, of the
// window's size.
void RunAtSize(ClientRun& run, const WindowSize& size, const std::string& script,
               const std::vector<std::string>& pictures, bool launcherStart) {
  const platform::ProcessExit exit =
      run.Run(launcherStart ? run.LauncherArguments() : std::vector<std::string>{}, script);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  for (const std::string& picture : pictures) {
    const std::optional<ScreenshotPixels> pixels =
        ScreenshotPixels::Load(run.Artifacts() + "/" + picture + ".png");
    ASSERT_TRUE(pixels.has_value()) << picture;
    EXPECT_EQ(pixels->Width(), size.width) << picture;
    EXPECT_EQ(pixels->Height(), size.height) << picture;
  }
}

// The first column of the picture in which every pixel is black (undrawn: no ground under it), if any.
std::optional<int32_t> FirstBlackColumn(const ScreenshotPixels& pixels) {
  for (int32_t x = 0; x < pixels.Width(); ++x) {
    bool black = true;
    for (int32_t y = 0; y < pixels.Height() && black; ++y) {
      const ScreenshotPixels::Rgb colour = pixels.At(x, y);
      black = colour[0] <= 4 && colour[1] <= 4 && colour[2] <= 4;
    }
    if (black) return x;
  }
  return std::nullopt;
}

// The start screens' ground covers the whole window, however wide it is.
void ExpectGroundCovers(const ClientRun& run, const std::vector<std::string>& pictures) {
  for (const std::string& picture : pictures) {
    const std::optional<ScreenshotPixels> pixels =
        ScreenshotPixels::Load(run.Artifacts() + "/" + picture + ".png");
    ASSERT_TRUE(pixels.has_value()) << picture;
    EXPECT_EQ(FirstBlackColumn(*pixels), std::nullopt) << picture << ": a column of the window is bare";
  }
}

// The run command's whole game: the sign-in, the main menu, the lobby, a room, the battle and its result,
// the shop with its check-out, and the storage.
TEST_P(E2eWholeGameEverySizeGl, TheWholeGame) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const std::string script = ReadFileText("tools/run/demo.txt");
  ASSERT_FALSE(script.empty());
  ClientRun run(std::make_unique<PlayScenario>(), GetParam());
  RunAtSize(run, GetParam(), script,
            {"login", "nicklist", "mainmenu", "lobby", "pregame", "battle", "battle_route", "battle_aim",
             "battle_shot", "battle_other_turn", "results", "lobby_after", "shop", "checkout", "storage"},
            true);
  ExpectGroundCovers(run, {"login", "nicklist", "mainmenu"});
  ExpectFillOnTrack(run.Artifacts() + "/battle_hint_own.png", 122);
  ExpectFillOnTrack(run.Artifacts() + "/battle_aim.png", 122);
}

// The options and the credits before the sign-in; the lobby's pages: the game list, the ratings, a new game
// and the random battle, the units with the player's card, the area map.
TEST_P(E2eEverySizeGl, TheOptionsAndTheLobbysPages) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const std::string script = std::string(R"(wait_top LoginScreen 60000
click MainMenuScreen/optionsbutton
wait_top OptionsScreen
frames 5
screenshot options_page1
click tab2
frames 5
screenshot options
click creditsbutton
wait_top CreditsScreen
frames 5
screenshot credits
click okbutton
wait_top LoginScreen
)") + kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
wait gamelist items == 2
frames 5
screenshot lobby_games
click LocationScreen/ratingbutton
wait rankgrid0_0 items == 12
frames 5
screenshot lobby_ranks
click LocationScreen/ranktab#1
click LocationScreen/ranksubtab1
wait rankgrid1_1 items == 101
frames 5
screenshot lobby_ranks_players
click LocationScreen/creategamebutton
wait newgamebutton shown == true
frames 5
screenshot lobby_new_game
click LocationScreen/randomgamebutton
wait randomgamepanel shown == true
frames 5
screenshot lobby_random
expect randcash hint ~ "Credit for random battles"
click LocationScreen/unitsbutton
wait unitspage shown == true
frames 5
screenshot lobby_units
click LocationScreen/locationbutton
wait locationpage shown == true
frames 5
screenshot lobby_location
click LocationScreen/quitbutton
wait_top confirmscreen
frames 5
screenshot lobby_quit
click top/yesbutton
wait_top LoginScreen 30000
expect_no_log "Error: "
exit 0
)";
  ClientRun run(std::make_unique<LobbyScenario>(), GetParam());
  run.Scenario<LobbyScenario>().SetKnobs(RanksLobbyKnobs());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  RunAtSize(run, GetParam(), script,
            {"options_page1", "options", "credits", "lobby_games", "lobby_ranks", "lobby_ranks_players",
             "lobby_new_game", "lobby_random", "lobby_units", "lobby_location", "lobby_quit"},
            true);
  ExpectGroundCovers(run, {"options", "credits"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eWholeGameEverySizeGl, testing::ValuesIn(kOtherWindowSizesAndSquare),
                         [](const testing::TestParamInfo<WindowSize>& info) { return info.param.Text(); });
INSTANTIATE_TEST_SUITE_P(Sizes, E2eEverySizeGl, testing::ValuesIn(kOtherWindowSizes),
                         [](const testing::TestParamInfo<WindowSize>& info) { return info.param.Text(); });

}  // namespace
}  // namespace qlx::test::e2e_every_size_test
