/*
 * Feeds small XML texts to the surround sound set and its item reader, then drives the set with a
 * stepped clock and scripted random draws. Read builds a set from text and Warnings collects what
 * the log caught. The timing tests step the clock, call Update, and compare the sounds played, the
 * draws used and the next due time. The last test fetches sets through the shared store, keyed by
 * map setting.
 */
#include "client/battle/SoundSurround.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/SoundSurroundItem.h"
#include "client/battle/SoundSurroundStore.h"
#include "engine/core/log/LogLevel.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapSetting.h"
#include "tests/client/battle/DecorationFixture.h"
#include "tests/support/XmlText.h"

namespace qlx::test::sound_surround_test {
namespace {

// TEST_F takes its suite name from the fixture's name, so the aliases below give one fixture three
// suite names. They also hide the classes of the same name, which is why the tests write qlx:: in
// front of them.
class SoundSurroundFixture : public DecorationFixture {
 protected:
  // The local pointer to the root element ends with this call, so the tests look at the set after
  // that reference is gone.
  static IntrusivePtr<qlx::SoundSurround> Read(std::string_view xml) {
    const IntrusivePtr<XMLElement> root = RootOfText(xml);
    return MakeIntrusive<qlx::SoundSurround>(root.get());
  }
  // Keeps log order and drops lines of other levels, so comparing the whole list also catches a
  // warning too many.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> lines;
    for (const auto& line : log->lines) {
      if (line.level == LogLevel::Warning.Value()) lines.push_back(line.text);
    }
    return lines;
  }
};

using SoundSurround = SoundSurroundFixture;
using SoundSurroundItem = SoundSurroundFixture;
using SoundSurroundStore = SoundSurroundFixture;

TEST_F(SoundSurround, ReadsItemsWithTheirWarnings) {
  struct Expected {
    std::string sound;
    int32_t period;
  };
  struct Case {
    const char* name;
    const char* xml;
    std::vector<Expected> items;
    std::vector<std::string> warnings;
  };
  // A missing period becomes 5000, text that is no number becomes 0, and 99999999999 is clamped to
  // 2147483647. An item without a sound is dropped without a warning, while a childless item is
  // dropped with one. Unknown tags warn at both levels, but the known values beside them are still
  // read.
  const Case cases[] = {
      {"two items",
       "<soundsurround><item><sound>a.ogg</sound><period>3000</period></item>"
       "<item><sound>b.ogg</sound></item></soundsurround>",
       {{"a.ogg", 3000}, {"b.ogg", 5000}},
       {}},
      {"empty", "<soundsurround/>", {}, {"Invalid or empty SoundSurround found"}},
      {"item without sound", "<soundsurround><item><period>10</period></item></soundsurround>", {}, {}},
      {"empty item", "<soundsurround><item/></soundsurround>", {}, {"Invalid or empty SoundSurround found"}},
      {"period not a number",
       "<soundsurround><item><sound>a</sound><period>abc</period></item></soundsurround>",
       {{"a", 0}},
       {}},
      {"period too large",
       "<soundsurround><item><sound>a</sound><period>99999999999</period></item></soundsurround>",
       {{"a", 2147483647}},
       {}},
      {"unknown children",
       "<soundsurround><noise/><item><sound>a</sound><volume>3</volume><period>7</period></item>"
       "</soundsurround>",
       {{"a", 7}},
       {"Invalid SoundSurround Tag: noise", "Invalid Script Tag: volume"}},
  };
  for (const Case& c : cases) {
    // Each case must see its own warnings only.
    log->lines.clear();
    const IntrusivePtr<qlx::SoundSurround> set = Read(c.xml);
    // Stops here on a size mismatch, because the loop below indexes both lists.
    ASSERT_EQ(set->GetItems().size(), c.items.size()) << c.name;
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(set->GetItems()[i].sound, c.items[i].sound) << c.name;
      EXPECT_EQ(set->GetItems()[i].period, c.items[i].period) << c.name;
      EXPECT_EQ(set->GetItems()[i].nextTime, 0) << c.name;
    }
    EXPECT_EQ(Warnings(), c.warnings) << c.name;
  }
}

// A null element gives the same single warning as an empty tag.
TEST_F(SoundSurround, NullElementIsAnEmptySet) {
  const qlx::SoundSurround set(nullptr);
  EXPECT_TRUE(set.GetItems().empty());
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Invalid or empty SoundSurround found"});
}

// The defaults are an empty sound and a period of 5000. The warning has the set's wording even
// though an item was read.
TEST_F(SoundSurroundItem, NullItemIsEmpty) {
  const qlx::SoundSurroundItem item = qlx::SoundSurroundItem::Read(nullptr);
  EXPECT_EQ(item.sound, "");
  EXPECT_EQ(item.period, 5000);
  EXPECT_EQ(item.nextTime, 0);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Invalid or empty SoundSurround found"});
}

