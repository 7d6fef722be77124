/*
 * Tables for turning text into integers, booleans and doubles. None of these functions reports an
 * error: unusable text gives 0 or false, and integers other than the 16-bit one stop at the ends
 * of their range. ToInt skips leading blanks and accepts a plus sign, whereas StringToInt64 does
 * neither. ToInt64 and StringToBool must match StringToInt64 and ParseBool on the same rows.
 */
#include "engine/core/text/Parsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Reading stops at the first character that isn't a digit, and the sign must touch the digits: "
// -17x" gives -17 but "- 5" gives 0.
TEST(Parsing, ToIntTable) {
  const struct {
    std::string text;
    int32_t expected;
  } cases[] = {
      {"42", 42},
      {"  -17x", -17},
      {"+8", 8},
      {"\t\n 5", 5},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
      {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::ToInt(c.text), c.expected) << c.text;
}

// A letter after the digits voids the whole number, while a minus sign merely ends it: "12a" gives
// 0 and "5-3" gives 5.
TEST(Parsing, StringToInt64Table) {
  const struct {
    std::string text;
    int64_t expected;
  } cases[] = {
      {"12a", 0},
      {"-5", -5},
      {"", 0},
      {"5-3", 5},
      {" 5", 0},
      {"+5", 0},
      {"--5", 0},
      {"-", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"-99999999999999999999999", INT64_MIN},
      {"1234567890123", 1234567890123},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::StringToInt64(c.text), c.expected) << c.text;
    EXPECT_EQ(qlx::ToInt64(c.text), c.expected) << c.text;
  }
}

// Values wrap here instead of stopping at the end of the range: 70000 - 65536 = 4464, and -1
// becomes 65535.
TEST(Parsing, StringToUShortKeepsTheLow16Bits) {
  const struct {
    std::string text;
    uint16_t expected;
  } cases[] = {{"8080", 8080}, {"70000", 4464}, {"65535", 65535}, {"65536", 0}, {"-1", 65535}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(qlx::StringToUShort(c.text), c.expected) << c.text;
}

// The whole text must match one of the accepted words in any letter case, so a blank on either
// side makes it false.
TEST(Parsing, ParseBoolTable) {
  const struct {
    std::string text;
    bool expected;
  } cases[] = {
      {"Yes", true}, {"TRUE", true}, {"1", true},   {"on", true},     {"oN", true},   {"y", false},
      {"2", false},  {"", false},    {" 1", false}, {"true ", false}, {"off", false}, {"0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::ParseBool(c.text), c.expected) << c.text;
    EXPECT_EQ(qlx::StringToBool(c.text), c.expected) << c.text;
  }
}

TEST(Parsing, WStringToIntTable) {
  EXPECT_EQ(qlx::WStringToInt(u" -12ab"), -12);
  EXPECT_EQ(qlx::WStringToInt(u"\u0661"), 0);  // only ASCII digits count
  EXPECT_EQ(qlx::WStringToInt(u"99999999999"), INT32_MAX);
  EXPECT_EQ(qlx::WStringToInt(u""), 0);
}

// The longest valid start of the text counts: "1e" gives 1 because the exponent has no digits, and
// "3,5" stops at the comma. Hexadecimal floats work too: -0x1p-1 is -1 times 2^-1, or -0.5.
TEST(Parsing, ToDoubleTable) {
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"1.5", 1.5},    {"  -2.25e2x", -225.0}, {"+.5", 0.5},          {"1e", 1.0}, {"abc", 0.0},
      {"", 0.0},       {"0x10", 16.0},         {"-0x1p-1", -0.5},     {"0x", 0.0}, {"0xg", 0.0},
      {"1e-400", 0.0}, {"3,5", 3.0},           {"0.00001e-400", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(qlx::ToDouble(c.text), c.expected) << c.text;
  EXPECT_EQ(qlx::ToDouble("1e400"), HUGE_VAL);
  EXPECT_EQ(qlx::ToDouble("-1e400"), -HUGE_VAL);
  // The exponent itself is too long for any integer type and must still lead to infinity, not wrap
  // round to a small number.
  EXPECT_EQ(qlx::ToDouble("0.1e99999999999999999999"), HUGE_VAL);
  // Overflow without an exponent: 400 digits are far above the largest double, about 1.8e308.
  EXPECT_EQ(qlx::ToDouble(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(qlx::ToDouble("infinity"), HUGE_VAL);
  // NaN compares unequal even to itself, so EXPECT_EQ can't be used.
  EXPECT_TRUE(std::isnan(qlx::ToDouble("nan")));
}

}  // namespace
