/*
 * Checks the filter of a market search: its starting values, how it is read from a byte stream and
 * which passwords are accepted. A read stores the record as a whole or not at all. The two flags
 * are not taken from the stream, so they keep what the caller set before.
 */
#include "game/model/MarketFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/MarketFixtures.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

TEST(MarketFilter, StartsOpen) {
  MarketFilter filter;
  EXPECT_EQ(filter.kind, 65535);
  EXPECT_EQ(filter.levelMin, 0);
  EXPECT_EQ(filter.levelMax, 100);
  EXPECT_EQ(filter.rankMin, 1);
  EXPECT_EQ(filter.rankMax, 15);
  EXPECT_FALSE(filter.useModification);
  EXPECT_EQ(filter.modification, 17);
  EXPECT_FALSE(filter.byPassword);
  EXPECT_EQ(filter.password, u"");
  EXPECT_EQ(filter.page, 0);
}

TEST(MarketFilter, ReadKeepsTheFlags) {
  auto file = StreamOf(WithSentinel(kMarketFilter));
  MarketFilter filter;
  filter.useModification = true;
  filter.byPassword = true;
  ASSERT_TRUE(filter.Read(file));
  // A sentinel follows the record, so position 19 shows that reading stops at its end.
  EXPECT_EQ(file->GetPosition(), 19);
  EXPECT_EQ(filter.kind, 0x0FFF);
  EXPECT_EQ(filter.levelMin, 5);
  EXPECT_EQ(filter.levelMax, 40);
  EXPECT_EQ(filter.rankMin, 2);
  EXPECT_EQ(filter.rankMax, 9);
  EXPECT_EQ(filter.modification, 17);
  EXPECT_EQ(filter.password, u"Kx");
  EXPECT_EQ(filter.page, 3);
  EXPECT_TRUE(filter.useModification);
  EXPECT_TRUE(filter.byPassword);

  MarketFilter copy(filter);
  EXPECT_EQ(copy.password, u"Kx");
  EXPECT_TRUE(copy.byPassword);
  EXPECT_EQ(copy.page, 3);

  // A prefix that is too short must fail and leave the filter at its starting values, whichever
  // field it breaks off in.
  for (size_t length = 0; length < kMarketFilter.size(); ++length) {
    MarketFilter kept;
    EXPECT_FALSE(kept.Read(StreamOf(PrefixOf(kMarketFilter, length)))) << length;
    EXPECT_EQ(kept.kind, 65535) << length;
    EXPECT_EQ(kept.password, u"") << length;
  }
}

// Whitespace, control characters and U+200B are refused without a log line, while the neighbouring
// U+200C and the empty password pass.
TEST(MarketFilter, PasswordsFitForACommand) {
  const struct {
    // The lone NUL row needs the count constructor: built from a literal, the string would end at
    // the NUL and be empty, which is valid.
    std::u16string text;
    bool valid;
  } cases[] = {
      {u"Kx7-9!", true},    {u"", true},        {u"\u00E9t\u00E9\u4E2D", true},
      {u"a b", false},      {u"a\nb", false},   {u"a\u2028b", false},
      {u"x\u00A0y", false}, {u"\u200B", false}, {u"tab\t", false},
      {u"\u007F", false},   {u"\u0085", false}, {u"\u009F", false},
      {u"\u1680", false},   {u"\u2000", false}, {u"\u200A", false},
      {u"\u2029", false},   {u"\u202F", false}, {u"\u205F", false},
      {u"\u3000", false},   {u"\uFEFF", false}, {std::u16string(1, u'\0'), false},
      {u"\u200C", true},
  };
  auto log = AttachRecordingLog();
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidMarketPassword(c.text), c.valid) << c.text.size();
  }
  EXPECT_TRUE(log->lines.empty());
}

}  // namespace
}  // namespace qlx::test
