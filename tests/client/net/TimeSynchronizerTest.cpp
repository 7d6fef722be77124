/*
 * Checks that a synchronizer derives its offset from a server time and a local time and adds it to
 * the local times it is asked to convert. A server time outside the accepted range gives offset 0
 * and one log line.
 */
#include "client/net/TimeSynchronizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/support/RecordingLogTarget.h"

namespace {

using namespace qlx;

TEST(TimeSynchronizer, TheOffsetIsServerTimeMinusLocalTime) {
  const TimeSynchronizer synchronizer(133485408010000000, 133485400000000000);
  EXPECT_EQ(synchronizer.GetOffset(), 8010000000);
  EXPECT_EQ(synchronizer.ServerTimeAt(133485400000000005), 133485408010000005);
}

TEST(TimeSynchronizer, AServerTimeOutsideNineteenNinetyToTwentyTwoHundredLeavesTheLocalClock) {
  constexpr int64_t kLocal = 133485400000000000;  // the last day of 2023
  const struct {
    // Both bounds are accepted; one tick outside either of them is refused.
    int64_t serverTime;
    int64_t offset;
  } cases[] = {
      {std::numeric_limits<int64_t>::min(), 0},
      {std::numeric_limits<int64_t>::max(), 0},
      {-1, 0},
      {0, 0},
      {122756255999999999, 0},                   // the last moment of 1989
      {122756256000000000, -10729144000000000},  // 1990-01-01 00:00
      {189025920000000000, 55540520000000000},   // 2200-01-01 00:00
      {189025920000000001, 0},
  };
  for (const auto& row : cases) {
    // Attached before the constructor, which is what logs, and anew for each row so that the line
    // count starts from zero.
    auto log = AttachRecordingLog();
    const TimeSynchronizer synchronizer(row.serverTime, kLocal);
    EXPECT_EQ(synchronizer.GetOffset(), row.offset) << row.serverTime;
    EXPECT_EQ(synchronizer.ServerTimeAt(kLocal), kLocal + row.offset) << row.serverTime;
    // Offset 0 can stand for a refusal because no accepted row has a server time equal to kLocal.
    const bool refused = row.offset == 0;
    EXPECT_EQ(log->lines.size(), refused ? 1u : 0u) << row.serverTime;
    EXPECT_EQ(log->HasLineWith("TimeSynchronizer::TimeSynchronizer: implausible server time"), refused)
        << row.serverTime;
  }
}

}  // namespace
