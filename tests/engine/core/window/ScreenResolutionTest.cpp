/*
 * Tests the filter that picks the usable display modes from a list, and the singleton that applies
 * it to an SDL display. The filter tests pass literal lists, a desktop size and bounds, and
 * compare what is left. The fixture tests run on SDL's dummy video driver, so they need no screen,
 * and each one sets its hint or bounds before it first asks for the instance.
 */
#include "engine/core/window/ScreenResolution.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/window/DisplayMode.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

// Minimum and maximum width, then minimum and maximum height.
const DisplayModeBounds kStartupBounds{1024, 2560, 600, 1600};

TEST(ScreenResolution, DesktopOfFullHdOffersLandscapeModesUpToTheDesktop) {
  const std::vector<DisplayMode> listed = {
      {2560, 1440, 60}, {1920, 1200, 60}, {1920, 1080, 60}, {1920, 1080, 50}, {1680, 1050, 60},
      {1280, 1024, 75}, {1024, 1280, 60}, {1280, 720, 60},  {1024, 768, 60},  {800, 600, 60},
  };
  // 2560x1440 and 1920x1200 exceed the desktop, 1024x1280 is portrait, 800x600 is too narrow and
  // the 50 Hz mode repeats a size. What remains comes out from small to large, although it was
  // listed the other way round.
  const std::vector<DisplayMode> expected = {
      {1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 75}, {1680, 1050, 60}, {1920, 1080, 60},
  };
  EXPECT_EQ(FilterDisplayModes(listed, 1920, 1080, kStartupBounds), expected);
}

TEST(ScreenResolution, BoundsAreInclusiveAndSquareOrPortraitModesAreDropped) {
  const struct {
    DisplayMode mode;
    bool kept;
  } cases[] = {
      {{1024, 600, 60}, true},    {{1023, 600, 60}, false},  {{1024, 599, 60}, false},
      {{2560, 1600, 60}, true},   {{2561, 1600, 60}, false}, {{2560, 1601, 60}, false},
      {{1200, 1200, 60}, false},  {{1024, 1280, 60}, false}, {{0, 0, 0}, false},
      {{-1280, -1024, 0}, false},
  };
  for (const auto& c : cases) {
    // A 4000x4000 desktop is larger than both maxima, so the bounds and the shape of the mode
    // alone decide.
    const auto kept = FilterDisplayModes({c.mode}, 4000, 4000, kStartupBounds);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u) << c.mode.width << "x" << c.mode.height;
  }
}

TEST(ScreenResolution, TheDesktopCapsTheBounds) {
  // 1366 is wider than the desktop and 801 is one row too high; a mode equal to the desktop stays.
  const auto kept =
      FilterDisplayModes({{1366, 768, 60}, {1280, 800, 60}, {1280, 801, 60}}, 1280, 800, kStartupBounds);
  EXPECT_EQ(kept, (std::vector<DisplayMode>{{1280, 800, 60}}));
}

TEST(ScreenResolution, DuplicatesKeepTheFirstListedRefreshRate) {
  // 1280x720 keeps 30 Hz because that entry came first, even though 60 Hz follows.
  const auto kept = FilterDisplayModes({{1280, 720, 30}, {1024, 768, 60}, {1280, 720, 60}, {1024, 768, 75}},
                                       1920, 1080, kStartupBounds);
  EXPECT_EQ(kept, (std::vector<DisplayMode>{{1024, 768, 60}, {1280, 720, 30}}));
}

TEST(ScreenResolution, BuiltInBoundsUntilStartUpSetsThem) {
  EXPECT_EQ(ScreenResolution::GetBounds().min_width, 800);
  EXPECT_EQ(ScreenResolution::GetBounds().max_width, 1600);
  EXPECT_EQ(ScreenResolution::GetBounds().min_height, 600);
  EXPECT_EQ(ScreenResolution::GetBounds().max_height, 1024);
  // 1680x1050 fits the desktop but not the maximum width of 1600; the other two sit exactly on the
  // minima and the maxima.
  const auto kept = FilterDisplayModes({{800, 600, 60}, {1680, 1050, 60}, {1600, 1024, 60}}, 1920, 1080,
                                       ScreenResolution::GetBounds());
  EXPECT_EQ(kept, (std::vector<DisplayMode>{{800, 600, 60}, {1600, 1024, 60}}));
}

class ScreenResolutionSdl : public testing::Test {
 protected:
  // The override priority makes the hint win over a driver named in the environment.
  void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(ScreenResolutionSdl, ReadsTheDummyDisplayAndLogsTheDesktop) {
  auto log = AttachRecordingLog();
  const ScreenResolution& resolution = ScreenResolution::Instance();
  ASSERT_FALSE(resolution.GetModes().empty());
  EXPECT_TRUE(resolution.IsSupported(1024, 768));
  EXPECT_FALSE(resolution.IsSupported(1024, 769));
  ASSERT_FALSE(log->lines.empty());
  // A search backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(log->lines.front().text.rfind("ScreenResolution::ScreenResolution: Desktop: 1024x768 ", 0), 0u)
      << log->lines.front().text;
  EXPECT_EQ(&ScreenResolution::Instance(), &resolution);
}

TEST_F(ScreenResolutionSdl, BoundsAboveTheDesktopLeaveNoModes) {
  // The dummy desktop is 1024 wide, so a minimum width of 1280 rules out every mode.
  ScreenResolution::SetBounds({1280, 2560, 600, 1600});
  EXPECT_TRUE(ScreenResolution::Instance().GetModes().empty());
  EXPECT_FALSE(ScreenResolution::Instance().IsSupported(1024, 768));
}

TEST_F(ScreenResolutionSdl, LeavesARunningVideoSubsystemRunning) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ScreenResolution::Instance();
  // Reading the modes must not shut down video that the caller had started.
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ScreenResolutionSdl, AnUnknownVideoDriverLogsAndOffersNothing) {
  // Replaces the hint from SetUp, which has the same priority.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  auto log = AttachRecordingLog();
  EXPECT_TRUE(ScreenResolution::Instance().GetModes().empty());
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].text.rfind("ScreenResolution::ScreenResolution: SDL_VideoInit failed: ", 0), 0u);
}

}  // namespace
}  // namespace qlx
