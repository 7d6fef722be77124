/*
 * Checks which hooks object answers the model's questions: the registered one, or a null object
 * when nothing is registered. Registration is shared by the whole process, so the fixture resets
 * the singletons after each test.
 */
#include "game/model/ModelHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/base/Singleton.h"

namespace qlx {
namespace {

class MarketHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override { return onMarket.count(stuffId) != 0; }
  std::set<int64_t> onMarket;
};

class ModelHooksTest : public ::testing::Test {
 protected:
  // Without this reset, hooks set by one test would go on answering in the next.
  void TearDown() override { ResetSingletonsForTest(); }
};

TEST_F(ModelHooksTest, WithoutHooksNothingIsOnMarket) {
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(5));
  // Asking through Get must not create the registry as a side effect.
  EXPECT_EQ(Singleton<ModelHooksRegistry>::Peek(), nullptr);
}

TEST_F(ModelHooksTest, ViewerDefaultsBeforeSignIn) {
  auto hooks = std::make_shared<MarketHooks>();
  // MarketHooks overrides just IsOnMarket, so both objects have to give the base class defaults
  // here. Clan 0 is no enemy either, although it equals the default clan id.
  for (ModelHooks* answering : {&ModelHooksRegistry::Get(), static_cast<ModelHooks*>(hooks.get())}) {
    EXPECT_EQ(answering->PlayerFlags(), 0u);
    EXPECT_EQ(answering->PlayerClanId(), 0);
    EXPECT_FALSE(answering->IsEnemyClan(5));
    EXPECT_FALSE(answering->IsEnemyClan(0));
  }
}

TEST_F(ModelHooksTest, RegisteredHooksAnswerUntilReset) {
  auto hooks = std::make_shared<MarketHooks>();
  hooks->onMarket = {5};
  ModelHooksRegistry::Set(hooks);
  EXPECT_TRUE(ModelHooksRegistry::Get().IsOnMarket(5));
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(6));

  // Both ways of resetting must drop the hooks, so they are registered again before the second one
  // is tried.
  ModelHooksRegistry::ResetForTest();
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(5));

  ModelHooksRegistry::Set(hooks);
  ResetSingletonsForTest();
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(5));
}

TEST_F(ModelHooksTest, SettingNullGoesBackToTheNullHooks) {
  auto hooks = std::make_shared<MarketHooks>();
  hooks->onMarket = {1};
  ModelHooksRegistry::Set(hooks);
  // Get returns a reference, so after a null is set it still needs an object to refer to.
  ModelHooksRegistry::Set(nullptr);
  EXPECT_FALSE(ModelHooksRegistry::Get().IsOnMarket(1));
}

}  // namespace
}  // namespace qlx
