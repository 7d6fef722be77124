#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/app/TestInput.h"
#include "client/app/TestMouseFilter.h"
#include "client/app/TestScript.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Task.h"

namespace qlx {

class GUIComponent;
class TestLogRecorder;

// The opt-in test driver: a task that runs a script's commands one at a time, one step per frame, each
// within the current timeout, against the real window and GUI, and ends the program with the script's
// exit code, or with 3 and "fail.png" and "fail.json" at the first failure.
class TestDriver : public Task {
 public:
  static constexpr int64_t kDefaultTimeoutMs = 10000;
  static constexpr int64_t kDefaultLimitMs = 120000;
  // The program's double-click time while the driver presses a double click: slow frames part the two
  // releases by far less.
  static constexpr int64_t kDrivenDoubleClickMs = 5000;
  // Presses of a double click that the program took as two single clicks before the command fails.
  static constexpr int32_t kDoubleClickTries = 8;
  static constexpr int32_t kFailExitCode = 3;
  // A limit passes only once the program has also drawn the frames it draws in that time at this pace: on
  // a busy machine slow frames stretch every limit, so a script waits for its events instead of for the
  // clock. A sleep stays on the clock: it lets the peer's and the program's own time pass.
  static constexpr int64_t kPaceFps = 20;

  struct Options {
    std::string script;     // UTF-8 path
    std::string artifacts;  // UTF-8 folder
    int64_t limitMs = kDefaultLimitMs;
  };

  // From "--qlx-driver=<script>" and "--qlx-artifacts=<dir>" among the options the argument split took out,
  // else QLX_TEST_DRIVER and QLX_TEST_ARTIFACTS; the artifacts default to "<storage>/artifacts", the limit
  // comes from QLX_TEST_DRIVER_LIMIT_MS. None while the driver is off.
  static std::optional<Options> ReadOptions(const std::vector<std::string>& qlxOptions,
                                            const std::u16string& storage);
  // Creates the artifacts folder, loads the script, records the log from now on and adds the task. A script
  // that does not load fails at once (exit 3). Call after the log targets are set and before the loop.
  static IntrusivePtr<TestDriver> Start(const Options& options);
  // ReadOptions, then Start when the driver is on; null while it is off.
  static IntrusivePtr<TestDriver> StartFromArguments(const std::vector<std::string>& qlxOptions,
                                                     const std::u16string& storage);

  explicit TestDriver(Options options);
  ~TestDriver() override;

  void Update() override;
  void OnRemove() override;

  bool HasFailed() const { return failing_; }

 private:
  enum class Phase { Start, Waiting, Input, Settle, Capture };

  const TestCommand* Current() const;
  void StartCommand(const TestCommand& command);
  // Runs the current command one frame on; true when it is done.
  bool Step(const TestCommand& command);
  bool StepPress(const TestCommand& command);
  // Readies the program for the driver's double click on the target.
  void BeginDoubleClick(GUIComponent& target);
  // Whether the program took the double click just pressed as two single clicks.
  bool TookTwoSingleClicks(const TestCommand& command) const;
  bool StepCapture(const TestCommand& command);
  void NextCommand();
  void Fail(const std::string& reason);
  void FinishFailure();
  // Ends the program with the code, past any quit handler.
  void EndProgram(int32_t code);
  void Transcript(const std::string& line);
  // Reads the next frame; with the look, the next frame drawn with its owners in which the screens are
  // settled (nothing animates), examined before it is shown.
  void RequestCapture(bool look);
  bool WriteCapture(const std::string& name);
  bool WriteLook(const std::string& name);
  // Whether the window point lies inside the window.
  static bool IsInWindow(const Vector2i& point);
  bool WriteDump(const std::string& name);
  void ClearHook();
  int64_t Now() const;
  // Whether ms have passed since the time and frame given, at the pace.
  bool Passed(int64_t sinceMs, int64_t sinceFrame, int64_t ms) const;
  std::string ArtifactPath(const std::string& file) const;

  Options options_;
  std::optional<TestScript> script_;
  std::shared_ptr<TestLogRecorder> log_;
  TestInput input_;
  TestMouseFilter mouseFilter_;
  size_t index_ = 0;
  Phase phase_ = Phase::Start;
  int64_t frame_ = 0;
  int64_t startMs_ = -1;
  int64_t startFrame_ = 0;
  int64_t commandStartMs_ = 0;
  int64_t commandStartFrame_ = 0;
  int64_t timeoutMs_ = kDefaultTimeoutMs;
  int64_t pressMs_ = -1;
  int32_t doubleClickTries_ = 0;
  int32_t settle_ = 0;
  int32_t captureWait_ = 0;
  std::string lastReason_;
  bool focusSent_ = false;
  bool hookSet_ = false;
  bool captured_ = false;
  bool lookOn_ = true;
  bool looked_ = false;
  // A hover left the pointer resting on purpose: its hint is judged until the next pointer move.
  bool pointerRests_ = false;
  // Why the last frame drawn for the look was not examined: the screens still moved.
  std::string unsettled_;
  std::string lookText_;
  size_t lookFindings_ = 0;
  double lookCpuMs_ = 0.0;
  bool failing_ = false;
  bool finished_ = false;
  std::string failLine_;
  int32_t captureWidth_ = 0;
  int32_t captureHeight_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace qlx
