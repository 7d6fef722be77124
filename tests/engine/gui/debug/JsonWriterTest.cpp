/*
 * Checks the JSON text that the writer builds: Quote turns one UTF-16 string into a quoted,
 * escaped UTF-8 literal, and the chained calls add up keys, values and commas to a document that
 * Text returns.
 */
#include "engine/gui/debug/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx::test::json_writer_test {
namespace {

TEST(JsonWriter, QuotesEveryCharacterThatJsonMustEscape) {
  struct Case {
    std::u16string text;
    std::string json;
  };
  // The null character is built by count because a string made from a bare literal ends at its
  // first null. The last case splits its literal so that the A is not read as a further hex digit
  // of the escape before it.
  const Case cases[] = {
      {u"", R"("")"},
      {u"plain", R"("plain")"},
      {u"say \"hi\"", R"("say \"hi\"")"},
      {u"back\\slash", R"("back\\slash")"},
      {u"a\nb\rc\td", R"("a\nb\rc\td")"},
      {u"\b\f", R"("\b\f")"},
      {std::u16string(1, u'\0') + u"\x01\x1F\x7F", R"("\u0000\u0001\u001f\u007f")"},
      {u"/", R"("/")"},
      {u"\u00E9\u20AC", "\"\xC3\xA9\xE2\x82\xAC\""},
      {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
      // A lone high or low surrogate, or a high one before a non-surrogate: U+FFFD each.
      {u"a\xD800", "\"a\xEF\xBF\xBD\""},
      {u"\xDC00z", "\"\xEF\xBF\xBDz\""},
      {u"\xD83D\x41",
       "\"\xEF\xBF\xBD"
       "A\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonWriter::Quote(c.text), c.json) << c.json;
}

TEST(JsonWriter, KeepsKeysInTheOrderWrittenAndPlacesTheCommas) {
  JsonWriter out;
  out.BeginObject();
  out.Key("z").Int(-5);
  out.Key("a").BeginArray().Bool(true).Null().Utf8("x").EndArray();
  out.Key("m").BeginObject().EndObject();
  out.Key("n").BeginArray().EndArray();
  out.Key("f").Number(0.25);
  // The smallest 64-bit value is written as a subtraction because 9223372036854775808 alone does
  // not fit in a long long.
  out.Key("big").Int(-9223372036854775807LL - 1);
  out.EndObject();
  EXPECT_EQ(out.Text(), R"({"z":-5,"a":[true,null,"x"],"m":{},"n":[],"f":0.25,"big":-9223372036854775808})");
}

}  // namespace
}  // namespace qlx::test::json_writer_test
