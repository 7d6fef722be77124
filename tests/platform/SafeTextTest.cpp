/*
 * Checks number formatting and the cut at capacity in a buffer the caller supplies.
 */
#include "platform/SafeText.h"

#include <gtest/gtest.h>

namespace qlx::platform {
namespace {

TEST(SafeText, AppendsNumbersAndCutsAtCapacity) {
  char buffer[64];
  SafeText text(buffer, sizeof(buffer));
  // The widths pad with zeros: twelve hex digits grow to sixteen, and 7 becomes 07.
  text.Append("0x")
      .AppendHex(0x55d0c0ffee12ull, 16)
      .Append(" ")
      .AppendDecimal(7, 2)
      .Append(" ")
      .AppendSigned(-42);
  EXPECT_STREQ(text.Data(), "0x000055d0c0ffee12 07 -42");
  // Six bytes hold five characters and the terminating zero.
  char small[6];
  SafeText cut(small, sizeof(small));
  cut.Append("abcdefgh").AppendDecimal(12345);
  EXPECT_STREQ(cut.Data(), "abcde");
  EXPECT_EQ(cut.Size(), 5u);
}

}  // namespace
}  // namespace qlx::platform
