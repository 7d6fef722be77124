#include "engine/scene/graph/SceneGraphHooks.h"

namespace qlx {

namespace {

SceneGraphHooks Defaults() {
  SceneGraphHooks hooks;
  hooks.pop_all_screens = [] {};
  hooks.screens_on_stack = [] { return 0; };
  hooks.live_screens = [] { return 0; };
  hooks.live_components = [] { return 0; };
  // is_key_down stays empty: the graph then asks its engine.
  return hooks;
}

SceneGraphHooks& Current() {
  static SceneGraphHooks hooks = Defaults();
  return hooks;
}

}  // namespace

const SceneGraphHooks& SceneGraphHooks::Get() { return Current(); }

void SceneGraphHooks::Set(SceneGraphHooks hooks) {
  SceneGraphHooks merged = Defaults();
  if (hooks.pop_all_screens) merged.pop_all_screens = std::move(hooks.pop_all_screens);
  if (hooks.screens_on_stack) merged.screens_on_stack = std::move(hooks.screens_on_stack);
  if (hooks.live_screens) merged.live_screens = std::move(hooks.live_screens);
  if (hooks.live_components) merged.live_components = std::move(hooks.live_components);
  if (hooks.is_key_down) merged.is_key_down = std::move(hooks.is_key_down);
  Current() = std::move(merged);
}

void SceneGraphHooks::ResetForTest() { Current() = Defaults(); }

}  // namespace qlx
