#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qlx {

// Waits while the game's launcher runs: up to six probes, 500 ms apart; still there at the sixth, the
// program must not start. A launcher that is gone costs no wait.
class LauncherProbe {
 public:
  static constexpr int32_t kProbes = 6;
  static constexpr int32_t kPauseMs = 500;
  static constexpr char kLockName[] = "LauncherVorlind";

  using Prober = std::function<bool()>;             // true while the launcher runs
  using Sleeper = std::function<void(int32_t ms)>;  // pauses between probes

  // The probe of the launcher's lock file in the runtime folder, pausing with the real clock.
  LauncherProbe();
  LauncherProbe(Prober prober, Sleeper sleeper);

  // True when the launcher is gone (the start goes on), false when it stayed for every probe.
  bool WaitUntilGone() const;

  // Whether the launcher holds its lock file in the folder (a missing or free file: no). Never creates it.
  static bool IsLauncherRunning(const std::string& runtimeFolder);

 private:
  Prober prober_;
  Sleeper sleeper_;
};

}  // namespace qlx
