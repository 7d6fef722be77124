#include "client/net/chat/SanitizeMessagePart.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx {
namespace {

TEST(SanitizeMessagePart, Table) {
  const struct {
    std::u16string text;
    std::u16string sanitized;
  } cases[] = {
      {u"Spring Cup 2026", u"Spring Cup 2026"},
      {u"", u""},
      // Links go whole; colours and icons stay.
      {u"#{:www|http://a.example}Cup", u"Cup"},
      {u"a#{:nick|abcd}b", u"ab"},
      {u"#{!0xFFFF0000}Red#{!} #{coin}", u"#{!0xFFFF0000}Red#{!} #{coin}"},
      {u"#{_x}y", u"y"},
      // A removal that joins a link removes that too.
      {u"#{#{}:www|http://a.example}", u""},
      // A lone opener goes, so no later "}" closes it.
      {u"Cup #{:www|http://a.example", u"Cup :www\u00A6http://a.example"},
      {u"Cup #{", u"Cup "},
      {u"a|b||c", u"a\u00A6b\u00A6\u00A6c"},
      {u"$hierarchy.ok", u" $hierarchy.ok"},
      {u"$", u" $"},
      {u"a$hierarchy.ok", u"a$hierarchy.ok"},
      {u" $x", u" $x"},
      {u"#[!0xFF000000]Line", u"Line"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(SanitizeMessagePart(row.text), row.sanitized) << testing::PrintToString(row.text);
}

}  // namespace
}  // namespace qlx
