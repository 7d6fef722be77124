#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/PlayScenario.h"

namespace qlx::test::e2e_every_size_test {
namespace {

using testpeer::PlayScenario;

// Every screen the driven runs reach at 1024 × 768 is looked at once more at each other size a player meets:
// each test here runs one path at one of those sizes, and the run's looks pass against the baseline as at
// the default size.
class E2eEverySizeGl : public testing::TestWithParam<WindowSize> {};

// Runs the script against the scenario at the test's size; every picture named must be there, of the
// window's size.
void RunAtSize(std::unique_ptr<testpeer::SignInScenario> scenario, const std::string& script,
               const std::vector<std::string>& pictures, bool launcherStart) {
  const WindowSize size = testing::TestWithParam<WindowSize>::GetParam();
  ClientRun run(std::move(scenario), size);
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

// The run command's whole game: the sign-in, the main menu, the lobby, a room, the battle and its result,
// the shop with its check-out, and the storage.
TEST_P(E2eEverySizeGl, TheWholeGame) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const std::string script = ReadFileText("tools/run/demo.txt");
  ASSERT_FALSE(script.empty());
  RunAtSize(std::make_unique<PlayScenario>(), script,
            {"login", "nicklist", "mainmenu", "lobby", "pregame", "battle", "battle_route", "battle_aim",
             "battle_shot", "battle_other_turn", "results", "lobby_after", "shop", "checkout", "storage"},
            true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eEverySizeGl, testing::ValuesIn(kOtherWindowSizes),
                         [](const testing::TestParamInfo<WindowSize>& info) { return info.param.Text(); });

}  // namespace
}  // namespace qlx::test::e2e_every_size_test
