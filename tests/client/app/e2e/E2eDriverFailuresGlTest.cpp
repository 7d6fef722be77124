#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "tests/client/app/e2e/BattleSignIn.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_driver_failures_test {
namespace {

struct FailureCase {
  const char* name;
  const char* script;
  const char* line;  // the start of the FAIL line
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class E2eDriverFailuresGl : public testing::TestWithParam<FailureCase> {};

// The real program: the first failure ends it with 3, the FAIL line in its log and the transcript, a picture
// and a dump.
TEST_P(E2eDriverFailuresGl, EndsTheProgramWithThreeAFailLinePictureAndDump) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const FailureCase& c = GetParam();
  ClientRun run;
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), c.script);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 3);
  EXPECT_NE(run.LogText().find(c.line), std::string::npos) << run.LogText();
  EXPECT_NE(run.Transcript().find(c.line), std::string::npos) << run.Transcript();
  EXPECT_TRUE(run.HasArtifact("fail.png"));
  const std::optional<JsonValue> dump = run.Dump("fail");
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->Keys(), (std::vector<std::string>{"frame", "time_ms", "window", "stack", "screens"}));
}

INSTANTIATE_TEST_SUITE_P(
    Driver, E2eDriverFailuresGl,
    testing::Values(FailureCase{"MissingComponent", "frames 5\ntimeout 500\nclick nosuchbutton\nexit 0\n",
                                "TestDriver: FAIL line 3: click nosuchbutton: timed out after 500 ms: "},
                    FailureCase{"NoExit", "frames 2\n",
                                "TestDriver: FAIL line 2: end: the script ends without exit"},
                    FailureCase{"BadScript", "frames 2\nscreenshot ../up\n",
                                "TestDriver: FAIL line 2: script: bad artifact name \"../up\""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Where a script ends the program: in the pre-game room as its host, or in a running battle with a unit's
// inventory open.
enum class Place { Room, Battle };

struct EndCase {
  const char* name;
  Place place;
  const char* end;      // the script's last lines
  int32_t code;         // the program's exit code
  const char* failure;  // the start of the FAIL line, if the end fails
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class E2eDriverEndsGl : public testing::TestWithParam<EndCase> {};

// Inside a room or a battle, the screens there end with the program: the exit code is still the one the
// script's end gave (a failure's 3, or its exit's number).
TEST_P(E2eDriverEndsGl, TheExitCodeIsTheScriptsInsideARoomAndABattle) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const EndCase& c = GetParam();
  std::unique_ptr<testpeer::SignInScenario> servers;
  std::string script;
  if (c.place == Place::Room) {
    auto lobby = std::make_unique<testpeer::LobbyScenario>();
    lobby->AddPreGameRoomCues();
    servers = std::move(lobby);
    script = std::string(kTypedSignInAndPlay) + kIntoRoomAsHost + "wait messagelist text ~ \"hello room\"\n";
  } else {
    servers = BattleAtOnce();
    // With the unit's inventory open over the battle screen.
    script = kSignInToBattle + R"(wait @battle running == true
wait @battle selected == 7701
wait @battle busy == false
click GameScreen/inventorybutton
wait_top UnitInventoryScreen
)";
  }
  script += c.end;
  ClientRun run(std::move(servers));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), script);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, c.code) << run.Transcript();
  if (c.failure != nullptr) {
    EXPECT_NE(run.Transcript().find(c.failure), std::string::npos) << run.Transcript();
  } else {
    EXPECT_NE(run.Transcript().find(std::string("exit ") + std::to_string(c.code) + "\n"), std::string::npos)
        << run.Transcript();
    EXPECT_FALSE(run.HasArtifact("fail.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, E2eDriverEndsGl,
    testing::Values(EndCase{"RoomFailure", Place::Room, "expect startbutton enabled == true\nexit 0\n", 3,
                            "TestDriver: FAIL line 21: expect startbutton enabled == true: "},
                    // 5: unlike a failure's 3.
                    EndCase{"RoomExit", Place::Room, "exit 5\n", 5, nullptr},
                    EndCase{"BattleFailure", Place::Battle, "expect @battle units == 3\nexit 0\n", 3,
                            "TestDriver: FAIL line 18: expect @battle units == 3: "},
                    EndCase{"BattleExit", Place::Battle, "exit 5\n", 5, nullptr}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qlx::test::e2e_driver_failures_test
