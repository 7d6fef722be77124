/*
 * Decides whether start-up may go on by polling a lock file, with the probe and the pause held as
 * functions so that the loop itself touches neither files nor clock.
 */
#include "client/app/LauncherProbe.h"

#include <chrono>
#include <thread>

#include "client/app/RuntimeFolderOf.h"
#include "platform/LockFile.h"

namespace qlx {

LauncherProbe::LauncherProbe()
    : LauncherProbe([] { return IsLauncherRunning(RuntimeFolderOf("LauncherProbe")); },
                    [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

LauncherProbe::LauncherProbe(Prober prober, Sleeper sleeper)
    : prober_(std::move(prober)), sleeper_(std::move(sleeper)) {}

bool LauncherProbe::WaitUntilGone() const {
  for (int32_t probe = 1; probe <= kProbes; ++probe) {
    if (!prober_()) return true;
    // No pause follows the last probe, so six probes ask for five pauses, 2500 ms in total.
    if (probe == kProbes) return false;
    sleeper_(kPauseMs);
  }
  return true;
}

bool LauncherProbe::IsLauncherRunning(const std::string& runtimeFolder) {
  if (runtimeFolder.empty()) return false;
  return platform::ProbeLockFile(runtimeFolder + "/" + kLockName) == platform::LockFileState::Held;
}

}  // namespace qlx
