/*
 * Checks the two ways of writing a file time as a compact date and time: one returns a string, the
 * other appends to a fixed buffer. Both must match hand-written texts, and then each other over
 * many random times.
 */
#include "engine/core/crash/CompactStamp.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/tasks/FileTime.h"
#include "platform/SafeText.h"

namespace qlx {
namespace {

// A date in parts, the text to put between date and time, and the full text expected.
struct StampCase {
  int32_t year, month, day, hour, minute, second;
  const char* separator;
  const char* expected;
};

TEST(CompactStamp, FormatsDateSeparatorAndTime) {
  // Single digits are padded, so 7:05:03 gives 070503, while the year may grow to five digits.
  const StampCase cases[] = {
      {2020, 6, 18, 10, 56, 48, "-", "20200618-105648"},    {2020, 6, 18, 10, 56, 48, "", "20200618105648"},
      {2020, 6, 18, 10, 56, 48, "_", "20200618_105648"},    {1601, 1, 1, 0, 0, 0, "-", "16010101-000000"},
      {30827, 12, 31, 23, 59, 59, "-", "308271231-235959"}, {2000, 2, 29, 7, 5, 3, "-", "20000229-070503"},
  };
  for (const StampCase& c : cases) {
    const uint64_t time = MakeFileTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(FormatCompactStamp(time, c.separator), c.expected);
    char buffer[64];
    platform::SafeText text(buffer, sizeof(buffer));
    AppendCompactStamp(text, time, c.separator);
    EXPECT_STREQ(text.Data(), c.expected);
  }
}

TEST(CompactStamp, SignalSafeTwinGivesTheSameText) {
  // The fixed seed repeats the same times on every run with the same library, so a failure can be
  // reproduced.
  std::mt19937_64 random(20200618);
  const uint64_t last = MakeFileTime(30827, 12, 31, 23, 59, 59);
  std::uniform_int_distribution<uint64_t> times(0, last);
  for (int i = 0; i < 5000; ++i) {
    const uint64_t time = times(random);
    char buffer[64];
    platform::SafeText text(buffer, sizeof(buffer));
    AppendCompactStamp(text, time, "-");
    ASSERT_EQ(FormatCompactStamp(time, "-"), text.Data()) << time;
  }
}

}  // namespace
}  // namespace qlx
