#pragma once

#include <cstdint>
#include <functional>

namespace qlx {

// What the scene graph asks of the GUI layer above it; that layer installs them at start-up.
struct SceneGraphHooks {
  std::function<void()> pop_all_screens;              // the close handler's screen pop
  std::function<int32_t()> screens_on_stack;          // statistics: screens on the stack
  std::function<int32_t()> live_screens;              // statistics: live screens
  std::function<int32_t()> live_components;           // statistics: live GUI components
  std::function<bool(int32_t key_code)> is_key_down;  // the full-screen key; empty: the engine's

  static const SceneGraphHooks& Get();
  // Empty members keep their defaults.
  static void Set(SceneGraphHooks hooks);
  static void ResetForTest();
};

}  // namespace qlx
