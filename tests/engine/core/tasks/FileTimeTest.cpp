/*
 * Checks the conversion between calendar dates and 64-bit file times, their text form and the
 * current time. File times count 100 ns steps from the start of 1601, and one table runs each date
 * both ways. Bad input gives zero values instead of an error: 0 for an impossible date, default
 * parts for a file time of 2^63 or more. The current time comes from the system clock, or from the
 * fake one once it is installed, with the local offset added on request.
 */
#include "engine/core/tasks/FileTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/Environment.h"
#include "tests/support/FakeClock.h"

namespace {

using qlx::FileTimeParts;

// Steps of 100 ns in one second.
constexpr uint64_t kSecond = 10000000;

TEST(FileTime, MakeAndSplitTable) {
  const struct {
    FileTimeParts parts;
    uint64_t fileTime;
  } cases[] = {
      {{1601, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, 11644473600ull * kSecond},
      {{2020, 3, 5, 0, 0, 0, 0}, 132278400000000000ull},
      {{2018, 6, 20, 10, 56, 48, 123}, 131739658081230000ull},
      {{2000, 2, 29, 23, 59, 59, 999}, 125963423999990000ull},
      {{30827, 12, 31, 23, 59, 59, 999}, 9223149887999990000ull},
  };
  for (const auto& c : cases) {
    const FileTimeParts& p = c.parts;
    EXPECT_EQ(qlx::MakeFileTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
              c.fileTime)
        << p.year << "-" << p.month << "-" << p.day;
    EXPECT_EQ(qlx::SplitFileTime(c.fileTime), p) << c.fileTime;
  }
  EXPECT_EQ(qlx::MakeFileTime(2020, 3, 5, 1, 2, 3), qlx::MakeFileTime(2020, 3, 5, 1, 2, 3, 0));
}

TEST(FileTime, InvalidDatesGiveZero) {
  const struct {
    // 1900 is refused as a leap year because centuries must be divisible by 400, while 29 February
    // 2000 passes in the table above.
    int32_t year, month, day, hour, minute, second, millisecond;
  } cases[] = {
      {1600, 12, 31, 0, 0, 0, 0}, {30828, 1, 1, 0, 0, 0, 0}, {2020, 0, 1, 0, 0, 0, 0},
      {2020, 13, 1, 0, 0, 0, 0},  {2020, 1, 0, 0, 0, 0, 0},  {2021, 2, 29, 0, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0, 0},  {2020, 4, 31, 0, 0, 0, 0}, {2020, 1, 1, 24, 0, 0, 0},
      {2020, 1, 1, 0, 60, 0, 0},  {2020, 1, 1, 0, 0, 60, 0}, {2020, 1, 1, 0, 0, 0, 1000},
      {2020, 1, 1, -1, 0, 0, 0},  {2020, 1, 1, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::MakeFileTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond), 0u)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(FileTime, SplitOfValuesFrom2To63IsZero) {
  EXPECT_EQ(qlx::SplitFileTime(uint64_t{1} << 63), FileTimeParts{});
  EXPECT_EQ(qlx::SplitFileTime(UINT64_MAX), FileTimeParts{});
  // The largest value that can be split lies in 30828, though MakeFileTime stops at the end of
  // 30827.
  EXPECT_EQ(qlx::SplitFileTime((uint64_t{1} << 63) - 1).year, 30828);
}

TEST(FileTime, FormatDateTimeTable) {
  const uint64_t midnight = qlx::MakeFileTime(2020, 3, 5, 0, 0, 0);
  const uint64_t afternoon = qlx::MakeFileTime(2018, 6, 20, 10, 56, 48, 7);
  const struct {
    uint64_t fileTime;
    bool skipZeroTime;
    bool withMilliseconds;
    // 0 keeps the slashes and colons; another character replaces both, while the milliseconds
    // follow a dot and are not padded, so 7 gives .7.
    char separator;
    const char* expected;
  } cases[] = {
      {midnight, true, false, 0, "05/03/2020"},
      {midnight, false, false, 0, "05/03/2020 00:00:00"},
      {afternoon, true, false, 0, "20/06/2018 10:56:48"},
      {afternoon, false, true, 0, "20/06/2018 10:56:48.7"},
      {afternoon, false, false, '-', "20-06-2018 10-56-48"},
      {afternoon, false, true, '.', "20.06.2018 10.56.48.7"},
      {UINT64_MAX, false, false, 0, " 00:00:00"},  // no date: the time keeps its blank
      {UINT64_MAX, true, false, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::FormatDateTime(c.fileTime, c.skipZeroTime, c.withMilliseconds, c.separator), c.expected)
        << c.expected;
  }
}

TEST(FileTime, NowInUtcAndLocalTime) {
  // POSIX writes the offset with the opposite sign: -2 means two hours ahead of UTC, or 7200
  // seconds.
  qlx::platform::SetEnv("TZ", "<+02>-2");
  const uint64_t utc = qlx::GetFileTimeNow(false);
  const uint64_t local = qlx::GetFileTimeNow(true);
  qlx::platform::UnsetEnv("TZ");
  const auto since1970 =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  const double expected = static_cast<double>((since1970.count() + 11644473600LL) * 10000000LL);
  EXPECT_NEAR(static_cast<double>(utc), expected, 5.0 * kSecond);
  EXPECT_NEAR(static_cast<double>(local - utc), 7200.0 * kSecond, 5.0 * kSecond);
}

TEST(FileTime, NowFollowsTheFakeClock) {
  auto clock = InstallFakeClock();
  clock->SetFileTime(131739658081230000ull);  // 20 June 2018 10:56:48.123 UTC
  EXPECT_EQ(qlx::GetFileTimeNow(false), 131739658081230000ull);
  clock->Advance(1500);
  EXPECT_EQ(qlx::GetFileTimeNow(false), 131739658096230000ull);
  qlx::platform::SetEnv("TZ", "<+02>-2");
  const uint64_t local = qlx::GetFileTimeNow(true);
  qlx::platform::UnsetEnv("TZ");
  // 1500 ms add 15,000,000 steps and two hours add 72,000,000,000, which turns 10:56:48.123 into
  // 12:56:49.623.
  EXPECT_EQ(local, 131739730096230000ull);
  EXPECT_EQ(qlx::FormatDateTime(local, false, true, 0), "20/06/2018 12:56:49.623");
}

TEST(FileTime, TheFakeClockFixesTheLocalOffset) {
  auto clock = InstallFakeClock();
  // The second argument is an offset in seconds, so local time falls 36,000,000,000 steps behind
  // UTC.
  clock->SetFileTime(131739658081230000ull, -3600);
  EXPECT_EQ(qlx::GetFileTimeNow(true), 131739622081230000ull);
  EXPECT_EQ(qlx::GetFileTimeNow(false), 131739658081230000ull);
}

}  // namespace
