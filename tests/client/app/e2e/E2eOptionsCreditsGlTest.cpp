#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx::test::e2e_options_credits_test {
namespace {

// From the main menu's options: a louder sound, the second page kept for the next opening, then the credits.
// The credits' double click is tested headless: the GUI times it on the wall clock, which a loaded machine's
// slow frames overrun.
constexpr char kScript[] = R"(wait_top LoginScreen 60000
click MainMenuScreen/optionsbutton
wait_top OptionsScreen
click OptionsScreen/option1/incbutton
frames 5
screenshot options_page1
expect OptionsScreen/option1/value text == "........|......."
click tab2
expect page2 shown == true
expect tab2 enabled == false
screenshot options
click okbutton
wait_top LoginScreen
click MainMenuScreen/optionsbutton
wait_top OptionsScreen
expect page2 shown == true
click creditsbutton
wait_top CreditsScreen
screenshot credits
click okbutton
wait_top LoginScreen
expect_no_log "Error: "
exit 0
)";

TEST(E2eOptionsCreditsGl, OptionsTakeEffectAndTheCreditsOpen) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run;
  run.SetConfigValue("soundvolume", "0.5");
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments(), kScript, {"PATH=" + platform::GetEnv("PATH").value_or("")});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_NE(run.StorageText("config.xml").find("<soundvolume>0.533333</soundvolume>"), std::string::npos)
      << run.StorageText("config.xml");
  EXPECT_TRUE(run.HasArtifact("options_page1.png"));
  EXPECT_TRUE(run.HasArtifact("options.png"));
  EXPECT_TRUE(run.HasArtifact("credits.png"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_options_credits_test
