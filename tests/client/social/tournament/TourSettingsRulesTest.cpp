/*
 * Checks the rules behind the tournament settings screen without building any screen. A button is
 * identified by a row, an index within the row and a direction, packed into one integer tag; Apply
 * turns such a button into a change of the settings, and Validate then brings the values back into
 * range. The start time has its own path: MakeStartClock derives a base day, a day offset and an
 * hour, and Apply writes the start time from them. The remaining cases cover which rows and
 * actions are enabled, how areas are stepped through and how each row reads as text.
 */
#include "client/social/tournament/TourSettingsRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/LocationArea.h"
#include "game/model/TournamentSettings.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::tour_settings_rules_test {
namespace {

using Rules = qlx::TourSettingsRules;
using Button = Rules::Button;

// File times count 100 ns units, so an hour is 3600 times 10,000,000.
constexpr int64_t kHour = 36'000'000'000;

int64_t At(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  return static_cast<int64_t>(MakeFileTime(year, month, day, hour, minute, 0));
}

class TourSettingsRulesTest : public testing::Test {
 protected:
  // The value texts are looked up through these tokens, so the expected strings depend on this
  // table and not on any real language data.
  ScopedTokenLocalizer texts{{
      {u"yes", u"Yes"},
      {u"no", u"No"},
      {u"tournament.prizeart", u"Art %d/%d/%d"},
      {u"Screen.Map.area1", u"Training Grounds"},
  }};
};

using TourSettingsRules = TourSettingsRulesTest;

// The tag is row * 100 + (k - 1) * 10, plus 1 for an up button. Row 10, k 3, up gives 1000 + 20 +
// 1 = 1021. Tags stay unique as long as a row has at most ten buttons.
TEST_F(TourSettingsRules, ButtonTagsEncodeAndDecode) {
  const struct {
    int32_t row;
    int32_t k;  // from 1, as in the component names
    bool up;
    int64_t tag;
  } cases[] = {
      {0, 1, false, 0},     {0, 1, true, 1},      {0, 2, false, 10},   {0, 2, true, 11},
      {1, 1, false, 100},   {1, 1, true, 101},    {8, 1, true, 801},   {8, 2, false, 810},
      {10, 1, true, 1001},  {10, 2, false, 1010}, {10, 3, true, 1021}, {10, 4, false, 1030},
      {11, 1, false, 1100}, {11, 4, true, 1131},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(Rules::EncodeTag(c.row, c.k, c.up), c.tag);
    // Encoding takes k from 1, as in the component names, but the decoded button holds it from 0,
    // hence the k - 1.
    EXPECT_EQ(Rules::DecodeTag(c.tag), (Button{c.row, c.k - 1, c.up}));
  }
}

TEST_F(TourSettingsRules, CreatingEditsEveryRowOtherwiseOnlyThePrizes) {
  for (int32_t row = 0; row < Rules::kRowCount; ++row) {
    EXPECT_TRUE(Rules::RowEditable(true, row)) << row;
    EXPECT_EQ(Rules::RowEditable(false, row), row == 10 || row == 11) << row;
  }
  // Create follows the creating flag and finish is its opposite. Setting prizes is independent of
  // it and goes off in the two cases whose state has bit 0x0004.
  const struct {
    bool creating;
    uint16_t state;
    Rules::Actions actions;  // create, finish, set prizes
  } cases[] = {
      {true, 0x0001, {true, false, true}},  {false, 0x0001, {false, true, true}},
      {false, 0x0003, {false, true, true}}, {false, 0x0005, {false, true, false}},
      {true, 0x0004, {true, false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rules::ActionStates(c.creating, c.state), c.actions) << c.creating << " " << c.state;
}

// The clock takes the later of the stored start and now plus one hour, then splits it into
// midnight of that day, a day offset of 0 and the whole hour. At 10:30 a past start gives 11:30,
// so hour 11; a start at 18:45 on the 20th gives that day and hour 18. At 23:30 on 31 December the
// extra hour moves the base to 1 January, hour 0.
TEST_F(TourSettingsRules, StartClockFromTheStartTimeOrAnHourFromNow) {
  const int64_t now = At(2026, 12, 15, 10, 30);
  const struct {
    const char* what;
    int64_t now;
    int64_t start;
    Rules::StartClock clock;
    int64_t startAfter;
  } cases[] = {
      {"start 0: midnight of that day", now, 0, {At(2026, 12, 15, 0, 0), 0, 11}, At(2026, 12, 15, 0, 0)},
      {"in the past", now, At(2026, 12, 1, 9, 0), {At(2026, 12, 15, 0, 0), 0, 11}, At(2026, 12, 1, 9, 0)},
      {"less than an hour ahead",
       now,
       At(2026, 12, 15, 11, 0),
       {At(2026, 12, 15, 0, 0), 0, 11},
       At(2026, 12, 15, 11, 0)},
      {"exactly an hour ahead",
       now,
       At(2026, 12, 15, 11, 30),
       {At(2026, 12, 15, 0, 0), 0, 11},
       At(2026, 12, 15, 11, 30)},
      {"later", now, At(2026, 12, 20, 18, 45), {At(2026, 12, 20, 0, 0), 0, 18}, At(2026, 12, 20, 18, 45)},
      {"an hour from now is tomorrow",
       At(2026, 12, 31, 23, 30),
       0,
       {At(2027, 1, 1, 0, 0), 0, 0},
       At(2027, 1, 1, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TournamentSettings settings;
    settings.startTime = c.start;
    EXPECT_EQ(Rules::MakeStartClock(settings, c.now), c.clock);
    // Only a start of 0 is replaced, by the base midnight. Any other start keeps its value, even
    // one in the past or with minutes the clock drops, until a button is used.
    EXPECT_EQ(settings.startTime, c.startAfter);
  }
}

// Day offset stops at 0 and 30, hour at 0 and 23. The hour neither wraps nor carries into the day:
// 50 steps up from 11 end at 23 with the offset still 0.
TEST_F(TourSettingsRules, DayAndHourStayInRangeUnderRepeats) {
  const int64_t base = At(2026, 12, 15, 0, 0);
  const struct {
    const char* what;
    int32_t k;
    bool up;
    Rules::StartClock clock;
  } cases[] = {
      {"day up", 0, true, {base, 30, 11}},
      {"day down", 0, false, {base, 0, 11}},
      {"hour up", 1, true, {base, 0, 23}},
      {"hour down", 1, false, {base, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TournamentSettings settings;
    Rules::StartClock clock{base, 0, 11};
    for (int32_t i = 0; i < 50; ++i) Rules::Apply(settings, clock, {}, Button{8, c.k, c.up}, false);
    EXPECT_EQ(clock, c.clock);
    // The start time is rebuilt from the clock at each step. Thirty days at hour 11 give 24 * 30 +
    // 11 = 731 hours after the base.
    EXPECT_EQ(settings.startTime, base + (24 * c.clock.dayOffset + c.clock.hour) * kHour);
  }
  // The first use of a button after a past start moves it to the base date and the hour now + 1 h.
  TournamentSettings settings;
  settings.startTime = At(2026, 12, 1, 9, 0);
  Rules::StartClock clock = Rules::MakeStartClock(settings, At(2026, 12, 15, 10, 30));
  // Day down at offset 0 leaves the clock as it was, yet Apply still writes the start time, which
  // replaces the past date with 11:00 on the base day.
  Rules::Apply(settings, clock, {}, Button{8, 0, false}, false);
  EXPECT_EQ(settings.startTime, At(2026, 12, 15, 11, 0));
}

// Each case presses one button a number of times on fresh settings with levels 10 to 15. Six
// presses on min reach 16, which pulls max up to 16 as well. The option rows flip their bit
// whichever direction is pressed, so a second press restores the state.
TEST_F(TourSettingsRules, LevelsDurationAndPrizesStepThenValidate) {
  struct Case {
    const char* what;
    Button button;
    bool shift;
    int32_t repeats;
    // Plain function pointers suffice because the lambdas capture nothing.
    void (*prepare)(TournamentSettings&);
    bool (*check)(const TournamentSettings&);
  };
  const Case cases[] = {
      {"min above max raises max",
       {0, 0, true},
       false,
       6,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.levelMin == 16 && s.levelMax == 16; }},
      {"max never passes 50",
       {0, 1, true},
       false,
       60,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.levelMax == 50; }},
      {"min never below 3",
       {0, 0, false},
       false,
       20,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.levelMin == 3 && s.levelMax == 15; }},
      {"duration up to 96",
       {9, 0, true},
       false,
       100,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.roundHours == 96; }},
      {"money +1000",
       {10, 0, true},
       false,
       1,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[0].money == 1000; }},
      {"money +10000 with Shift",
       {11, 0, true},
       true,
       1,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[1].money == 10000 && s.prizes[0].money == 0; }},
      {"money -10000 with Shift",
       {10, 0, false},
       true,
       1,
       [](TournamentSettings& s) { s.prizes[0].money = 25000; },
       [](const TournamentSettings& s) { return s.prizes[0].money == 15000; }},
      {"money not below 0",
       {10, 0, false},
       false,
       3,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[0].money == 0; }},
      {"money at most 1000000",
       {10, 0, true},
       true,
       3,
       [](TournamentSettings& s) { s.prizes[0].money = 995000; },
       [](const TournamentSettings& s) { return s.prizes[0].money == 1000000; }},
      {"A up to 10",
       {10, 1, true},
       false,
       12,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[0].artA == 10; }},
      {"B at least 1",
       {10, 2, false},
       false,
       3,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[0].artB == 1; }},
      {"C by 5",
       {11, 3, true},
       false,
       2,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[1].artC == 10; }},
      {"C at most 50",
       {11, 3, true},
       false,
       40,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.prizes[1].artC == 50; }},
      {"option row 2 toggles 0x100",
       {2, 0, true},
       false,
       1,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.state == 0x101; }},
      {"option row 7 toggles 0x40 back",
       {7, 0, false},
       false,
       2,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.state == 0x001; }},
      {"option row 5 toggles 0x10",
       {5, 0, false},
       false,
       1,
       [](TournamentSettings&) {},
       [](const TournamentSettings& s) { return s.state == 0x011; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TournamentSettings settings;
    settings.state = 0x0001;
    c.prepare(settings);
    // An empty clock and, below, an empty area map will do, since no case here presses a button of
    // the start time or location row.
    Rules::StartClock clock;
    for (int32_t i = 0; i < c.repeats; ++i) {
      Rules::Apply(settings, clock, {}, c.button, c.shift);
      // Validation follows each press, so the next press starts from a value already in range.
      // Money at 995000 plus 10000 is cut to 1000000 at once, and the two further presses stay
      // there.
      settings.Validate();
    }
    EXPECT_TRUE(c.check(settings));
  }
}

