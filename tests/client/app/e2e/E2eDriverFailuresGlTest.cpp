#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"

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

}  // namespace
}  // namespace qlx::test::e2e_driver_failures_test
