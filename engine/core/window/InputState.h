#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/core/window/KeyCodes.h"

union SDL_Event;

namespace qlx {

// Keyboard, mouse and touch state filled from SDL's input events, read by the GUI once per pass.
class InputState {
 public:
  InputState();

  // Applies one input event; the window size scales touch positions. Other events are ignored.
  void HandleEvent(const SDL_Event& event, int32_t window_width, int32_t window_height);
  // End of a frame: clears the wheel, gives up one key-down and trims the button queues to one entry.
  void EndFrame();

  bool IsKeyDown(int32_t key_code) const;
  bool IsLeftButtonDown() const { return !left_.empty() && left_.front(); }
  bool IsRightButtonDown() const { return !right_.empty() && right_.front(); }
  bool IsMiddleButtonDown() const { return middle_; }
  // Engine key code of the oldest queued key-down, not removed; 0 when none.
  int32_t GetPressedKey() const;
  // Removes the oldest queued key-down and answers its engine key code; 0 when none.
  int32_t PopPressedKey();
  // Removes and answers the oldest typed UTF-16 unit (8 Backspace, 13 Return); 0 when none.
  char16_t GetTypedChar();
  void GetMousePos(int32_t& x, int32_t& y) const;
  int32_t GetWheel() const { return wheelY_; }
  int32_t GetWheelX() const { return wheelX_; }
  // True while a finger is tracked; x and y then hold its position in window pixels.
  bool GetTouchPoint(int32_t& x, int32_t& y) const;

 private:
  void KeyDown(int32_t scancode);
  void KeyUp(int32_t scancode);
  void Button(std::deque<bool>& queue, bool pressed);

  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  bool middle_ = false;
  std::deque<bool> left_;
  std::deque<bool> right_;
  int32_t wheelX_ = 0;
  int32_t wheelY_ = 0;
  int32_t touchX_ = 0;
  int32_t touchY_ = 0;
  std::optional<int64_t> finger_;
  std::array<uint8_t, kScancodeCount> keys_{};
  std::deque<char16_t> typed_;
  std::deque<int32_t> keyDown_;
};

}  // namespace qlx
