#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The first screen: a loading picture while sounds and game data preload, then the wait for the answer
// to a login given on the command line, then the menu music and the intro.
class LoaderScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "LoaderScreen";
  static constexpr const char* kLayout = "/-gui/intro/loaderscreen.xml";
  // The states.
  static constexpr int32_t kPreload = 0;
  static constexpr int32_t kCheckLogin = 1;
  static constexpr int32_t kWaitLogin = 2;
  static constexpr int32_t kStart = 3;
  static constexpr int32_t kStarted = 4;
  static constexpr int32_t kGaveUp = 5;
  // Updates that do nothing at first, and the least time before anything is done.
  static constexpr int64_t kIdleFrames = 10;
  static constexpr int64_t kMinDelayMs = 300;
  static constexpr int64_t kStartAfterMs = 2000;
  static constexpr int64_t kLoginWaitMs = 30000;

  // preload: the data loading of the first step; empty loads the sounds and the game data.
  explicit LoaderScreen(std::function<void()> preload = {});
  ~LoaderScreen() override;

  void Update() override;

  int32_t GetState() const { return state_; }
  int64_t GetStartTime() const { return startTime_; }
  const IntrusivePtr<GUIComponent>& GetMessage() const { return message_; }

 private:
  static void Preload();
  static void ApplyVolumes();
  static void Start();

  int64_t startTime_ = 0;
  int32_t state_ = kPreload;
  int64_t frameCountdown_ = kIdleFrames;
  IntrusivePtr<GUIComponent> message_;
  std::function<void()> preload_;
};

}  // namespace qlx
