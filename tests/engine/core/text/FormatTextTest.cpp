/*
 * Runs a printf-like formatter against a table of expected results, then against random formats.
 * Each row calls FormatText while the array is being built, so all calls are done before the loop
 * compares the first pair. Both character widths share one variant type and therefore one table.
 * The rows go from plain conversions through negative values and floats to unusable arguments,
 * broken specs and length limits. The random test checks only the length of the result, not its
 * text.
 */
#include "engine/core/text/FormatText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

namespace {

using qlx::FormatText;
using Text = std::variant<std::string, std::u16string>;

// Both sides must hold the same string type: variants with different alternatives compare unequal,
// so a narrow expectation fails against a wide result even when the characters agree.
struct Case {
  const char* name;
  Text actual;
  Text expected;
};

// A spec that can't be served is copied to the output as written. An argument of the wrong kind is
// still used up, so "%d|%d" with "x" and 2 gives "%d|2". An unsupported spec takes no argument, so
// "%n|%d" with 5 gives "%n|5". Unsigned conversions cut a negative value to the size named by the
// prefix: -1 gives ff with hh, eight digits without a prefix and sixteen with ll. Signed d doesn't
// cut, so 5000000000 prints in full.
TEST(FormatText, Table) {
  // Some rows pass this std::string and others pass literals, which exercises both as text
  // arguments.
  const std::string narrow = "abc";
  const std::u16string wide = u"w\u00E9";
  // Three UTF-16 units: one for the letter and two for the surrogate pair. Limit 2 would fall
  // between the halves and must leave just "a", while limit 3 fits exactly.
  const std::u16string pair = u"a\U0001F600";
  // Some expected values look odd but are right. 2.675 prints as 2.67 because the nearest double
  // lies slightly below it, and 1.25 prints as 1.2 because the exact tie goes to the even digit.
  // The huge width comes out as 1000 characters, 999 spaces and the digit. With limit 3, "a" plus
  // a three-byte sequence keeps only the "a", since a sequence is never split.
  const Case cases[] = {
      // plain conversions
      {"no conversions", FormatText("plain", {}), std::string("plain")},
      {"d and s", FormatText("%d:%s", {42, narrow}), std::string("42:abc")},
      {"wide s", FormatText(u"%s!", {wide}), std::u16string(u"w\u00E9!")},
      {"i with flags", FormatText("[%+i][% d][%-4d][%04d]", {5, 5, 5, -5}),
       std::string("[+5][ 5][5   ][-005]")},
      {"precision on integers", FormatText("[%.3d][%5.3d][%.0d]", {7, -7, 0}), std::string("[007][ -007][]")},
      {"hex and octal", FormatText("%x %X %#x %#o %o", {255, 255, 255, 8, 0}),
       std::string("ff FF 0xff 010 0")},
      {"bool as number", FormatText("%d%d", {true, false}), std::string("10")},
      {"unsigned 64", FormatText("%llu", {UINT64_MAX}), std::string("18446744073709551615")},
      {"percent", FormatText("100%% %5%", {}), std::string("100% %")},
      {"c narrow", FormatText("%c%c", {'x', 65}), std::string("xA")},
      {"c wide", FormatText(u"%c%c", {u'\u00E9', 66}), std::u16string(u"\u00E9B")},
      {"s precision and width", FormatText("[%.2s][%5s][%-5s]", {narrow, "ab", "ab"}),
       std::string("[ab][   ab][ab   ]")},
      {"s precision keeps a UTF-8 sequence whole", FormatText("[%.2s]", {"a\xC3\xA9"}), std::string("[a]")},
      // negative values in unsigned conversions
      {"X of -1", FormatText("%X", {-1}), std::string("FFFFFFFF")},
      {"u of -1", FormatText("%u", {-1}), std::string("4294967295")},
      {"hu of -1", FormatText("%hu", {int16_t{-1}}), std::string("65535")},
      {"hhx of -1", FormatText("%hhx", {-1}), std::string("ff")},
      {"llx of -1", FormatText("%llx", {-1}), std::string("ffffffffffffffff")},
      {"I32u of -2", FormatText("%I32u", {-2}), std::string("4294967294")},
      {"zu of -1", FormatText("%zu", {-1}), std::string("18446744073709551615")},
      {"I64d of INT64_MIN", FormatText("%I64d", {std::numeric_limits<int64_t>::min()}),
       std::string("-9223372036854775808")},
      {"I64X of INT64_MIN", FormatText("%I64X", {std::numeric_limits<int64_t>::min()}),
       std::string("8000000000000000")},
      {"d of a large int64", FormatText("%d", {int64_t{5000000000}}), std::string("5000000000")},
      // floats
      {"f of 2.675", FormatText("%.2f", {2.675}), std::string("2.67")},
      {"f default", FormatText("%f %F", {1.5f, -0.25}), std::string("1.500000 -0.250000")},
      {"e and g", FormatText("%e %E %g %G", {12345.678, 0.00012, 0.0001, 1e20}),
       std::string("1.234568e+04 1.200000E-04 0.0001 1E+20")},
      {"g alternate", FormatText("%#g %#.3g %#.0f %#.0e", {1.0, 100.0, 3.0, 2.0}),
       std::string("1.00000 100. 3. 2.e+00")},
      {"float flags", FormatText("[%+.1f][%08.2f][%-7.1f][% .0f]", {1.25, -3.5, 2.0, 7.0}),
       std::string("[+1.2][-0003.50][2.0    ][ 7]")},
      {"integer for a float conversion", FormatText("%.1f", {3}), std::string("3.0")},
      {"infinity is not zero padded",
       FormatText("%05f %F",
                  {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}),
       std::string("  inf -INF")},
      // missing, wrong and surplus arguments
      {"missing argument", FormatText("%d and %s", {1}), std::string("1 and %s")},
      {"no arguments", FormatText("%5.2f|%s", {}), std::string("%5.2f|%s")},
      {"text for a number", FormatText("%d|%d", {"x", 2}), std::string("%d|2")},
      {"number for text", FormatText("%s|%s", {7, "y"}), std::string("%s|y")},
      {"float for an integer conversion", FormatText("%x|%d", {1.5, 3}), std::string("%x|3")},
      {"float for c", FormatText("%c", {1.5}), std::string("%c")},
      {"surplus arguments ignored", FormatText("%d", {1, 2, 3}), std::string("1")},
      {"narrow text in a wide format", FormatText(u"%s|%s", {"narrow", u"wide"}), std::u16string(u"%s|wide")},
      {"wide text in a narrow format", FormatText("%s|%s", {u"wide", "narrow"}), std::string("%s|narrow")},
      {"wide char in a narrow format", FormatText("%c", {u'x'}), std::string("%c")},
      // unsupported and broken forms
      {"n", FormatText("%n|%d", {5}), std::string("%n|5")},
      {"p", FormatText("%p|%d", {5}), std::string("%p|5")},
      {"star", FormatText("%*d|%d", {5}), std::string("%*d|5")},
      {"unknown prefix", FormatText("%Lf %I16d %q", {1.0}), std::string("%Lf %I16d %q")},
      {"lone trailing percent", FormatText("50%", {1}), std::string("50%")},
      {"trailing spec", FormatText("x%-08.", {1}), std::string("x%-08.")},
      {"wide lone trailing percent", FormatText(u"\u00E9%", {}), std::u16string(u"\u00E9%")},
      // limits
      {"huge width", FormatText("%999999999d", {1}), std::string(999, ' ') + "1"},
      {"huge precision", FormatText("%.999999999f", {1.0}, 10), std::string("1.00000000")},
      {"huge width with a small limit", FormatText("%-999999999d|", {1}, 5), std::string("1    ")},
      {"limit cuts literal text", FormatText("abcdef", {}, 3), std::string("abc")},
      {"limit 0", FormatText("abc%d", {1}, 0), std::string("")},
      {"limit keeps a surrogate pair whole", FormatText(u"%s", {pair}, 2), std::u16string(u"a")},
      {"limit after a surrogate pair", FormatText(u"%s", {pair}, 3), pair},
      {"limit keeps a UTF-8 sequence whole", FormatText("%s", {"a\xE2\x82\xAC"}, 3), std::string("a")},
      {"limit in the format's own text", FormatText(u"\U0001F600\U0001F600", {}, 3),
       std::u16string(u"\U0001F600")},
  };
  // EXPECT_EQ goes on after a mismatch, so one run reports each failing row by its name.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Random formats and arguments: never a crash, never over the limit.
TEST(FormatText, RandomFormatsStayWithinTheLimit) {
  // A constant seed makes each run produce the same formats, so a failure can be repeated.
  uint32_t state = 12345;
  const auto next = [&state] {
    // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
    state = state * 1103515245u + 12345u;
    // The upper half is used because the low bits of such a generator repeat after short periods.
    // Results lie in 0 to 65535.
    return state >> 16;
  };
  // The percent sign stands here three times so that specs come up more often. The last three
  // bytes are pieces of UTF-8 sequences that can land in any order, which gives malformed text
  // too.
  const std::string alphabet = "%%%-+ 0#123456789.hlIz64diuxXocsfFeEgGnp*q\xC3\xA9\xF0";
  for (int round = 0; round < 2000; ++round) {
    std::string format;
    const size_t length = next() % 24;
    for (size_t i = 0; i < length; ++i) format.push_back(alphabet[next() % alphabet.size()]);
    // Each byte becomes one unit without decoding. Where char is signed, a byte such as 0xC3 turns
    // into 0xFFC3.
    std::u16string wideFormat(format.begin(), format.end());
    // Ranges from 0 to 63, so the empty result is covered as well.
    const size_t limit = next() % 64;
    // The list mixes kinds and character widths, so conversions often meet an argument they can't
    // use. 1e300 under %f has 301 digits before the point, far beyond any limit drawn here.
    const std::string narrow = FormatText(format, {-1, 2.5, "text", u"wide", u'c', INT64_MIN, 1e300}, limit);
    const std::u16string widened =
        FormatText(wideFormat, {-1, 2.5, "text", u"wide", u'c', INT64_MIN, 1e300}, limit);
    // The limit counts code units: bytes here, UTF-16 units for the wide result.
    EXPECT_LE(narrow.size(), limit) << format;
    EXPECT_LE(widened.size(), limit) << format;
  }
}

}  // namespace
