/*
 * Checks EscapeXml against a table of exact bytes, then parses escaped text to see what a reader
 * gets back. Markup characters become entities, tabs and line breaks become numeric references,
 * control characters vanish, and bytes that are not valid XML text become U+FFFD, written here as
 * EF BF BD.
 */
#include "engine/core/xml/EscapeXml.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "tests/support/XmlText.h"

namespace qlx {
namespace {

// The row with a zero byte passes its length, since the string would otherwise end at "a". E2 82
// is the start of a valid sequence and gives one replacement; in ED A0 80 the second byte cannot
// follow the first, so each of the three bytes gets its own.
const struct {
  std::string text;
  std::string escaped;
} kEscapeCases[] = {
    {"new game", "new game"},
    {"a<b&c>d", "a&lt;b&amp;c&gt;d"},
    {"]]>", "]]&gt;"},
    {"\"quoted\" 'x'", "\"quoted\" 'x'"},
    {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
    {"a\x01z\x1F\x7F", "az"},
    {std::string("a\0b", 3), "ab"},
    {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},                  // Cyrillic
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                                  // outside the BMP
    {"\xC0\xE9", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // no lead, truncated lead
    {"\xE2\x82x", "\xEF\xBF\xBDx"},                                            // one replacement per subpart
    {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an encoded surrogate
    {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
    {"\xC1\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong
    {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // non-characters
    {"\x80", "\xEF\xBF\xBD"},
};

TEST(EscapeXml, Table) {
  for (const auto& test : kEscapeCases) {
    SCOPED_TRACE(test.escaped);
    EXPECT_EQ(EscapeXml(test.text), test.escaped);
  }
}

// What the reader takes back: the text without the dropped and replaced parts.
TEST(EscapeXml, EveryResultParsesBack) {
  // A raw carriage return would be read back as a line feed; written as a reference it survives.
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {"a<b&c>d", "a<b&c>d"},
      {"]]>", "]]>"},
      {"a\tb\nc\rd", "a\tb\nc\rd"},
      {"a\x01z", "az"},
      {"\xC0\xE9", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.read);
    const IntrusivePtr<XMLElement> root = test::RootOfText("<t>" + EscapeXml(test.text) + "</t>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetText(), test.read);
  }
}

}  // namespace
}  // namespace qlx
