/*
 * Drives the renderer and texture cache hook registries through one hooks object that implements
 * both interfaces. Put into both registries, it refuses Create and logs Sweep, so the results show
 * whether a call reached it or the default. The default is back after Set(nullptr) and after the
 * singletons are reset.
 */
#include "engine/core/window/RendererHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/TextureCacheHooks.h"

namespace qlx {
namespace {

class RefusingHooks : public NullRendererHooks, public NullTextureCacheHooks {
 public:
  bool Create(QlxEngine&) override { return false; }
  void Sweep(QlxEngine&) override { calls.push_back("sweep"); }

  std::vector<std::string> calls;
};

TEST(RendererHooks, NullUntilSetAndAgainAfterTheSingletonsReset) {
  IntrusivePtr<QlxEngine> engine = MakeIntrusive<QlxEngine>();
  EXPECT_TRUE(RendererHooksRegistry::Get().Create(*engine));

  auto hooks = std::make_shared<RefusingHooks>();
  RendererHooksRegistry::Set(hooks);
  TextureCacheHooksRegistry::Set(hooks);
  EXPECT_FALSE(RendererHooksRegistry::Get().Create(*engine));
  TextureCacheHooksRegistry::Get().Sweep(*engine);
  EXPECT_EQ(hooks->calls, std::vector<std::string>{"sweep"});
  RendererHooksRegistry::Set(nullptr);
  EXPECT_TRUE(RendererHooksRegistry::Get().Create(*engine));

  // The renderer hooks were taken out above, so they go back in to have both registries filled
  // when the reset runs. The call list staying at one "sweep" shows that the second Sweep went
  // elsewhere.
  RendererHooksRegistry::Set(hooks);
  ResetSingletonsForTest();
  EXPECT_TRUE(RendererHooksRegistry::Get().Create(*engine));
  TextureCacheHooksRegistry::Get().Sweep(*engine);
  EXPECT_EQ(hooks->calls, std::vector<std::string>{"sweep"});
}

}  // namespace
}  // namespace qlx
