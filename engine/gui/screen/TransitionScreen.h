#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/Screen.h"

namespace qlx {

class SceneNode;

// Covers the window with a colour that fades in over 500 ms and out over the next 500 ms, on the system
// timer. At full cover it takes itself and the screen that was on top at its construction off the stack,
// builds the next screen (the action, else the target screens) and goes back on top above it; at 1000 ms
// it leaves.
class TransitionScreen : public Screen {
 public:
  // Builds the target screen and pushes it.
  class Action {
   public:
    virtual ~Action() = default;
    virtual void perform() = 0;
  };

  static constexpr int64_t kSwapMs = 500;
  static constexpr int64_t kEndMs = 1000;
  static constexpr int32_t kFadeLayer = 99;

  // colour: ARGB of the cover at both ends of the fade (its alpha is forced to 255 half-way).
  explicit TransitionScreen(uint32_t colour);
  ~TransitionScreen() override;

  // The transition owns the action from now on.
  void SetAction(std::unique_ptr<Action> action) { action_ = std::move(action); }
  // Pushed in this order at the swap when no action is set; either may be null.
  void SetTargetScreens(const IntrusivePtr<Screen>& first, const IntrusivePtr<Screen>& second);

  void Update() override;
  bool IsGuiScreen() const override { return false; }
  // Drops what was typed while the fade covers the window: nothing of it reaches the next screen.
  void ProcessInput() override;

  uint64_t GetStartTime() const { return startTime_; }
  int32_t GetPreviousTopSerial() const { return previousTopSerial_; }
  bool IsSwitched() const { return switched_; }
  const IntrusivePtr<SceneNode>& GetFadeNode() const { return fadeNode_; }

 private:
  void Swap();

  uint64_t startTime_ = 0;
  IntrusivePtr<SceneNode> fadeNode_;
  bool switched_ = false;
  int32_t previousTopSerial_ = -1;
  IntrusivePtr<Screen> firstTarget_;
  IntrusivePtr<Screen> secondTarget_;
  std::unique_ptr<Action> action_;
};

}  // namespace qlx