// An item is due only once the clock is past nextTime. Ten steps of 1000 land exactly on start +
// 10000, so nothing plays and no draw is used; the eleventh step plays the sound and uses two
// draws.
TEST_F(SoundSurround, QuietForTenSecondsAfterReset) {
  const IntrusivePtr<qlx::SoundSurround> set =
      Read("<soundsurround><item><sound>a.ogg</sound><period>0</period></item></soundsurround>");
  const int64_t start = GameNow();
  set->Reset();
  EXPECT_EQ(set->GetItems()[0].nextTime, start + 10000);
  fallback = 1;  // odd: would play
  for (int i = 0; i < 10; ++i) {
    Step(1000);
    set->Update();
  }
  // now = start + 10000 = nextTime: not yet due.
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_EQ(drawn, 0);
  Step(1000);
  set->Update();
  EXPECT_EQ(sounds.played, std::vector<std::string>{"a.ogg"});
  EXPECT_EQ(drawn, 2);
}

TEST_F(SoundSurround, OddDrawsPlayAndTheSecondDrawSetsTheDelay) {
  struct Case {
    uint32_t play;
    uint32_t factor;
    bool played;
    int64_t delay;  // for a period of 5000
  };
  // The delay is the period times 0.8 + 0.4 × (factor % 1000) / 1000. Factor 500 gives 5000 × 1.0
  // = 5000, 999 gives 5000 × 1.1996 = 5998, and 1250 wraps to 250, so 5000 × 0.9 = 4500. A silent
  // item draws its factor too and is scheduled anew.
  const Case cases[] = {
      {1, 0, true, 4000},    {0, 0, false, 4000},  {32767, 999, true, 5998},
      {2, 999, false, 5998}, {3, 500, true, 5000}, {32768 + 1, 1000 + 250, true, 4500},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<qlx::SoundSurround> set =
        Read("<soundsurround><item><sound>a</sound></item></soundsurround>");
    sounds.played.clear();
    drawn = 0;
    Step(2000);
    Script({c.play, c.factor});
    set->Update();
    EXPECT_EQ(!sounds.played.empty(), c.played) << c.play;
    EXPECT_EQ(drawn, 2) << c.play;
    EXPECT_EQ(set->GetItems()[0].nextTime, GameNow() + c.delay) << c.play << " " << c.factor;
  }
}

// With a period of 0 the item is due again at once, so only the one-second gate holds it back:
// after 999 ms no draw is made, and one more millisecond lets the second pass run.
TEST_F(SoundSurround, OnePassPerSecond) {
  const IntrusivePtr<qlx::SoundSurround> set =
      Read("<soundsurround><item><sound>a</sound><period>0</period></item></soundsurround>");
  Step(2000);
  set->Update();
  EXPECT_EQ(set->GetLastUpdate(), GameNow());
  EXPECT_EQ(drawn, 2);
  Step(999);
  set->Update();
  EXPECT_EQ(drawn, 2);
  Step(1);
  set->Update();
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(sounds.played.size(), 2u);
}

// The delay is above the 32-bit maximum of 2147483647, so both the product and nextTime need a
// wider type. The fraction is cut off, not rounded.
TEST_F(SoundSurround, LongestPeriodSchedulesWithoutOverflow) {
  const IntrusivePtr<qlx::SoundSurround> set =
      Read("<soundsurround><item><sound>a</sound><period>2147483647</period></item></soundsurround>");
  Step(2000);
  Script({1, 999});
  set->Update();
  // 2147483647 × 1.1996 = 2576121382.94…
  EXPECT_EQ(set->GetItems()[0].nextTime, GameNow() + 2576121382);
}

TEST_F(SoundSurroundStore, OneSetPerSettingSharedByEveryBattle) {
  const IntrusivePtr<XMLElement> withSounds = DocumentOfText(
      "<mapsetting><id>5</id><soundsurround><item><sound>a</sound></item></soundsurround></mapsetting>");
  const IntrusivePtr<XMLElement> without = DocumentOfText("<mapsetting><id>6</id></mapsetting>");
  auto setting = MakeIntrusive<MapSetting>(withSounds.get());
  auto other = MakeIntrusive<MapSetting>(without.get());
  ASSERT_EQ(setting->id, 5);
  qlx::SoundSurroundStore& store = qlx::SoundSurroundStore::Instance();
  const IntrusivePtr<qlx::SoundSurround> first = store.Get(*setting);
  const IntrusivePtr<qlx::SoundSurround> second = store.Get(*setting);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // A setting without a soundsurround tag yields null and takes no place in the store, so the size
  // stays 1.
  EXPECT_EQ(store.Get(*other), nullptr);
  EXPECT_EQ(store.Size(), 1u);
  // Drops the singleton so that the cached set does not carry over into later tests.
  Singleton<qlx::SoundSurroundStore>::Destroy();
}

}  // namespace
}  // namespace qlx::test::sound_surround_test
