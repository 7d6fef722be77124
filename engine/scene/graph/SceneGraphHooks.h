#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace qlx {

// What the scene graph asks of the GUI layer above it; that layer registers its hooks at start-up.
class SceneGraphHooks {
 public:
  virtual ~SceneGraphHooks() = default;

  // The close handler's screen pop.
  virtual void PopAllScreens() = 0;
  // Statistics: screens on the stack, live screens and live GUI components.
  virtual int32_t ScreensOnStack() = 0;
  virtual int32_t LiveScreens() = 0;
  virtual int32_t LiveComponents() = 0;
  // Whether a key of the full-screen switch is held; no answer leaves it to the engine.
  virtual std::optional<bool> IsKeyDown(int32_t keyCode) = 0;
};

// The hooks without a GUI: no screens, no components, keys read from the engine.
class NullSceneGraphHooks : public SceneGraphHooks {
 public:
  void PopAllScreens() override {}
  int32_t ScreensOnStack() override { return 0; }
  int32_t LiveScreens() override { return 0; }
  int32_t LiveComponents() override { return 0; }
  std::optional<bool> IsKeyDown(int32_t) override { return std::nullopt; }
};

// The registered hooks: the null hooks until some are set. Reset with the singletons.
class SceneGraphHooksRegistry {
 public:
  // Registers the hooks; null goes back to the null hooks.
  static void Set(std::shared_ptr<SceneGraphHooks> hooks);
  // The registered hooks, or the null hooks; never creates the registry, so it is safe at exit.
  static SceneGraphHooks& Get();

 private:
  std::shared_ptr<SceneGraphHooks> hooks_;
};

}  // namespace qlx
