/*
 * Checks the character-set test for text and the nick alphabet that is used with it.
 */
#include "client/net/links/IsAllOf.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/links/NickAlphabet.h"

namespace qlx {
namespace {

TEST(IsAllOf, TextMustBeNonEmptyAndWhollyInTheSet) {
  // An empty text fails even against an empty set, where "every character is in it" would hold
  // trivially. The NUL row fails if the alphabet's terminator is ever counted as a member.
  const struct {
    std::u16string text;
    std::u16string set;
    bool expected;
  } cases[] = {
      {u"10.0.0.1", u".0123456789", true},
      {u"10.0.0.a", u".0123456789", false},
      {u"", u".0123456789", false},
      {u"", u"", false},
      {u"1", u"", false},
      {u"Alpha_1-x", std::u16string(NickAlphabet), true},
      {u"Alpha 1", std::u16string(NickAlphabet), false},
      {u"Alpha.1", std::u16string(NickAlphabet), false},
      {u"\u0430bc", std::u16string(NickAlphabet), false},
      {std::u16string(1, u'\0'), std::u16string(NickAlphabet), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAllOf(c.text, c.set), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(IsAllOf, NickAlphabetHoldsTheSixtyFourNickCharacters) {
  EXPECT_EQ(NickAlphabet, u"qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-");
  // 26 lower-case and 26 upper-case letters, 10 digits, the underscore and the hyphen make 64.
  EXPECT_EQ(NickAlphabet.size(), 64u);
}

}  // namespace
}  // namespace qlx
