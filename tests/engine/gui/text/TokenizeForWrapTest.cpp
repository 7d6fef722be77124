/*
 * Checks the pieces TokenizeForWrap cuts a text into, by tables of inputs and expected tokens. The
 * first table runs with limit 0, where no word is shortened; the second sets a word limit and
 * looks at where the cut falls.
 */
#include "engine/gui/text/TokenizeForWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx {
namespace {

using Tokens = std::vector<std::u16string>;

std::string Trace(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

TEST(TokenizeForWrap, Table) {
  struct Case {
    std::u16string text;
    Tokens tokens;
  };
  // "\r\n", "\n\r" and a lone "\r" each come out as one "\n", while "\n\n" stays two tokens. A
  // code between "#{" and "}" stays whole unless a line break falls inside it.
  const Case cases[] = {
      {u"", {}},
      {u"Hello world", {u"Hello", u" ", u"world"}},
      {u"well-known fact.", {u"well-known", u" ", u"fact."}},
      {u"word...", {u"word.", u".."}},
      {u"wait!? no", {u"wait!", u"? ", u"no"}},
      {u"pi is 3.14, ok", {u"pi", u" ", u"is", u" ", u"3.14,", u" ", u"ok"}},
      {u"say \"hi\" now", {u"say", u" ", u"\"hi\"", u" ", u"now"}},
      {u"(see) it", {u"(see)", u" ", u"it"}},
      {u"don't 'tis", {u"don't", u" '", u"tis"}},
      {u"'tis", {u"'tis"}},
      {u"a(b", {u"a", u"(b"}},
      {u"  \t ", {u"  \t "}},
      {u"tab\there", {u"tab", u"\t", u"here"}},
      {u"a\n\nb", {u"a", u"\n", u"\n", u"b"}},
      {u"a\r\nb\n\rc\rd\n", {u"a", u"\n", u"b", u"\n", u"c", u"\n", u"d", u"\n"}},
      {u"x #{coin}, y", {u"x", u" ", u"#{coin},", u" ", u"y"}},
      {u"#[*0]text", {u"#[*0]", u"text"}},
      {u"a#{:nick|Bob}b", {u"a", u"#{:nick|Bob}", u"b"}},
      {u"#{coin", {u"#{coin"}},
      {u"#{co\nin}", {u"#{co", u"\n", u"in", u"}"}},
      {u"#{}", {u"#{}"}},
      {u"x#{}", {u"x", u"#{}"}},
      {u"Привет, мир", {u"Привет,", u" ", u"мир"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(Trace(test.text));
    EXPECT_EQ(TokenizeForWrap(test.text, 0), test.tokens);
  }
}

TEST(TokenizeForWrap, WordLimit) {
  struct Case {
    std::u16string text;
    int32_t limit;
    Tokens tokens;
  };
  // The limit counts UTF-16 units: with 5, "abcde" stays and "abcdef" becomes "abcde...". Codes
  // are not shortened. A surrogate pair is never halved: three emoji are six units, and limit 3
  // keeps one emoji, as does limit 1. A run of marks is cut without dots.
  const Case cases[] = {
      {u"abcdefgh", 5, {u"abcde..."}},
      {u"abcde", 5, {u"abcde"}},
      {u"abcdef gh", 5, {u"abcde...", u" ", u"gh"}},
      {u",,,,,,,,", 5, {u",,,,,"}},
      {u"#{:nick|Abcdefghijklmn}", 5, {u"#{:nick|Abcdefghijklmn}"}},
      {u"#[!0xFF000000]ab", 5, {u"#[!0xFF000000]", u"ab"}},
      {u"abcdef\U0001F600x", 5, {u"abcde...", u"\U0001F600", u"x"}},
      {u"\U0001F600\U0001F600\U0001F600", 3, {u"\U0001F600"}},
      {u"\U0001F600\U0001F600\U0001F600", 1, {u"\U0001F600"}},
      {u"\xD800\xD800\xD800\xD800", 3, {u"\xD800\xD800"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(Trace(test.text));
    EXPECT_EQ(TokenizeForWrap(test.text, test.limit), test.tokens);
  }
}

}  // namespace
}  // namespace qlx
