/*
 * Checks that queued prizes become popups one call at a time. ShowNextReward takes the oldest
 * prize off the shared queue, pushes its popup and returns true, or returns false when the queue
 * is empty.
 */
#include "client/social/rewards/ShowNextReward.h"

#include <gtest/gtest.h>

#include "tests/client/social/rewards/RewardFixture.h"

namespace qlx::test::show_next_reward_test {
namespace {

using ShowNextReward = RewardFixture;

TEST_F(ShowNextReward, TwoQueuedPrizesOpenTwoPopupsInOrderOnePerCall) {
  PrizeNotifyQueue::Instance().Push(Money(2, 5000));
  PrizeNotifyQueue::Instance().Push(Prize(0, 3, 2));

  ASSERT_TRUE(qlx::ShowNextReward());
  const IntrusivePtr<RewardScreen> first = TopReward();
  ASSERT_TRUE(first);
  EXPECT_EQ(GUIManager::Instance().GetScreenList().size(), 1u);
  EXPECT_EQ(CaptionOf(first, "prizeicon"), "5000#{ec}");
  EXPECT_FALSE(Shown(first, "award"));
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);

  ASSERT_TRUE(qlx::ShowNextReward());
  const IntrusivePtr<RewardScreen> second = TopReward();
  ASSERT_TRUE(second);
  EXPECT_NE(second.get(), first.get());
  // The second popup goes on top while the first stays open below it, so a call does not wait for
  // the earlier popup to be closed.
  EXPECT_EQ(GUIManager::Instance().GetScreenList().size(), 2u);
  EXPECT_TRUE(Shown(second, "award"));
  EXPECT_FALSE(Shown(second, "prizemsg"));
  EXPECT_TRUE(PrizeNotifyQueue::Instance().Empty());
}

TEST_F(ShowNextReward, AnEmptyQueuePushesNothing) {
  EXPECT_FALSE(qlx::ShowNextReward());
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());
  // A null prize is ignored rather than opened as an empty popup.
  ShowReward(nullptr);
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());
}

}  // namespace
}  // namespace qlx::test::show_next_reward_test
