#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/app/TestScript.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

// The real input events the test driver sends, one step per frame: the steps of each gesture at window
// pixels, and the queue that pushes them.
class TestInput {
 public:
  using Step = std::vector<SDL_Event>;

  static Step Motion(const Vector2i& window);
  static Step Button(const Vector2i& window, uint8_t button, bool pressed, uint8_t clicks);
  // Motion to the point, press, release.
  static std::vector<Step> Click(const Vector2i& window, uint8_t button);
  // Motion, then two presses and releases; the second pair counts two clicks.
  static std::vector<Step> DoubleClick(const Vector2i& window);
  // Press at the first point, motion halfway and to the second point, release there.
  static std::vector<Step> Drag(const Vector2i& from, const Vector2i& to);
  // Motion to the point, then the wheel's steps (positive: away from the user).
  static std::vector<Step> Wheel(const Vector2i& window, int32_t steps);
  // One text event per code point.
  static std::vector<Step> Type(std::u16string_view text);
  // Per key: the modifiers down, the key down, the key up, the modifiers up.
  static std::vector<Step> Keys(const std::vector<TestKey>& keys);
  // The window gets the input focus.
  static Step FocusGained();

  void Begin(std::vector<Step> steps);
  // Pushes the next step; false when SDL refused an event.
  bool PushNext();
  bool IsDone() const { return next_ >= steps_.size(); }
  size_t StepsPushed() const { return next_; }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace qlx
