/*
 * Turns SDL input events into state that can be polled. HandleEvent runs for each event and
 * updates current values (positions, held keys, buttons) and two queues, one of key-downs and one
 * of typed characters. Readers look at these during the frame, and EndFrame then drops what
 * belongs to that frame only. Keys are stored by SDL scancode after keypad translation and become
 * engine key codes only when read.
 */
#include "engine/core/window/InputState.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// Keys whose system repeats are queued while held.
bool Repeats(int32_t scancode) {
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_UP:
      return true;
    default:
      return false;
  }
}

// Guards each index into keys_ that comes from an event.
bool InTable(int32_t scancode) { return scancode >= 0 && scancode < kScancodeCount; }

// The event's scancode as its raw bits: a value SDL never lists must not be read as the enum.
int32_t RawScancode(const SDL_Event& event) {
  static_assert(sizeof(event.key.keysym.scancode) == sizeof(int32_t));
  int32_t scancode = 0;
  std::memcpy(&scancode, &event.key.keysym.scancode, sizeof(scancode));
  return scancode;
}

// SDL gives touch positions as fractions of the window: 0.5 in a window 800 wide becomes 400.
int32_t Scale(float normalised, int32_t size) {
  return static_cast<int32_t>(normalised * static_cast<float>(size));
}

}  // namespace

// Each button queue starts with one released entry. Button removes one entry before it adds one,
// so the queue holds just the latest state.
InputState::InputState() : left_{false}, right_{false} {}

void InputState::HandleEvent(const SDL_Event& event, int32_t window_width, int32_t window_height) {
  switch (event.type) {
    case SDL_KEYDOWN:
      KeyDown(RawScancode(event));
      break;
    case SDL_KEYUP:
      KeyUp(RawScancode(event));
      break;
    case SDL_TEXTINPUT: {
      // Text that arrives while a GUI (Command or Windows) key is held is dropped, so such
      // shortcuts type nothing.
      if ((SDL_GetModState() & KMOD_GUI) != 0) break;
      const char* text = event.text.text;
      // The search stops at the end of the array, so a text that fills it without a terminator is
      // not read past.
      const char* end = std::find(text, text + sizeof(event.text.text), '\0');
      for (char16_t unit : Utf8ToWide(std::string_view(text, size_t(end - text)))) typed_.push_back(unit);
      break;
    }
    case SDL_MOUSEMOTION:
      mouseX_ = event.motion.x;
      mouseY_ = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can report a touch as mouse events too; skipping them keeps a tap from also counting
      // as a button press.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) Button(left_, pressed);
      if (event.button.button == SDL_BUTTON_MIDDLE) middle_ = pressed;
      if (event.button.button == SDL_BUTTON_RIGHT) Button(right_, pressed);
      break;
    }
    case SDL_MOUSEWHEEL:
      wheelX_ = event.wheel.x;
      wheelY_ = event.wheel.y;
      break;
    case SDL_FINGERDOWN:
      // The first finger down is the one followed; further fingers are ignored until it lifts.
      if (finger_) break;
      finger_ = event.tfinger.fingerId;
      touchX_ = Scale(event.tfinger.x, window_width);
      touchY_ = Scale(event.tfinger.y, window_height);
      break;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no id, so motion is also ignored while no finger is tracked.
      if (finger_ != event.tfinger.fingerId) break;
      touchX_ = Scale(event.tfinger.x, window_width);
      touchY_ = Scale(event.tfinger.y, window_height);
      break;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) finger_.reset();
      break;
    default:
      break;
  }
}

void InputState::KeyDown(int32_t scancode) {
  if (!InTable(scancode)) return;
  scancode = TranslateKeypadScancode(scancode);
  if (!InTable(scancode)) return;
  // A held key sends repeated key-downs. Holding Q queues it once, because its slot is already 1,
  // while holding Backspace queues each repeat.
  if (keys_[scancode] == 0 || Repeats(scancode)) {
    keyDown_.push_back(scancode);
    // SDL sends no text event for these two keys, so their control characters are added by hand.
    // Keypad Enter was translated to Return above and takes the same path.
    if (scancode == SDL_SCANCODE_BACKSPACE) typed_.push_back(8);
    if (scancode == SDL_SCANCODE_RETURN) typed_.push_back(13);
  }
  keys_[scancode] = 1;
}

void InputState::KeyUp(int32_t scancode) {
  if (!InTable(scancode)) return;
  scancode = TranslateKeypadScancode(scancode);
  if (InTable(scancode)) keys_[scancode] = 0;
}

void InputState::Button(std::deque<bool>& queue, bool pressed) {
  if (!queue.empty()) queue.pop_front();
  queue.push_back(pressed);
}

void InputState::EndFrame() {
  wheelX_ = 0;
  wheelY_ = 0;
  // One key-down goes each frame even if nobody read it, so unread keys drain away. Typed
  // characters stay until GetTypedChar takes them.
  if (!keyDown_.empty()) keyDown_.pop_front();
  while (left_.size() > 1) left_.pop_front();
  while (right_.size() > 1) right_.pop_front();
}

bool InputState::IsKeyDown(int32_t key_code) const {
  const int32_t scancode = KeyToScancode(key_code);
  return scancode != 0 && keys_[scancode] != 0;
}

int32_t InputState::GetPressedKey() const { return keyDown_.empty() ? 0 : ScancodeToKey(keyDown_.front()); }

int32_t InputState::PopPressedKey() {
  if (keyDown_.empty()) return 0;
  // A queued scancode without an engine code answers 0 as well, but is still removed.
  const int32_t key = ScancodeToKey(keyDown_.front());
  keyDown_.pop_front();
  return key;
}

char16_t InputState::GetTypedChar() {
  if (typed_.empty()) return 0;
  const char16_t unit = typed_.front();
  typed_.pop_front();
  return unit;
}

void InputState::GetMousePos(int32_t& x, int32_t& y) const {
  x = mouseX_;
  y = mouseY_;
}

bool InputState::GetTouchPoint(int32_t& x, int32_t& y) const {
  x = touchX_;
  y = touchY_;
  return finger_.has_value();
}

}  // namespace qlx
