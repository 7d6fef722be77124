/*
 * Checks the texts shown for an award: title, hint, icon tag, the description joined from them,
 * and the progress bar. The formatters take thresholds from the shared award manager and templates
 * from the localizer in force, so both must be set up before the calls; progress reads the
 * player's counters as well. Awards run from 0 to 17 and levels from 1 to 4, and numbers outside
 * give an empty string.
 */
#include "client/gui/AwardText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/AwardManager.h"
#include "game/model/Player.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::award_text_test {
namespace {

// Awards 0, 2, 3, 4, 7, 14, 15 and 17 with the level thresholds 10, 20, 40, 80 (award 15: 7200 at level 2).
class AwardTextTest : public testing::Test {
 protected:
  // The manager is shared, so every test writes its thresholds anew; this also undoes the change
  // that the progress test makes to award 4.
  void SetUp() override {
    for (int32_t award : {0, 2, 3, 4, 7, 14, 15, 17}) {
      AwardSetting& setting = AwardManager::Instance().settings[static_cast<size_t>(award)];
      setting.factor = 1.0f;
      setting.levels[1].counter = 10;
      setting.levels[2].counter = 20;
      setting.levels[3].counter = 40;
      setting.levels[4].counter = 80;
    }
    // Has to follow the loop, which sets the same counter to 20. The hint shows it as 7200 / 60 =
    // 120.
    AwardManager::Instance().settings[15].levels[2].counter = 7200;
  }

  static std::map<std::u16string, std::u16string> Texts() {
    return {
        {u"awardtitle3", u"Medic"},
        {u"awardtitle4", u"Engineer"},
        {u"awardtitle6", u"100%d"},
        {u"awardlevel1", u"%n%s"},
        {u"awardlevel2", u"%s, level 2"},
        {u"awardlevel3", u"%s%s%s"},
        {u"awardhint3", u"Healed %d allies."},
        {u"awardhint4", u"%s hits"},
        {u"awardhint5", std::u16string(2000, u'x')},
        {u"awardhint15", u"Spent %d hours in battle."},
        {u"awardhint2_3", u"Finished %d-th"},
        {u"awardhint17_1", u"All %s"},
        {u"award_minlevelhint", u" From level %d to %d."},
    };
  }

