/*
 * Checks the day/month/year text made from a 64-bit file time counted from the start of 1601.
 * Seconds are dropped, midnight leaves out the clock part even when seconds remain, and a negative
 * time gives an empty text.
 */
#include "client/gui/FormatDateTimeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/tasks/FileTime.h"

namespace qlx::test {
namespace {

TEST(FormatDateTimeText, DateThenHoursAndMinutes) {
  const struct {
    int64_t time;
    std::u16string text;
  } cases[] = {
      {static_cast<int64_t>(MakeFileTime(2026, 3, 7, 9, 5, 59)), u"07/03/2026 09:05"},
      {static_cast<int64_t>(MakeFileTime(2026, 12, 31, 0, 0, 30)), u"31/12/2026"},  // midnight: date alone
      {static_cast<int64_t>(MakeFileTime(1601, 1, 1, 0, 1, 0)), u"01/01/1601 00:01"},
      {0, u"01/01/1601"},
      {-1, u""},  // out of range: nothing
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTimeText(c.time), c.text) << c.time;
}

}  // namespace
}  // namespace qlx::test
