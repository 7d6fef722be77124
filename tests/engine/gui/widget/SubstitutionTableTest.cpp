/*
 * Checks that a substitution lookup matches a key against the end of the typed text and cuts the
 * buffer down to that key, while a miss returns an empty string and leaves the buffer as it was.
 */
#include "engine/gui/widget/SubstitutionTable.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx::test::substitution_table_test {
namespace {

TEST(SubstitutionTable, FirstKeyInOrderThatEndsTheBufferWins) {
  SubstitutionTable table;
  // Added before "eh" and longer, yet it loses for "a teh", so neither insertion order nor length
  // decides.
  table.AddForTest(u"teh", u"the");
  table.AddForTest(u"eh", u"yes");
  table.AddForTest(u"b", u"bee");
  struct Case {
    const char16_t* typed;
    const char16_t* replacement;
    const char16_t* buffer;
  };
  const Case cases[] = {
      {u"a teh", u"yes", u"eh"},                     // "eh" sorts before "teh"
      {u"ab", u"bee", u"b"},     {u"b", u"", u"b"},  // one character: never looked up
      {u"", u"", u""},           {u"xyz", u"", u"xyz"},
  };
  for (const Case& c : cases) {
    std::u16string buffer = c.typed;
    EXPECT_EQ(table.Find(buffer), c.replacement);
    EXPECT_EQ(buffer, c.buffer);
  }
}

TEST(SubstitutionTable, StartsEmpty) {
  std::u16string buffer = u"teh";
  EXPECT_EQ(SubstitutionTable::Instance().Find(buffer), u"");
  EXPECT_EQ(buffer, u"teh");
}

}  // namespace
}  // namespace qlx::test::substitution_table_test
