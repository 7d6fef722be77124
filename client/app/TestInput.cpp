/*
 * Builds mouse, wheel, text, key and focus events for SDL and feeds them to its queue one step per
 * call. The gesture functions only build lists; Begin takes such a list, and PushNext then sends
 * its steps in order until IsDone. Mouse events carry the driver's mouse id, by which
 * TestMouseFilter lets them through. Events are zeroed before they are filled, so a field not set
 * here reads as 0.
 */
#include "client/app/TestInput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/app/TestMouseFilter.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"

namespace qlx {

namespace {

// The keysym's mod field stays 0, even for a key sent while Ctrl or Shift is down; the modifier
// shows only in its own key events.
SDL_Event KeyEvent(int32_t scancode, bool pressed) {
  SDL_Event event;
  std::memset(&event, 0, sizeof(event));
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  // The scancode names a physical key, while the sym follows the keyboard layout in use.
  event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  return event;
}

}  // namespace

TestInput::Step TestInput::Motion(const Vector2i& window) {
  SDL_Event event;
  std::memset(&event, 0, sizeof(event));
  event.type = SDL_MOUSEMOTION;
  event.motion.which = TestMouseFilter::kDriverMouseId;
  event.motion.x = window.x;
  event.motion.y = window.y;
  return {event};
}

TestInput::Step TestInput::Button(const Vector2i& window, uint8_t button, bool pressed, uint8_t clicks) {
  SDL_Event event;
  std::memset(&event, 0, sizeof(event));
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.which = TestMouseFilter::kDriverMouseId;
  event.button.button = button;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  // SDL counts clicks for real presses only, so a pushed event must bring its own count.
  event.button.clicks = clicks;
  event.button.x = window.x;
  event.button.y = window.y;
  return {event};
}

std::vector<TestInput::Step> TestInput::Click(const Vector2i& window, uint8_t button) {
  return {Motion(window), Button(window, button, true, 1), Button(window, button, false, 1)};
}

std::vector<TestInput::Step> TestInput::DoubleClick(const Vector2i& window) {
  return {Motion(window), Button(window, SDL_BUTTON_LEFT, true, 1), Button(window, SDL_BUTTON_LEFT, false, 1),
          Button(window, SDL_BUTTON_LEFT, true, 2), Button(window, SDL_BUTTON_LEFT, false, 2)};
}

std::vector<TestInput::Step> TestInput::Drag(const Vector2i& from, const Vector2i& to) {
  // The motion halfway lets the receiver see the pointer move with the button held before it
  // reaches the end. Integer halves drop the fraction: (10, 10) to (21, 30) passes (15, 20).
  const Vector2i middle((from.x + to.x) / 2, (from.y + to.y) / 2);
  return {Motion(from), Button(from, SDL_BUTTON_LEFT, true, 1), Motion(middle), Motion(to),
          Button(to, SDL_BUTTON_LEFT, false, 1)};
}

std::vector<TestInput::Step> TestInput::Wheel(const Vector2i& window, int32_t steps) {
  std::vector<Step> out = {Motion(window)};
  // Each notch is its own step: -3 gives the motion and three events with y = -1. For 0 the
  // direction does not matter, as the loop does not run.
  const int32_t direction = steps > 0 ? 1 : -1;
  for (int32_t i = 0; i < (steps > 0 ? steps : -steps); ++i) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.which = TestMouseFilter::kDriverMouseId;
    event.wheel.y = direction;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    out.push_back({event});
  }
  return out;
}

std::vector<TestInput::Step> TestInput::Type(std::u16string_view text) {
  std::vector<Step> out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A surrogate pair must be converted as one, since half of it is no character: D83D DE00
    // becomes one event of four UTF-8 bytes, and i skips the second half.
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::string utf8 = WideToUtf8(text.substr(i, pair ? 2 : 1));
    if (pair) ++i;
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_TEXTINPUT;
    // One byte is held back so that the zeroed buffer still ends the text.
    std::memcpy(event.text.text, utf8.data(), std::min(utf8.size(), sizeof(event.text.text) - 1));
    out.push_back({event});
  }
  return out;
}

std::vector<TestInput::Step> TestInput::Keys(const std::vector<TestKey>& keys) {
  std::vector<Step> out;
  const int32_t ctrl = KeyToScancode(kKeyLeftControl);
  const int32_t shift = KeyToScancode(kKeyLeftShift);
  for (const TestKey& key : keys) {
    const int32_t scancode = KeyToScancode(key.code);
    // Modifiers are released in reverse order and pressed anew for the next key, so none stays
    // held. Ctrl+Shift with a key takes six steps, a plain key two.
    if (key.ctrl) out.push_back({KeyEvent(ctrl, true)});
    if (key.shift) out.push_back({KeyEvent(shift, true)});
    out.push_back({KeyEvent(scancode, true)});
    out.push_back({KeyEvent(scancode, false)});
    if (key.shift) out.push_back({KeyEvent(shift, false)});
    if (key.ctrl) out.push_back({KeyEvent(ctrl, false)});
  }
  return out;
}

TestInput::Step TestInput::FocusGained() {
  SDL_Event event;
  std::memset(&event, 0, sizeof(event));
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  return {event};
}

void TestInput::Begin(std::vector<Step> steps) {
  steps_ = std::move(steps);
  next_ = 0;
}

bool TestInput::PushNext() {
  if (IsDone()) return true;
  // The event is copied because SDL_PushEvent takes a pointer it may write through. A result of 0
  // means the event filter dropped it, which counts as a refusal like an error does.
  for (SDL_Event event : steps_[next_]) {
    if (SDL_PushEvent(&event) != 1) return false;
  }
  ++next_;
  return true;
}

}  // namespace qlx
