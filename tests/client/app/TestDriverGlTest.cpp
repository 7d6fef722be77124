/*
 * Runs whole driver scripts against sample screens in a real window and judges each run by its
 * exit code, the files it leaves and the scripts the screen recorded. Run sets up the engine, the
 * screen and the driver, lets the scene graph loop until the driver ends it, keeps copies of what
 * the tests compare and then takes everything down. The parameterised suite at the end sends
 * failing scripts down the same path. The tests need a display and check for one before they do
 * anything else.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "client/app/TestDriver.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/ComponentPointer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/style/GUIStyleManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/repository/SceneRepository.h"
#include "platform/Environment.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::test_driver_gl_test {
namespace {

namespace fs = std::filesystem;

// The sample screen "basic" (an OK button with the script "say ok", a disabled button, a hidden panel) on
// the real window, scheduler and event queue, driven by a script until the driver ends the loop.
class TestDriverGl : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "driver";
    fs::create_directories(folder);
  }

  // Runs the script against the screen of the layout (the basic one by default); answers the exit code.
  int32_t Run(const std::string& script, const std::string& layout = "/-gui/test/basic.xml") {
    // Has to come before SceneGraph::Instance, because the engine is expected to be running with
    // this configuration right after that call.
    WriteGraphConfig("800", "600", "0");
    log = AttachRecordingLog();
    SceneGraph& graph = SceneGraph::Instance();
    EXPECT_TRUE(graph.IsEngineStarted());
    // Gives up with -1, since the lines below use the engine. The EXPECT above records the failure
    // but does not leave the function.
    if (!graph.IsEngineStarted()) return -1;
    // Other windows on the display may take the focus: the screens stay active.
    graph.GetEngine()->SetFocusHandlers([] {}, [] {});
    Core::Instance().SetActive(true);
    graph.GetEngine()->SetMaxFps(maxFps);
    // This state outlives a single run; without the reset a time left by an earlier test could
    // reach into this one.
    InputResumeTime::ResetForTest();
    EXPECT_TRUE(GUIStyleManager::Instance().Load("data/-gui/_repository.xml", false));
    screen = MakeIntrusive<TestScreen>();
    EXPECT_TRUE(screen->Load(layout));
    GUIManager::Instance().PushScreen(screen, 0, true);
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the driver starts.
    std::ofstream(folder / "script.txt") << script;
    TestDriver::Options options;
    options.script = (folder / "script.txt").string();
    options.artifacts = (folder / "artifacts").string();
    // Two minutes, far above the 300 and 2000 ms that the scripts set with timeout, so those
    // limits strike first.
    options.limitMs = 120000;
    driver = TestDriver::Start(options);
    // Returns only when the loop has ended, so what follows sees the finished run.
    graph.Run();
    const int32_t code = Core::Instance().GetExitCode();
    // Stack size and scripts are copied before the teardown, which empties the stack and lets go
    // of the screen.
    screensLeft = GUIManager::Instance().GetScreenList().size();
    scripts = screen->scripts;
    GUIManager::Instance().PopAllScreens();
    // Users go before what they use: driver and screen first, then the scene repository, and last
    // the scene graph.
    driver.reset();
    screen.reset();
    SceneRepository::DestroyInstance();
    SceneGraph::Destroy();
    return code;
  }

  std::string Artifact(const std::string& name) const { return (folder / "artifacts" / name).string(); }

  fs::path folder;
  // Applied inside Run, so a test that wants slow frames must set it before that call.
  int32_t maxFps = 60;
  std::shared_ptr<RecordingLogTarget> log;
  IntrusivePtr<TestScreen> screen;
  IntrusivePtr<TestDriver> driver;
  std::vector<std::string> scripts;  // the screen's, after the run
  size_t screensLeft = 0;            // on the stack once the loop ended
};

TEST_F(TestDriverGl, ClicksThroughTheEventQueueAndWritesPicturesDumpsAndTheTranscript) {
  QLX_REQUIRE_DISPLAY();
  const int32_t code =
      Run("wait_top basic\n"
          "expect okbutton shown == true\n"
          "expect hidden shown == false\n"
          "expect disabled enabled == false\n"
          "click okbutton\n"
          "type \"Pa55-fixture\"\n"
          "screenshot shot\n"
          "dump state\n"
          "exit 4\n");
  // The 4 can only come from the script's exit line: success would be 0 and a failed step has its
  // own code.
  EXPECT_EQ(code, 4);
  // The screens ended with the loop, while every manager they use still exists.
  EXPECT_EQ(screensLeft, 0u);
  EXPECT_EQ(scripts, (std::vector<std::string>{"say ok"}));
  EXPECT_TRUE(fs::exists(Artifact("shot.png")));
  // Every screenshot looks at its frame: the OK button's black caption on its dark blue is hard to read.
  EXPECT_NE(ReadFileText(Artifact("shot.look.txt")).find("basic/frame/okbutton contrast: "),
            std::string::npos)
      << ReadFileText(Artifact("shot.look.txt"));
  const std::optional<JsonValue> dump = JsonValue::Parse(ReadFileText(Artifact("state.json")));
  ASSERT_TRUE(dump);
  ASSERT_EQ((*dump)["stack"].Size(), 1u);
  EXPECT_EQ((*dump)["stack"][0].AsString(), "basic");
  // The window takes a size the display offers.
  EXPECT_GE((*dump)["window"][0].AsInt(), 1024);
  const std::string transcript = ReadFileText(Artifact("driver.log"));
  EXPECT_NE(transcript.find("line 5: click okbutton\n"), std::string::npos) << transcript;
  // Typed text is replaced by its length: Pa55-fixture has 12 characters. The two searches for
  // Pa55 below make sure that neither the transcript nor the log carries the text itself.
  EXPECT_NE(transcript.find("line 6: type <12 characters>\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("exit 4\n"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Pa55"), std::string::npos);
  EXPECT_FALSE(log->HasLineWith("Pa55"));
  EXPECT_FALSE(log->HasLineWith("FAIL"));
}

TEST_F(TestDriverGl, ScreenshotsAreOpaqueAndLookAtTheirFrameUnlessTheLookIsOff) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Run("wait_top look\nscreenshot one\nlook off\nscreenshot two\nlook on\nlook three\nexit 0\n",
                "/-gui/test/look.xml"),
            0);
  for (const char* file : {"one.png", "one.look.txt", "two.png", "three.look.txt"})
    EXPECT_TRUE(fs::exists(Artifact(file))) << file;
  // With the look off, a screenshot writes only its picture. The look command on its own writes
  // only the text.
  EXPECT_FALSE(fs::exists(Artifact("two.look.txt")));
  EXPECT_FALSE(fs::exists(Artifact("three.png")));
  EXPECT_NE(ReadFileText(Artifact("one.look.txt")).find("look/keyed key caption $some.key\n"),
            std::string::npos);
  // An unchanged screen gives the same findings, whether the look comes with a screenshot or
  // alone.
  EXPECT_EQ(ReadFileText(Artifact("one.look.txt")), ReadFileText(Artifact("three.look.txt")));
  SDL_Surface* loaded = IMG_Load(Artifact("one.png").c_str());
  ASSERT_NE(loaded, nullptr);
  // Converted to four bytes a pixel in the order red, green, blue, alpha, whatever format the file
  // was loaded in. The alpha index x * 4 + 3 below relies on this.
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  // Counted instead of checked pixel by pixel, so a failure gives one number and not a message for
  // each pixel.
  int32_t translucent = 0;
  for (int32_t y = 0; y < picture->h; ++y) {
    // Rows are stepped by pitch, the length of a row in bytes, which may be more than the width
    // times four.
    const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
    for (int32_t x = 0; x < picture->w; ++x) translucent += row[x * 4 + 3] != 255 ? 1 : 0;
  }
  SDL_FreeSurface(picture);
  EXPECT_EQ(translucent, 0);
  const std::string transcript = ReadFileText(Artifact("driver.log"));
  EXPECT_NE(transcript.find("look one: 7 findings, "), std::string::npos) << transcript;
}

// The button of the look fixture lies 600 pixels above the window's middle, the key's caption inside.
TEST_F(TestDriverGl, APressOutsideTheWindowFailsTheStep) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Run("wait_top look\ntimeout 300\nclick offbutton\nexit 0\n", "/-gui/test/look.xml"),
            TestDriver::kFailExitCode);
  const std::string transcript = ReadFileText(Artifact("driver.log"));
  // The reason follows the step directly, with no timeout named, unlike the message for a missing
  // or covered target.
  EXPECT_NE(transcript.find("FAIL line 3: click offbutton: the point "), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(" of offbutton lies outside the window\n"), std::string::npos) << transcript;
  // No component's script ran, so the failed press had no effect on the screen.
  EXPECT_TRUE(scripts.empty());
}

TEST_F(TestDriverGl, ADragOntoAPointOutsideTheWindowFailsTheStep) {
  QLX_REQUIRE_DISPLAY();
  EXPECT_EQ(Run("wait_top look\ntimeout 300\ndrag keyed offbutton\nexit 0\n", "/-gui/test/look.xml"),
            TestDriver::kFailExitCode);
  const std::string transcript = ReadFileText(Artifact("driver.log"));
  // The drag starts on keyed, which lies inside the window, yet the step fails with the name of
  // offbutton: the end of a drag is checked as well as its start.
  EXPECT_NE(transcript.find("FAIL line 3: drag keyed offbutton: the point "), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find(" of offbutton lies outside the window\n"), std::string::npos) << transcript;
}

TEST_F(TestDriverGl, ATabOfAStripAndAPointBesideACentreArePressed) {
  QLX_REQUIRE_DISPLAY();
  // Tabs are counted from zero, so tabs#1 is the second one, with the text Two. The selected tab
  // reads as not enabled: after the click tabs#1 turns to false and tabs#0 to true.
  const int32_t code =
      Run("wait_top driver\n"
          "expect tabs selected == 0\n"
          "expect tabs#1 text == \"Two\"\n"
          "expect tabs#1 shown == true\n"
          "expect tabs#1 enabled == true\n"
          "click tabs#1\n"
          "wait tabs selected == 1 2000\n"
          "expect tabs#1 enabled == false\n"
          "expect tabs#0 enabled == true\n"
          "click centre@-40,15\n"
          "exit 5\n",
          "/-gui/test/driver.xml");
  EXPECT_EQ(code, 5);
  // The point (-40, 15) away from the centre still lies on the component, as its script shows.
  EXPECT_EQ(scripts, (std::vector<std::string>{"say centre"}));
  EXPECT_FALSE(log->HasLineWith("FAIL"));
}

TEST_F(TestDriverGl, ADoubleClickGoesThroughAtFourFramesASecond) {
  QLX_REQUIRE_DISPLAY();
  // Frames of at least 250 ms part the two releases by more than the program's own double-click time.
  maxFps = 4;
  EXPECT_EQ(Run("wait_top basic\nclick okbutton\ndclick okbutton\nexit 0\n"), 0);
  const std::string transcript = ReadFileText(Artifact("driver.log"));
  // The text must be absent, so the double click has to go through without it at this frame rate.
  EXPECT_EQ(transcript.find("dclick again"), std::string::npos) << transcript;
  // The click before does not pair with the double click's first release; each release clicks.
  EXPECT_EQ(scripts, (std::vector<std::string>{"say ok", "say ok", "say ok"}));
  // After the run the double-click time must equal the program's own constant, so that no change
  // made for slow frames reaches later tests.
  EXPECT_EQ(ComponentPointer::DoubleClickTime(), ComponentPointer::kDoubleClickTime);
}

TEST_F(TestDriverGl, SlowFramesStretchEveryLimit) {
  QLX_REQUIRE_DISPLAY();
  // At four frames a second the twelve characters take three seconds: past the wall-clock limit, within the
  // frames the program draws in 2000 ms at its usual pace.
  maxFps = 4;
  // Three seconds at four frames a second are twelve frames, one for each character. At 60 frames
  // a second, for example, 2000 ms hold 120 frames, so counted in frames the step stays well
  // within its limit.
  EXPECT_EQ(Run("wait_top basic\ntimeout 2000\ntype \"abcdefghijkl\"\nexit 0\n"), 0);
  EXPECT_FALSE(log->HasLineWith("FAIL"));
}

TEST_F(TestDriverGl, AMissingTargetStillFailsWithSlowFrames) {
  QLX_REQUIRE_DISPLAY();
  maxFps = 4;
  EXPECT_EQ(Run("wait_top basic\ntimeout 300\nclick nothing\nexit 0\n"), TestDriver::kFailExitCode);
  // Slow frames may delay the failure but do not prevent it, and the message still names the
  // script's own 300 ms.
  EXPECT_TRUE(log->HasLine(
      "TestDriver: FAIL line 3: click nothing: timed out after 300 ms: no component top/nothing"));
}

// One failing script with the whole log line it must produce. The members point to string
// literals, so a case owns nothing.
struct FailureCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  const char* script;
  const char* line;
  // A case may leave this out and then runs on the basic screen, as a missing initialiser keeps
  // the default.
  const char* layout = "/-gui/test/basic.xml";
};

// googletest finds this function through the namespace of FailureCase and shows the case's name;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test, so
// the cases share Run and its teardown.
class TestDriverFailureGl : public TestDriverGl, public testing::WithParamInterface<FailureCase> {};

TEST_P(TestDriverFailureGl, EndsTheRunWithThreeAFailLinePictureAndDump) {
  QLX_REQUIRE_DISPLAY();
  const FailureCase& c = GetParam();
  EXPECT_EQ(Run(c.script, c.layout), TestDriver::kFailExitCode);
  EXPECT_TRUE(log->HasLine(c.line)) << c.line;
  // The transcript carries the same text as the log, so one expected line serves both checks.
  EXPECT_NE(ReadFileText(Artifact("driver.log")).find(c.line), std::string::npos);
  // No script here asks for a picture or a dump: the driver writes both by itself, under the name
  // fail, when a step fails.
  EXPECT_TRUE(fs::exists(Artifact("fail.png")));
  EXPECT_TRUE(JsonValue::Parse(ReadFileText(Artifact("fail.json"))));
  // No case gets as far as pressing a button, whose script would be listed here.
  EXPECT_TRUE(scripts.empty());
  EXPECT_EQ(screensLeft, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TestDriverFailureGl,
    testing::Values(
        FailureCase{
            "Missing", "timeout 300\nclick nothing\nexit 0\n",
            "TestDriver: FAIL line 2: click nothing: timed out after 300 ms: no component top/nothing"},
        FailureCase{
            "Hidden", "timeout 300\nclick hidden\nexit 0\n",
            "TestDriver: FAIL line 2: click hidden: timed out after 300 ms: basic/hidden is not shown"},
        FailureCase{
            "Disabled", "timeout 300\nclick disabled\nexit 0\n",
            "TestDriver: FAIL line 2: click disabled: timed out after 300 ms: basic/disabled is disabled"},
        FailureCase{"Expect", "expect okbutton shown == false\nexit 0\n",
                    "TestDriver: FAIL line 1: expect okbutton shown == false: got true"},
        FailureCase{
            "OffsetOntoTheNeighbour", "wait_top driver\ntimeout 300\nclick centre@110,0\nexit 0\n",
            "TestDriver: FAIL line 3: click centre@110,0: timed out after 300 ms: covered by driver/right",
            "/-gui/test/driver.xml"},
        FailureCase{
            "TabOutOfRange", "wait_top driver\ntimeout 300\nclick tabs#3\nexit 0\n",
            "TestDriver: FAIL line 3: click tabs#3: timed out after 300 ms: item 3 of tabs#3 is not in view",
            "/-gui/test/driver.xml"},
        FailureCase{"NoExit", "wait_top basic\nframes 1\n",
                    "TestDriver: FAIL line 3: end: the script ends without exit"},
        FailureCase{"BadScript", "frames 1\nfly\n",
                    "TestDriver: FAIL line 2: script: unknown command \"fly\""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qlx::test::test_driver_gl_test
