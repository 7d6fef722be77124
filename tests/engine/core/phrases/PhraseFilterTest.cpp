#include "engine/core/phrases/PhraseFilter.h"

#include <gtest/gtest.h>

#include "engine/core/phrases/PhraseList.h"
#include "tests/support/RecordingLogTarget.h"

namespace {

// Neutral placeholder patterns of all four kinds.
class PhraseFilter : public testing::Test {
 protected:
  void SetUp() override {
    qlx::PhraseList::Instance().SetPatternsForTest(
        {u"gadget", u"blorp*", u"*zint", u"*quux*", u"\u043a\u043e\u0442", u"xa", u"moo"});
    log_ = qlx::test::AttachRecordingLog();
  }
  std::shared_ptr<qlx::test::RecordingLogTarget> log_;
};

TEST_F(PhraseFilter, Table) {
  const struct {
    std::u16string text;
    bool found;
  } cases[] = {
      {u"g", false},  // one character is never checked
      {u"x", false},
      {u"a gadget here", true},  // whole word
      {u"gadgets", false},       // no star: equality only
      {u"GADGET", true},         // Latin capitals fold to small letters
      {u"g0dget", false},
      {u"gadg\u0435t", true},  // Cyrillic e looks like Latin e
      {u"blorpish", true},     // trailing star: stem at the start
      {u"ablorp", false},      // a stem that starts later
      {u"bigzint", true},      // leading star: stem at the end
      {u"zintx", false},
      {u"aquuxb", true},               // both stars: anywhere
      {u"blo rp", false},              // split by a blank
      {u"blo.rpish", false},           // split by a full stop
      {u"m00", true},                  // digit 0 folds to o
      {u"\u041c\u041e\u041e", true},   // Cyrillic capitals M, O, O fold to table letters
      {u"\u041a\u041e\u0422", false},  // capital K O T fold to Latin k o t, not to the Cyrillic pattern
      {u"\u0445\u0430", true},         // Cyrillic x and a fold to Latin xa
      {u"\u00e9gadget", false},        // Latin-1 letters belong to the word
      {u"\u00d7gadget", true},         // the multiplication sign separates words
      {std::u16string(u"\xd800gadget"), true},  // a lone surrogate separates words
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&test - cases));
    EXPECT_EQ(qlx::ContainsProfanity(test.text), test.found);
  }
}

TEST_F(PhraseFilter, LeadingStarJudgesFirstOccurrenceOnly) {
  // "zintzint" holds the stem at the end, but its first occurrence is at 0, before length - 4.
  EXPECT_FALSE(qlx::MatchesPhraseList(u"zintzint"));
  EXPECT_TRUE(qlx::MatchesPhraseList(u"zint"));
}

TEST_F(PhraseFilter, MatchLogsPatternAndFoldedWordOnce) {
  EXPECT_TRUE(qlx::ContainsProfanity(u"so BLORPY"));
  ASSERT_EQ(log_->lines.size(), 1u);
  EXPECT_EQ(log_->lines[0].text, "found: blorp phrase: blorpy");
  EXPECT_FALSE(qlx::ContainsProfanity(u"a clean line"));
  EXPECT_EQ(log_->lines.size(), 1u);
}

TEST_F(PhraseFilter, ListIsFoldedOnceOnFirstCheck) {
  qlx::PhraseList::Instance().SetPatternsForTest({u"\u0445\u0430*"});
  EXPECT_FALSE(qlx::PhraseList::Instance().IsFolded());
  EXPECT_TRUE(qlx::MatchesPhraseList(u"xay"));
  EXPECT_TRUE(qlx::PhraseList::Instance().IsFolded());
  EXPECT_EQ(qlx::PhraseList::Instance().Patterns()[0], u"xa*");
  EXPECT_TRUE(qlx::MatchesPhraseList(u"\u0445\u0430y"));
}

TEST_F(PhraseFilter, HostileTextsAnswerSafely) {
  std::u16string long_text(100000, u'a');
  for (size_t i = 0; i < long_text.size(); i += 7) long_text[i] = char16_t(0xD800 + i % 0x800);
  EXPECT_FALSE(qlx::ContainsProfanity(long_text));
  EXPECT_FALSE(qlx::MatchesPhraseList(u""));
}

}  // namespace
