#include "client/net/TimeSynchronizer.h"

#include <gtest/gtest.h>

namespace {

using namespace qlx;

TEST(TimeSynchronizer, TheOffsetIsServerTimeMinusLocalTime) {
  const TimeSynchronizer synchronizer(133485408010000000, 133485400000000000);
  EXPECT_EQ(synchronizer.GetOffset(), 8010000000);
  EXPECT_EQ(synchronizer.ServerTimeAt(133485400000000005), 133485408010000005);
}

}  // namespace
