/*
 * Checks the wait for a launcher to go away, first with a counted fake probe and a fake sleep,
 * then with a real lock file that a running launcher would hold.
 */
#include "client/app/LauncherProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Environment.h"
#include "platform/LockFile.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

TEST(LauncherProbe, ProbesSixTimesWithFiveWaitsAndNeverWaitsForAGoneLauncher) {
  const struct {
    int32_t presentProbes;  // the launcher is seen at this many probes, then gone
    bool gone;
    int32_t probes;
    std::vector<int32_t> sleeps;
  } cases[] = {
      {0, true, 1, {}},
      {1, true, 2, {500}},
      {5, true, 6, {500, 500, 500, 500, 500}},
      {6, false, 6, {500, 500, 500, 500, 500}},
      {100, false, 6, {500, 500, 500, 500, 500}},
  };
  for (const auto& row : cases) {
    int32_t probes = 0;
    std::vector<int32_t> sleeps;
    // The fake reports the launcher as present for the first presentProbes calls. With 5, five
    // waits pass and the sixth probe finds it gone; with 6, the sixth still sees it and the result
    // is false, with no wait after it.
    const LauncherProbe probe([&] { return probes++ < row.presentProbes; },
                              [&](int32_t ms) { sleeps.push_back(ms); });
    EXPECT_EQ(probe.WaitUntilGone(), row.gone) << row.presentProbes;
    EXPECT_EQ(probes, row.probes) << row.presentProbes;
    EXPECT_EQ(sleeps, row.sleeps) << row.presentProbes;
  }
}

TEST(LauncherProbe, SeesTheLauncherOnlyWhileItHoldsItsLock) {
  const fs::path runtime = *platform::GetEnv("XDG_RUNTIME_DIR");
  const fs::path lock = runtime / "LauncherVorlind";
  EXPECT_FALSE(LauncherProbe::IsLauncherRunning(runtime.string()));
  EXPECT_FALSE(fs::exists(lock));  // missing: not created by the probe
  {
    platform::ExclusiveLockFile launcher;
    ASSERT_EQ(launcher.Acquire(lock.string()), 0);
    // The lock is held only within this block; releasing it leaves the file behind, so the file's
    // existence alone must not count as running.
    EXPECT_TRUE(LauncherProbe::IsLauncherRunning(runtime.string()));
  }
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_FALSE(LauncherProbe::IsLauncherRunning(runtime.string()));  // left behind, free
  EXPECT_FALSE(LauncherProbe::IsLauncherRunning(""));
}

}  // namespace
}  // namespace qlx
