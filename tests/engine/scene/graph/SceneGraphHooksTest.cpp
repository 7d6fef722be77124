/*
 * Checks which hooks the registry hands out: null hooks answering zero or nothing until others are
 * set, and the null hooks again after Set(nullptr) or a reset of the singletons.
 */
#include "engine/scene/graph/SceneGraphHooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/base/Singleton.h"
#include "engine/scene/graph/SceneGraph.h"

namespace qlx::test {
namespace {

class CountingHooks : public NullSceneGraphHooks {
 public:
  // Differs from the null hooks' 0, so the answer tells which hooks are installed.
  int32_t ScreensOnStack() override { return 3; }
  std::optional<bool> IsKeyDown(int32_t) override { return true; }
};

TEST(SceneGraphHooks, NullUntilSetAndAgainAfterTheResetWithoutAGraph) {
  EXPECT_EQ(SceneGraphHooksRegistry::Get().ScreensOnStack(), 0);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().IsKeyDown(28), std::nullopt);

  SceneGraphHooksRegistry::Set(std::make_shared<CountingHooks>());
  EXPECT_EQ(SceneGraphHooksRegistry::Get().ScreensOnStack(), 3);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().IsKeyDown(28), true);
  SceneGraphHooksRegistry::Set(nullptr);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().ScreensOnStack(), 0);

  SceneGraphHooksRegistry::Set(std::make_shared<CountingHooks>());
  // Peek does not create the graph. With none alive, the reset itself has to bring the null hooks
  // back.
  ASSERT_EQ(SceneGraph::Peek(), nullptr);
  ResetSingletonsForTest();
  EXPECT_EQ(SceneGraphHooksRegistry::Get().ScreensOnStack(), 0);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().IsKeyDown(28), std::nullopt);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().LiveScreens(), 0);
  EXPECT_EQ(SceneGraphHooksRegistry::Get().LiveComponents(), 0);
}

}  // namespace
}  // namespace qlx::test
