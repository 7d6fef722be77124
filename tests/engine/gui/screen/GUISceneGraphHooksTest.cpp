/*
 * Checks that the scene graph reaches the screen stack, the live counts and the keyboard through
 * the hooks that InstallGuiHooks puts in a global registry. Each test installs them first and then
 * acts from the graph's side, by closing, reading counts or drawing.
 */
#include "engine/gui/screen/GUISceneGraphHooks.h"

#include <gtest/gtest.h>

#include "engine/core/tasks/Core.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/Screen.h"
#include "engine/scene/graph/SceneGraphHooks.h"
#include "engine/scene/graph/SceneGraphTask.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test::gui_scene_graph_hooks_test {
namespace {

class Bare : public Screen {};

class GUISceneGraphHooksTest : public GraphFixture {
 protected:
  // The registry is shared by all tests, so the hooks are taken out before the graph goes down and
  // do not carry over into the next test.
  void TearDown() override {
    SceneGraphHooksRegistry::Set(nullptr);
    GraphFixture::TearDown();
  }
};

using GUISceneGraphHooks = GUISceneGraphHooksTest;

TEST_F(GUISceneGraphHooks, TheGraphsCloseHandlerPopsEveryScreen) {
  InstallGuiHooks();
  GUIManager& manager = GUIManager::Instance();
  for (int i = 0; i < 3; ++i) manager.PushScreen(MakeIntrusive<Bare>(), 0, true);
  Core::Instance().GetTaskManager().AddTask(MakeIntrusive<SceneGraphTask>(), 0);
  graph->OnClose();
  EXPECT_TRUE(manager.GetScreenList().empty());
  EXPECT_EQ(Screen::LiveCount(), 3);  // until the scheduler's next pass drops them
}

TEST_F(GUISceneGraphHooks, TheStatisticsReadTheLiveCounts) {
  InstallGuiHooks();
  SceneGraphHooks& hooks = SceneGraphHooksRegistry::Get();
  GUIManager& manager = GUIManager::Instance();
  // Alive but not pushed, so the live count of 3 can be told from the 2 on the stack.
  auto kept = MakeIntrusive<Bare>();
  manager.PushScreen(MakeIntrusive<Bare>(), 0, true);
  manager.PushScreen(MakeIntrusive<Bare>(), 0, true);
  auto component = MakeIntrusive<GUIComponent>();
  auto other = MakeIntrusive<GUIComponent>();
  EXPECT_EQ(hooks.ScreensOnStack(), 2);
  EXPECT_EQ(hooks.LiveScreens(), 3);
  EXPECT_EQ(hooks.LiveComponents(), 2);
  // Null pops the top screen. The component below goes as soon as its one reference is reset, with
  // no pass needed.
  manager.PopScreen(nullptr);
  other.reset();
  EXPECT_EQ(hooks.ScreensOnStack(), 1);
  EXPECT_EQ(hooks.LiveComponents(), 1);
}

TEST_F(GUISceneGraphHooks, TheFullScreenKeysAreReadThroughTheInputManager) {
  InstallGuiHooks();
  SceneGraphHooks& hooks = SceneGraphHooksRegistry::Get();
  EXPECT_EQ(hooks.IsKeyDown(kKeyReturn), false);
  // The keys are set on the input manager and read back through the hook, which shows that both
  // see the same state.
  InputManager::Instance().SetKeyForced(kKeyReturn, true);
  InputManager::Instance().SetKeyForced(kKeyLeftAlt, true);
  EXPECT_EQ(hooks.IsKeyDown(kKeyReturn), true);
  // Taken before the draw, because the test asks for a switch and not for a certain mode; one draw
  // with Alt and Return held makes it.
  const bool fullscreen = graph->GetEngine()->IsFullscreen();
  graph->OnDraw();
  EXPECT_NE(graph->GetEngine()->IsFullscreen(), fullscreen);
}

}  // namespace
}  // namespace qlx::test::gui_scene_graph_hooks_test
