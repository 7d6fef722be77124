#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/base/Vector2.h"
#include "engine/core/window/InputSource.h"

namespace qlx::test {

// Input set by hand. EndFrame trims like the engine's frame end: the wheel clears and one key-down goes.
class FakeInput : public InputSource {
 public:
  void GetMousePosition(float& x, float& y) override {
    x = mouse.x;
    y = mouse.y;
  }
  int32_t GetMouseWheel() override { return wheel; }
  bool IsLeftButtonDown() override { return left; }
  bool IsRightButtonDown() override { return right; }
  bool IsMiddleButtonDown() override { return middle; }
  bool GetTouchPoint(int32_t& x, int32_t& y) override;
  int32_t GetPressedKey() override { return keyDowns.empty() ? 0 : keyDowns.front(); }
  int32_t PopPressedKey() override;
  char16_t GetTypedChar() override;
  bool IsKeyDown(int32_t keyCode) override { return held.count(keyCode) != 0; }

  void EndFrame();
  // Puts a finger down at the point; nullopt lifts it (the position stays).
  void SetFinger(std::optional<Vector2i> point);

  Vector2f mouse;
  int32_t wheel = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  Vector2i touch;
  bool fingerDown = false;
  std::deque<int32_t> keyDowns;
  std::deque<char16_t> typed;
  std::set<int32_t> held;
};

// Registers a new FakeInput as the input source (until the singletons are reset) and returns it.
std::shared_ptr<FakeInput> InstallFakeInput();

}  // namespace qlx::test

// Reachable unqualified as well.
using qlx::test::FakeInput;
using qlx::test::InstallFakeInput;