// A step goes to the next listed id in its direction, also from an id that isn't listed: 3 down
// gives 2. Past either end the nearest end is taken, so 0 down gives 1 and 65535 up gives 5. A
// delta of 0 or an empty map leaves the id alone, listed or not.
TEST_F(TourSettingsRules, LocationStepsOverTheAreaMap) {
  const std::vector<uint16_t> map = {1, 2, 5};
  const struct {
    uint16_t from;
    int32_t delta;
    std::vector<uint16_t> map;
    uint16_t to;
  } cases[] = {
      {2, 1, map, 5},     {5, -1, map, 2}, {1, -1, map, 1}, {0, -1, map, 1}, {5, 1, map, 5},
      {65535, 1, map, 5}, {3, -1, map, 2}, {7, 0, map, 7},  {2, 1, {}, 2},   {0, -1, {}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rules::StepLocation(c.from, c.delta, c.map), c.to) << c.from << " " << c.delta;

  std::vector<IntrusivePtr<LocationArea>> areas;
  // The ids come unsorted, with a zero and a duplicate, to show that the map is sorted, unique and
  // without 0. StepLocation is tested above with a map of that form.
  for (uint16_t id : {5, 0, 2, 1, 2}) {
    areas.push_back(MakeIntrusive<LocationArea>());
    areas.back()->id = id;
  }
  EXPECT_EQ(Rules::AreaMap(areas), map);
}

TEST_F(TourSettingsRules, ValueTexts) {
  auto area = MakeIntrusive<LocationArea>();
  area->id = 1;
  area->title = u"$hierarchy.Screen.Map.area1";
  const std::vector<IntrusivePtr<LocationArea>> open = {area};

  TournamentSettings settings;
  // Bit 0x0100 turns row 2 to Yes and 0x0010 turns row 5 to Yes; the other option rows read No.
  settings.state = 0x0001 | 0x0100 | 0x0010;
  settings.startTime = At(2026, 12, 20, 18, 0);
  // The values are money, then artA, artB and artC. With artA 0 there is no item, so only the
  // money is shown, whatever artB holds.
  settings.prizes[0] = {5000, 0, 1, 0};
  settings.prizes[1] = {5000, 2, 3, 10};
  const auto texts = Rules::ValueTexts(settings, open);
  const std::u16string expected[] = {
      u"10 - 15",
      u"Training Grounds",
      u"Yes",
      u"No",
      u"No",
      u"Yes",
      u"No",
      u"No",
      u"20/12/2026 18:00:00",
      u"24",
      u"5000#{ec}",
      u"5000#{ec} + Art 2/3/10",
  };
  for (size_t row = 0; row < texts.size(); ++row)
    EXPECT_EQ(WideToUtf8(texts[row]), WideToUtf8(expected[row])) << row;

  // Equal levels collapse to a single number, and an area id not in the list given to ValueTexts
  // gets the red error text.
  settings.levelMax = settings.levelMin;
  settings.areaId = 77;
  settings.prizes[0] = {0, 2, 3, 10};
  // Neither money nor an item leaves the prize undefined, while an item alone is shown without the
  // plus sign.
  settings.prizes[1] = {0, 0, 1, 0};
  const auto changed = Rules::ValueTexts(settings, open);
  EXPECT_EQ(WideToUtf8(changed[0]), "10");
  EXPECT_EQ(WideToUtf8(changed[1]), "#{!0xFFFF0000}<inappropriate area>");
  EXPECT_EQ(WideToUtf8(changed[10]), "Art 2/3/10");
  EXPECT_EQ(WideToUtf8(changed[11]), "#{!0xFFFF0000}<undefined>");
  EXPECT_EQ(WideToUtf8(Rules::ValueTexts(settings, {})[1]), "#{!0xFFFF0000}<inappropriate area>");
}

// Each value goes to the nearest bound, -5 to level 3 and 120 to level 50, and a round of 0 hours
// becomes 6. An area id has no nearest bound to go to: 9999 falls back to area 1.
TEST_F(TourSettingsRules, ValidationBringsHostileValuesIntoRangeBeforeAnyText) {
  TournamentSettings settings;
  settings.levelMin = -5;
  settings.levelMax = 120;
  settings.roundHours = 0;
  settings.areaId = 9999;
  settings.Validate();
  EXPECT_EQ(settings.levelMin, 3);
  EXPECT_EQ(settings.levelMax, 50);
  EXPECT_EQ(settings.roundHours, 6);
  EXPECT_EQ(settings.areaId, 1);
}

}  // namespace
}  // namespace qlx::test::tour_settings_rules_test
