/*
 * Checks conversion between UTF-8 and UTF-16, plain widening and narrowing, and ASCII case
 * mapping. Malformed input doesn't fail but yields U+FFFD. On the same rows the Ansi code page
 * must give what Utf8 gives. WidenString and NarrowString work unit by unit and decode nothing.
 */
#include "engine/core/text/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qlx::CodePage;

struct DecodeCase {
  const char* name;
  std::string utf8;
  std::u16string wide;
};

// The number of U+FFFD is part of the contract. A valid start that breaks off gives one, as in E2
// 82, while bytes that can't belong together give one each: 80 may not follow E0, so E0 80 AF
// gives three. Decoding ends at a zero byte.
TEST(TextConversion, Utf8ToWideTable) {
  const DecodeCase cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"overlong two", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at end", "a\xE2\x82", u"a\uFFFD"},
      {"truncated before ascii", "\xE2\x82z", u"\uFFFDz"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xF5\xFF", u"\uFFFD\uFFFD"},
      {"ends at zero", std::string("ab\0cd", 5), u"ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::Utf8ToWide(c.utf8), c.wide) << c.name;
    EXPECT_EQ(qlx::ToWide(c.utf8, CodePage::Ansi), c.wide) << c.name;
    EXPECT_EQ(qlx::ToWide(c.utf8, CodePage::Utf8), c.wide) << c.name;
  }
}

struct EncodeCase {
  const char* name;
  std::u16string wide;
  std::string utf8;
};

// A surrogate without its partner becomes EF BF BD, the UTF-8 form of U+FFFD. Unlike decoding,
// this direction carries a zero through.
TEST(TextConversion, WideToUtf8Table) {
  // In one row the expected literal is split before its "b", because a hex escape would otherwise
  // take that letter as a further digit.
  const EncodeCase cases[] = {
      {"empty", u"", ""},
      {"ascii", u"abc", "abc"},
      {"two bytes", u"\u00E9", "\xC3\xA9"},
      {"three bytes", u"\uFFE9", "\xEF\xBF\xA9"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high", std::u16string{u'a', char16_t(0xD800), u'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {"lone low", std::u16string{char16_t(0xDC00)}, "\xEF\xBF\xBD"},
      {"high at end", std::u16string{u'a', char16_t(0xDBFF)}, "a\xEF\xBF\xBD"},
      {"reversed pair", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"keeps zero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qlx::WideToUtf8(c.wide), c.utf8) << c.name;
    EXPECT_EQ(qlx::ToNarrow(c.wide, CodePage::Ansi), c.utf8) << c.name;
    EXPECT_EQ(qlx::ToNarrow(c.wide, CodePage::Utf8), c.utf8) << c.name;
    EXPECT_EQ(qlx::WideToAnsi(c.wide), c.utf8) << c.name;
  }
}

TEST(TextConversion, RoundTripOfEveryCodePoint) {
  std::u16string all;
  // Starts at 1 because decoding stops at zero. Up to 0xFFFF it visits each code point, above that
  // only each 97th.
  for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
    // Lone surrogates would come back as U+FFFD and break the comparison.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      // Splits the value into two halves of ten bits. For U+1F600 the remainder 0xF600 gives 0x3D
      // and 0x200, hence D83D DE00.
      all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  EXPECT_EQ(qlx::Utf8ToWide(qlx::WideToUtf8(all)), all);
}

// Bytes from 0x80 upwards count as negative: 0xE9 is -23 and widens to 0xFFE9, not to U+00E9.
TEST(TextConversion, WidenStringSignExtendsEachByte) {
  EXPECT_EQ(qlx::WidenString("Ab\xE9\x80\xFF"), (std::u16string{u'A', u'b', 0xFFE9, 0xFF80, 0xFFFF}));
  EXPECT_EQ(qlx::WidenString(""), u"");
}

// The upper byte is dropped, so 0x0141 becomes 0x41, the letter A. That also undoes the sign
// extension, which is why widening followed by narrowing returns the original bytes.
TEST(TextConversion, NarrowStringKeepsTheLowByte) {
  EXPECT_EQ(qlx::NarrowString(std::u16string{u'A', 0xFFE9, 0x0141, 0x00E9}), "A\xE9\x41\xE9");
  EXPECT_EQ(qlx::NarrowString(qlx::WidenString("x\xE9y")), "x\xE9y");
}

// The characters @, [, ` and { sit directly beside the letter ranges and would expose a bound that
// is off by one.
TEST(TextConversion, CaseMappingChangesOnlyAsciiLetters) {
  EXPECT_EQ(qlx::ToLower("AbC-Z@[\xC9"), "abc-z@[\xC9");
  EXPECT_EQ(qlx::ToUpper("abz`{\xE9"), "ABZ`{\xE9");
  EXPECT_EQ(qlx::ToLower(u"AZ\u00C9\u0141a"), u"az\u00C9\u0141a");
}

}  // namespace
