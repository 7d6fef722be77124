/*
 * Checks the UTC file time against the system clock and the local offset against TZ.
 */
#include "platform/SystemTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/Environment.h"

namespace {

TEST(SystemTime, UtcNowCountsFrom1601) {
  const auto since1970 =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // 11644473600 seconds lie between 1601 and 1970, and a file time counts 100 ns units, ten
  // million a second.
  const int64_t expected = (since1970.count() + 11644473600LL) * 10000000LL;
  const int64_t now = static_cast<int64_t>(qlx::platform::UtcNowAsFileTime());
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(expected), 5.0 * 10000000.0);
}

TEST(SystemTime, LocalOffsetFollowsTz) {
  qlx::platform::SetEnv("TZ", "UTC");
  EXPECT_EQ(qlx::platform::LocalOffsetSeconds(), 0);
  // POSIX counts TZ offsets westwards, so -5:30 lies east of UTC: 5 * 3600 + 30 * 60 = 19800.
  qlx::platform::SetEnv("TZ", "<+0530>-5:30");
  EXPECT_EQ(qlx::platform::LocalOffsetSeconds(), 19800);
  qlx::platform::UnsetEnv("TZ");
}

}  // namespace
