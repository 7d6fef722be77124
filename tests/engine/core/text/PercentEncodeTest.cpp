/*
 * Checks byte by byte encoding: letters, digits and - . _ ~ stay, and other bytes become a percent
 * sign with two uppercase hex digits.
 */
#include "engine/core/text/PercentEncode.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx::test::percent_encode_test {
namespace {

TEST(PercentEncode, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
  struct Case {
    // A std::string keeps the zero byte inside one of the inputs, where a plain pointer would end
    // the text.
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a&b c%", "a%26b%20c%25"},
      {"\"x\"", "%22x%22"},
      {"a=1?b/c#d+e", "a%3D1%3Fb%2Fc%23d%2Be"},
      {"\xC3\xA9", "%C3%A9"},                // é in UTF-8
      {"\xD0\x9F\xD1\x80", "%D0%9F%D1%80"},  // Пр in UTF-8
      {std::string("a\0b", 3), "a%00b"},
      {"\x01\x1F\x7F\xFF", "%01%1F%7F%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qlx::test::percent_encode_test
