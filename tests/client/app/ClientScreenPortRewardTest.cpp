/*
 * Sends ShowNextReward through three screen ports in turn, with one prize waiting, to see which of
 * them takes it from the queue.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/app/ClientScreenPort.h"
#include "client/net/ScreenPort.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/social/rewards/RewardFixture.h"

namespace qlx::test::client_screen_port_reward_test {
namespace {

using ShowNextReward = RewardFixture;

TEST_F(ShowNextReward, ThroughTheScreenPortTheNullPortAndTheRecordingFake) {
  PrizeNotifyQueue::Instance().Push(Money(2, 5000));
  ScreenPortRegistry::Set(std::make_shared<NullScreenPort>());
  // The null port reports that nothing was shown and leaves the prize in the queue.
  EXPECT_FALSE(ScreenPortRegistry::Get().ShowNextReward());
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);

  const std::shared_ptr<FakeScreens> fake = FakeScreens::Install();
  // The fake answers with this flag and records the call, so the queue still holds one prize.
  fake->rewardWaiting = true;
  EXPECT_TRUE(ScreenPortRegistry::Get().ShowNextReward());
  EXPECT_EQ(fake->calls, std::vector<std::string>{"ShowNextReward"});
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);

  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  // The real port opens the reward and takes the prize out, so the second call finds an empty
  // queue and returns false.
  EXPECT_TRUE(ScreenPortRegistry::Get().ShowNextReward());
  EXPECT_TRUE(TopReward());
  EXPECT_TRUE(PrizeNotifyQueue::Instance().Empty());
  EXPECT_FALSE(ScreenPortRegistry::Get().ShowNextReward());
  // The registry outlasts the test, so the port is removed from it.
  ScreenPortRegistry::Set(nullptr);
}

}  // namespace
}  // namespace qlx::test::client_screen_port_reward_test