  // A player holding the level of the award with the counter; statistic 12 as given.
  static IntrusivePtr<Player> Holder(int32_t award, uint8_t held, uint16_t counter,
                                     int32_t statistic12 = 1000) {
    auto player = MakeIntrusive<Player>();
    player->awards.flags[static_cast<size_t>(award)] = held;
    player->awards.counters[static_cast<size_t>(award)] = counter;
    // The default of 1000 lies above the counters used here, so it caps award 14 only where a case
    // lowers it.
    player->statistics[12] = statistic12;
    return player;
  }
};

using AwardText = AwardTextTest;

TEST_F(AwardText, TitlesHintsAndIconTags) {
  ScopedTokenLocalizer texts(Texts());
  struct Case {
    const char* what;
    std::u16string got;
    std::u16string expected;
  };
  // The calls run while this array is filled, so the localizer has to be installed first. A hint
  // inserts the threshold of its level, 10 for level 1. An icon tag joins the award in two digits,
  // the level and an s for the small form: award 5 at level 3 gives award053s.
  const Case cases[] = {
      {"title", FormatAwardTitle(3, 2), u"Medic, level 2"},
      {"title at level 0", FormatAwardTitle(3, 0), u""},
      {"title at level 5", FormatAwardTitle(3, 5), u""},
      {"title of award -1", FormatAwardTitle(-1, 2), u""},
      {"title of award 18", FormatAwardTitle(18, 2), u""},
      {"hint with the threshold", FormatAwardHint(3, 1), u"Healed 10 allies."},
      {"award 15 in sixty-fold units", FormatAwardHint(15, 2), u"Spent 120 hours in battle."},
      {"award 2 has a text per level, unformatted", FormatAwardHint(2, 3), u"Finished %d-th"},
      {"award 17 too", FormatAwardHint(17, 1), u"All %s"},
      {"hint at level 0", FormatAwardHint(3, 0), u""},
      {"hint at level 5", FormatAwardHint(3, 5), u""},
      {"hint of award 18", FormatAwardHint(18, 1), u""},
      {"small icon", FormatAwardIconTag(5, 3, true), u"#{award053s}"},
      {"icon", FormatAwardIconTag(3, 2, false), u"#{award032}"},
      {"icon of award 17", FormatAwardIconTag(17, 4, false), u"#{award174}"},
      {"icon at level 0", FormatAwardIconTag(3, 0, false), u""},
      {"icon of award -1", FormatAwardIconTag(-1, 1, false), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// The level hint's template brings its own leading space, so it follows the hint directly.
TEST_F(AwardText, DescriptionsComposeTitleHintIconAndLevelHint) {
  ScopedTokenLocalizer texts(Texts());
  struct Case {
    bool withIcon;
    bool withLevelHint;
    std::u16string expected;
  };
  const Case cases[] = {
      {false, false, u"#[*0]#[@1]Medic, level 2\n#[*0]Healed 20 allies."},
      {true, false, u"#{award032}#[*0]\n#[*0]#[@1]Medic, level 2\n#[*0]Healed 20 allies."},
      {false, true, u"#[*0]#[@1]Medic, level 2\n#[*0]Healed 20 allies. From level 8 to 8."},
      {true, true, u"#{award032}#[*0]\n#[*0]#[@1]Medic, level 2\n#[*0]Healed 20 allies. From level 8 to 8."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAwardDescription(3, 2, c.withIcon, c.withLevelHint), c.expected)
        << c.withIcon << " " << c.withLevelHint;
  }
  // An invalid level or award empties the whole text, including the icon and the level hint asked
  // for.
  EXPECT_EQ(FormatAwardDescription(3, 0, true, true), u"");
  EXPECT_EQ(FormatAwardDescription(18, 2, true, true), u"");
}

// The bar is 200 wide. It starts at the threshold of the lower of held and reached level and ends
// at the one after the held level: 15 between 10 and 20 gives 5 / 10 * 200 = 100. With level 3
// held and a counter of 25, it runs from 20 to 80, and 5 / 60 * 200 shows as 17.
TEST_F(AwardText, ProgressRunsFromTheShownLevelTowardsTheNext) {
  struct Case {
    const char* what;
    int32_t award;
    uint8_t held;
    uint16_t counter;
    int32_t statistic12;
    std::u16string expected;
  };
  // Awards 0 and 7 start from 0, so 15 of 20 gives 150. Award 14 uses the smaller of counter and
  // statistic 12: 12 gives 2 / 10 * 200 = 40, while 3 lies under the base of 10 and stops at 0.
  // Held level 4 has no next threshold and so no bar, whatever the counter.
  const Case cases[] = {
      {"half way from 10 to 20", 4, 1, 15, 1000, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|100}"},
      {"above the next threshold", 4, 1, 100, 1000, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|200}"},
      {"shown level is the lower of held and reached", 4, 3, 25, 1000,
       u"\n#[*0]#{pbar}#{<-200}#{pbar_line|17}"},
      {"award 0 counts from 0", 0, 1, 15, 1000, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|150}"},
      {"award 7 counts from 0", 7, 1, 15, 1000, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|150}"},
      {"award 14 capped at statistic 12", 14, 1, 15, 12, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|40}"},
      {"award 14 capped below the base", 14, 1, 50, 3, u"\n#[*0]#{pbar}#{<-200}#{pbar_line|0}"},
      {"held level 4", 4, 4, 100, 1000, u""},
      {"held level 4 with a lower reached level", 4, 4, 25, 1000, u""},
      {"award 2", 2, 1, 15, 1000, u""},
      {"award 17", 17, 1, 15, 1000, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAwardProgress(Holder(c.award, c.held, c.counter, c.statistic12), c.award), c.expected)
        << c.what;
  }
  EXPECT_EQ(FormatAwardProgress(Holder(4, 1, 15), -1), u"");
  EXPECT_EQ(FormatAwardProgress(Holder(4, 1, 15), 18), u"");
  EXPECT_EQ(FormatAwardProgress(IntrusivePtr<Player>(), 4), u"");
  // No span between the levels.
  AwardManager::Instance().settings[4].levels[2].counter = 10;
  // Levels 1 and 2 now both stand at 10; a span of zero cannot be divided by, so there is no bar.
  EXPECT_EQ(FormatAwardProgress(Holder(4, 1, 15), 4), u"");
}

// Only a placeholder that fits its argument is replaced, and inserted text is not scanned again.
// So 100%d survives inside a title, spare %s stay as they are, and a number does not fill a %s.
TEST_F(AwardText, HostileTemplatesShowAsLiteralTextOfAtMostAThousandCharacters) {
  ScopedTokenLocalizer texts(Texts());
  struct Case {
    const char* what;
    std::u16string got;
    std::u16string expected;
  };
  const Case cases[] = {
      {"%n", FormatAwardTitle(3, 1), u"%nMedic"},
      {"more placeholders than arguments", FormatAwardTitle(3, 3), u"Medic%s%s"},
      {"a format in the title", FormatAwardTitle(6, 2), u"100%d, level 2"},
      {"text where a number goes", FormatAwardHint(4, 1), u"%s hits"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(FormatAwardHint(5, 1), std::u16string(1000, u'x'));
}

}  // namespace
}  // namespace qlx::test::award_text_test
