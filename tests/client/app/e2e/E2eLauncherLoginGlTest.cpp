#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"

namespace qlx::test::e2e_launcher_login_test {
namespace {

using testpeer::SignInScenario;

// The loader shows the sign-in message while reply 7 is held, then the main menu opens under the login
// screen's nick list.
constexpr char kScript[] = R"(timeout 20000
wait_top LoaderScreen 40000
wait LoaderScreen/message text ~ "Signing in"
screenshot loader
wait_top LoginScreen 30000
wait page3 shown == true
wait nicklist items == 2
expect nicklist item[0].text ~ "Alpha1"
expect MainMenuScreen/menublock exists == true
screenshot nicklist
expect_no_log "Error: "
exit 0
)";

TEST(E2eLauncherLoginGl, TheLoaderShowsTheSignInThenTheMainMenuOpensOnTheNickList) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run;
  SignInScenario::Knobs knobs;
  knobs.holdFirstLoginReply = true;
  run.Servers().SetKnobs(knobs);
  // Reply 7 goes out once the loader's picture is taken, however long the start took.
  std::atomic<bool> ended = false;
  std::thread release([&run, &ended] {
    while (!ended && !run.HasArtifact("loader.png"))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (!ended && !run.Servers().ReleaseHeld()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  });
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + SignInScenario::kPassword});
  ended = true;
  release.join();
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_TRUE(run.HasArtifact("loader.png"));
  EXPECT_TRUE(run.HasArtifact("nicklist.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find(SignInScenario::kPassword), std::string::npos);
}

}  // namespace
}  // namespace qlx::test::e2e_launcher_login_test
