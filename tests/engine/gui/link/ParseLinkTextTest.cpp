/*
 * Checks how a link text is split into a type and its arguments, first by a table of exact results
 * and then by trying all short texts made of the three special characters. The type runs from the
 * first colon to the next bar, and further bars separate the arguments.
 */
#include "engine/gui/link/ParseLinkText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx {
namespace {

using Arguments = std::vector<std::u16string>;

// One closing brace at the end is dropped, so "Bob}}" keeps one. A final bar opens no argument:
// ":www|" has none, while ":www||}" has one empty argument. A bar before the first colon, or
// nothing after the colon, makes the text no link.
TEST(ParseLinkText, Table) {
  struct Case {
    std::u16string text;
    bool link;
    std::u16string type;
    Arguments arguments;
  };
  const Case cases[] = {
      {u":nick|Bob}", true, u"nick", {u"Bob"}},
      {u":nick|Bob", true, u"nick", {u"Bob"}},
      {u":nick|Bob|", true, u"nick", {u"Bob"}},
      {u":nick|Bob|}", true, u"nick", {u"Bob"}},
      {u":nick|Bob}}", true, u"nick", {u"Bob}"}},
      {u":ip|10.0.0.1|8080}", true, u"ip", {u"10.0.0.1", u"8080"}},
      {u":www", true, u"www", {}},
      {u":www}", true, u"www", {}},
      {u":www|", true, u"www", {}},
      {u":www||}", true, u"www", {u""}},
      {u":nick||x}", true, u"nick", {u"", u"x"}},
      {u":nick|a||}", true, u"nick", {u"a", u""}},
      {u"say:nick|Bob}", true, u"nick", {u"Bob"}},
      {u"a:b:c|d}", true, u"b:c", {u"d"}},
      {u":|x", true, u"", {u"x"}},
      {u":}", true, u"", {}},
      {u"::", true, u":", {}},
      {u"|:nick|Bob}", false, u"", {}},
      {u"nick|Bob}", false, u"", {}},
      {u"nick}", false, u"", {}},
      {u"|:", false, u"", {}},
      {u"}}", false, u"", {}},
      {u"||", false, u"", {}},
      {u"|}", false, u"", {}},
      {u":", false, u"", {}},
      {u"}", false, u"", {}},
      {u"", false, u"", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text.begin(), test.text.end()));
    // Filled with old values to show that the outputs are replaced on success and emptied on
    // failure.
    std::u16string type = u"old";
    Arguments arguments = {u"old"};
    EXPECT_EQ(ParseLinkText(test.text, type, arguments), test.link);
    EXPECT_EQ(type, test.type);
    EXPECT_EQ(arguments, test.arguments);
  }
}

TEST(ParseLinkText, HostileTextsOfBarsColonsAndBraces) {
  const char16_t pieces[] = {u'|', u':', u'}'};
  // Every text of up to 6 units over the three characters parses without fault; a link's arguments
  // never hold a bar.
  for (int32_t length = 0; length <= 6; ++length) {
    int32_t combinations = 1;
    // Ends at 3 to the power of length, so length 6 gives 729 texts.
    for (int32_t i = 0; i < length; ++i) combinations *= 3;
    for (int32_t n = 0; n < combinations; ++n) {
      std::u16string text;
      // Reads n as a number in base 3, lowest digit first: with length 2, n = 5 gives digits 2 and
      // 1, the text "}:".
      for (int32_t i = 0, rest = n; i < length; ++i, rest /= 3) text.push_back(pieces[rest % 3]);
      std::u16string type;
      Arguments arguments;
      if (!ParseLinkText(text, type, arguments)) continue;
      EXPECT_EQ(type.find(u'|'), std::u16string::npos);
      for (const auto& argument : arguments) EXPECT_EQ(argument.find(u'|'), std::u16string::npos);
    }
  }
}

}  // namespace
}  // namespace qlx
