#include "client/net/chat/ExpandMessageText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ModelHooks.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

// Model hooks that know one clan: 45, "Wolves".
class OneClanHooks : public NullModelHooks {
 public:
  OneClanHooks() : tags_(MakeIntrusive<ClanTagBlock>()) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = 45;
    tag->name = "Wolves";
    tags_->Add(tag);
  }
  IntrusivePtr<ClanTagBlock> ClanTags() override { return tags_; }

 private:
  IntrusivePtr<ClanTagBlock> tags_;
};

// The sample language and locations, and the clan hooks while it lives.
class SampleMessageWorld {
 public:
  SampleMessageWorld() {
    test::UseSampleLanguage();
    ModelHooksRegistry::Set(std::make_shared<OneClanHooks>());
  }
  ~SampleMessageWorld() { ModelHooksRegistry::ResetForTest(); }
};

struct ExpandCase {
  std::u16string text;
  std::u16string expanded;
};

void ExpectExpansions(std::initializer_list<ExpandCase> cases) {
  for (const ExpandCase& row : cases) {
    EXPECT_EQ(ExpandMessageText(row.text), row.expanded) << testing::PrintToString(row.text);
  }
}

TEST(ExpandMessageText, TemplatesAndArguments) {
  SampleMessageWorld world;
  ExpectExpansions({
      {u"$hierarchy.msg.antiflood", u"Too many messages: wait a moment before sending again."},
      {u"$hierarchy.test.one", u"A %s"},
      {u"$hierarchy.test.one|x", u"A x"},
      {u"$hierarchy.test.one|x|y", u"A x|y"},
      {u"$hierarchy.test.two|x|y", u"x and y"},
      {u"$hierarchy.test.two|x", u"x and %s"},
      {u"$hierarchy.test.two|$hierarchy.ok|$hierarchy.cancel", u"OK and Cancel"},
      // An inserted "%s" is not filled again.
      {u"$hierarchy.test.two|a%s|b", u"a%s and b"},
      {u"%s%s|%s%s|x", u"%s%sx"},
      {u"plain text", u"plain text"},
      {u"no template|x", u"no template|x"},
      {u"%s||x", u"|x"},
      {u"abcd|", u"abcd|"},
      // Too short to be localised as a part.
      {u"%s|$ok", u"$ok"},
      // The language gives an unknown key no text.
      {u"$hierarchy.unknown.key|x", u"|x"},
  });
}

TEST(ExpandMessageText, MarkupIsNotSplit) {
  SampleMessageWorld world;
  ExpectExpansions({
      {u"#{!0xFFFF0000}a|b", u"#{!0xFFFF0000}a|b"},
      {u"#{!0xFFFF0000}%s|b", u"#{!0xFFFF0000}b"},
      {u"$hierarchy.test.one|#{:nick|abcd}", u"A #{:nick|abcd}"},
      {u"$hierarchy.test.two|#{:nick|abcd}|#{:www|http://a|b}", u"#{:nick|abcd} and #{:www|http://a|b}"},
      // An unclosed opener runs to the end of the text.
      {u"$hierarchy.test.one|#{:nick|abcd", u"A #{:nick|abcd"},
      {u"%sxyz|#{|a", u"#{|axyz"},
      // Too near the end to open markup.
      {u"%sxyz|#{", u"#{xyz"},
      {u"%s|a}|b", u"a}|b"},
  });
}

TEST(ExpandMessageText, AreasAndClans) {
  SampleMessageWorld world;
  ExpectExpansions({
      {u"%s|A~1", u"Training Grounds"},
      {u"$hierarchy.test.one|A~2", u"A Old Harbour"},
      {u"%s|A~4", u"A~4"},  // an area the locations file lacks
      {u"%s|A~x", u"A~x"},
      {u"%s|A~", u"A~"},
      {u"%s|C~45", u"#{clan45} Wolves"},
      {u"%s|C~46", u"C~46"},
      {u"%s|C~", u"C~"},
      {u"%s|B~1", u"B~1"},
  });
}

TEST(ExpandMessageText, ShortTextsUnchanged) {
  SampleMessageWorld world;
  ExpectExpansions({
      {u"", u""},
      {u"A~1", u"A~1"},
      {u"$ab", u"$ab"},
      {u"a|b", u"a|b"},
      {u"%s|", u"%s|"},
      {u"#{|", u"#{|"},
  });
}

TEST(ExpandMessageText, HostileTexts) {
  SampleMessageWorld world;
  const std::u16string nul(u"%s|a\0b|c", 8);
  EXPECT_EQ(ExpandMessageText(nul), std::u16string(u"a\0b|c", 5));
  const std::u16string surrogates = u"%s|\xD800x|\xDC00";
  EXPECT_EQ(ExpandMessageText(surrogates), u"\xD800x|\xDC00");

  // 64 KiB of arguments without a slot come back as they were.
  std::u16string bars;
  for (int32_t i = 0; i < 16384; ++i) bars += u"abc|";
  EXPECT_EQ(ExpandMessageText(bars), bars);

  // A flood of slots: each argument fills one slot, the rest stay.
  std::u16string flood = u"$hierarchy.test.two";
  for (int32_t i = 0; i < 20000; ++i) flood += u"|%s";
  std::u16string expected = u"%s and %s";
  for (int32_t i = 2; i < 20000; ++i) expected += u"|%s";
  EXPECT_EQ(ExpandMessageText(flood), expected);

  std::u16string openers;
  for (int32_t i = 0; i < 20000; ++i) openers += u"#{|}";
  EXPECT_EQ(ExpandMessageText(openers), openers);
  EXPECT_EQ(ExpandMessageText(u"%s|" + std::u16string(30000, u'{') + u"#{"),
            std::u16string(30000, u'{') + u"#{");
}

}  // namespace
}  // namespace qlx
