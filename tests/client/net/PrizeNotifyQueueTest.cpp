/*
 * Checks that the prize queue hands out prizes in the order they were pushed, drops null ones, and
 * is a single instance that starts empty again in the next test.
 */
#include "client/net/PrizeNotifyQueue.h"

#include <gtest/gtest.h>

#include "game/model/PrizeNotify.h"

namespace qlx::test {
namespace {

IntrusivePtr<PrizeNotify> Prize(int32_t source) { return MakeIntrusive<PrizeNotify>(source, 0, 0); }

TEST(PrizeNotifyQueue, HandsOutPrizesOldestFirstAndKeepsNoNull) {
  PrizeNotifyQueue& queue = PrizeNotifyQueue::Instance();
  EXPECT_TRUE(queue.Empty());
  // On an empty queue both Pop and Front answer null, so callers must test the result.
  EXPECT_FALSE(queue.Pop());
  EXPECT_FALSE(queue.Front());
  queue.Push(Prize(1));
  // The null is dropped on entry, which is why the size below is 2.
  queue.Push(nullptr);
  queue.Push(Prize(2));
  EXPECT_EQ(queue.Size(), 2u);
  EXPECT_EQ(queue.Front()->source, 1);
  EXPECT_EQ(queue.Size(), 2u) << "Front keeps the prize";
  EXPECT_EQ(queue.Pop()->source, 1);
  EXPECT_EQ(queue.Pop()->source, 2);
  EXPECT_TRUE(queue.Empty());
  queue.Push(Prize(3));
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
}

TEST(PrizeNotifyQueue, IsOneQueueEmptiedWithTheSingletons) {
  // This prize is left in the queue on purpose: the next test finds the queue empty only if it was
  // reset in between.
  PrizeNotifyQueue::Instance().Push(Prize(4));
  EXPECT_EQ(&PrizeNotifyQueue::Instance(), &PrizeNotifyQueue::Instance());
  EXPECT_EQ(PrizeNotifyQueue::Instance().Size(), 1u);
}

TEST(PrizeNotifyQueue, StartsEmptyInTheNextTest) { EXPECT_TRUE(PrizeNotifyQueue::Instance().Empty()); }

}  // namespace
}  // namespace qlx::test
