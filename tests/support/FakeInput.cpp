/*
 * Serves queued keys and characters in order, with 0 for an empty queue.
 */
#include "tests/support/FakeInput.h"

namespace qlx::test {

bool FakeInput::GetTouchPoint(int32_t& x, int32_t& y) {
  x = touch.x;
  y = touch.y;
  return fingerDown;
}

int32_t FakeInput::PopPressedKey() {
  if (keyDowns.empty()) return 0;
  const int32_t key = keyDowns.front();
  keyDowns.pop_front();
  return key;
}

char16_t FakeInput::GetTypedChar() {
  if (typed.empty()) return 0;
  const char16_t unit = typed.front();
  typed.pop_front();
  return unit;
}

void FakeInput::EndFrame() {
  wheel = 0;
  // Comes on top of PopPressedKey: a key popped during the frame does not spare the next one.
  if (!keyDowns.empty()) keyDowns.pop_front();
}

void FakeInput::SetFinger(std::optional<Vector2i> point) {
  // After a lift, GetTouchPoint still writes the last position but returns false.
  fingerDown = point.has_value();
  if (point) touch = *point;
}

std::shared_ptr<FakeInput> InstallFakeInput() {
  auto input = std::make_shared<FakeInput>();
  InputSourceRegistry::Set(input);
  return input;
}

}  // namespace qlx::test
