/*
 * Checks the rules behind building a team: which names pass, how a switcher index wraps, how the
 * hair colour shifts an element id, and what random picks return. The rule functions are called
 * directly, without a screen. Where chance is involved, ScriptedRand replaces the source behind
 * Rand() with fixed values and counts the draws, so a test can assert both the outcome and the
 * number of draws it took.
 */
#include "client/lobby/MakeTeamRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Random.h"

namespace qlx::test::make_team_rules_test {
namespace {

// Rand() answers the values in turn, then the last one forever.
class ScriptedRand {
 public:
  // The installed function captures this, so the object must outlive each draw made through it.
  // The list must hold at least one value, because size() - 1 would wrap around on an empty one.
  explicit ScriptedRand(std::vector<uint32_t> values) : values_(std::move(values)) {
    SetRandForTest([this] {
      const uint32_t value = values_[std::min(next_, values_.size() - 1)];
      ++next_;
      return value;
    });
  }
  // Passing an empty function removes the hook, which would otherwise call into a destroyed object
  // on the next draw.
  ~ScriptedRand() { SetRandForTest({}); }
  size_t Draws() const { return next_; }

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};

TEST(MakeTeamRules, TheDefaultNamesAreDistinctAndMadeOfTheAllowedCharacters) {
  std::set<std::string> seen;
  for (std::string_view name : DefaultFirstNames) {
    // With no names and unit 0 there is nothing to clash with, so this tests the characters alone.
    EXPECT_TRUE(IsNameAcceptable(name, {}, 0)) << name;
    EXPECT_LE(name.size(), 14u) << name;
    seen.insert(std::string(name));
  }
  // The set drops repeats, so a duplicate among the twenty names would leave it smaller.
  EXPECT_EQ(seen.size(), 20u);
}

TEST(MakeTeamRules, NameAcceptance) {
  const TeamNames names = {"ANN", "Bob", "Zed"};
  const struct {
    const char* name;
    // Names of units before this index, and the one stored at it, block a new name; later ones do
    // not.
    int32_t current;
    bool acceptable;
  } cases[] = {
      {"", 1, false},          {" ", 1, false},        {"A b", 1, false},
      {"Ann", 1, false},                                // unit 0's name in another case
      {"bob", 1, false},                                // the current unit's own stored name
      {"Zed", 1, true},                                 // a later unit's name does not count yet
      {"Zed", 2, false},       {"\xD1\x81", 1, false},  // a Cyrillic letter
      {"A\xC3\xA9", 1, false}, {"-", 1, true},          // hyphen and underscore are in the set
      {"_x-1", 1, true},       {"Ann", 0, false},      {"Anna", 2, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNameAcceptable(c.name, names, c.current), c.acceptable) << c.name;
}

TEST(MakeTeamRules, OnlyPlainAsciiTextIsNarrowed) {
  EXPECT_TRUE(IsAsciiText(u"Ann_1-x"));
  EXPECT_TRUE(IsAsciiText(u""));
  EXPECT_FALSE(IsAsciiText(u"\u0441"));  // turns into "A" when cut to a byte
  EXPECT_FALSE(IsAsciiText(u"Ann\u00E9"));
}

TEST(MakeTeamRules, SwitcherArrowsWrapAtBothEnds) {
  const struct {
    int32_t index;
    int32_t count;
    // Only the sign sets the direction: index 1 of 3 with tag 2 goes to 2, where a step of two
    // would wrap to 0.
    int32_t tag;
    std::optional<int32_t> next;
  } cases[] = {
      {0, 3, -1, 2}, {2, 3, 1, 0},  {1, 3, 2, 2},  {1, 3, -2, 0},
      {0, 1, 1, 0},  {0, 1, -1, 0}, {0, 0, 1, {}}, {0, 0, -3, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepSwitcherIndex(c.index, c.count, c.tag), c.next)
        << c.index << "/" << c.count << " " << c.tag;
  }
}

TEST(MakeTeamRules, TheHairColourPicksTheVariantAndItsCaption) {
  // 3602 is no choice of its own: it is 3601 with colour 1 added. A list without hair ids gives no
  // choices.
  EXPECT_EQ(HairChoices({106, 3601, 3602, 3611, 3621, 3631}), (std::vector<int32_t>{3601, 3611, 3621}));
  EXPECT_EQ(HairChoices({106, 206}), (std::vector<int32_t>{}));
  const struct {
    int32_t color;
    int32_t element;
    const char16_t* key;
  } cases[] = {
      {0, 3611, u"$hierarchy.Screen.MakeTeam.haircolor1"},
      {1, 3612, u"$hierarchy.Screen.MakeTeam.haircolor2"},
      {2, 3613, u"$hierarchy.Screen.MakeTeam.haircolor3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaceOptionElement(kHairOption, 3611, c.color), c.element);
    EXPECT_EQ(HairColorKey(c.color), c.key);
    // Only the hair takes the colour.
    EXPECT_EQ(FaceOptionElement(2, 3001, c.color), 3001);
  }
}

TEST(MakeTeamRules, RandomIndicesStayInTheirLists) {
  // Each result is the draw modulo the count: 4 % 3 is 1, 5 % 3 is 2, and 4294967295 % 7 is 3. The
  // largest value also shows that the draw is handled as unsigned, since a negative remainder
  // would leave the list.
  const ScriptedRand rand({0, 4, 5, 11, 4294967295u});
  EXPECT_EQ(RandomSwitcherIndex(3), 0);
  EXPECT_EQ(RandomSwitcherIndex(3), 1);
  EXPECT_EQ(RandomSwitcherIndex(3), 2);
  EXPECT_EQ(RandomSwitcherIndex(1), 0);
  EXPECT_EQ(RandomSwitcherIndex(7), 3);
  const size_t draws = rand.Draws();
  // A count of zero returns 0 before any draw, so there is no division by zero.
  EXPECT_EQ(RandomSwitcherIndex(0), 0);
  EXPECT_EQ(rand.Draws(), draws);
}

TEST(MakeTeamRules, RandomNamesComeFromTheSexsHalfOfTheTable) {
  std::vector<uint32_t> values;
  // Steps of 7 share no factor with 10, so ten draws in a row reach all ten entries of a half.
  for (uint32_t i = 0; i < 40; ++i) values.push_back(i * 7);
  const ScriptedRand rand(values);
  std::set<std::string> male;
  std::set<std::string> female;
  for (int32_t i = 0; i < 20; ++i) male.insert(RandomFirstName(true, {}, 0));
  for (int32_t i = 0; i < 20; ++i) female.insert(RandomFirstName(false, {}, 0));
  const std::set<std::string> maleTable(DefaultFirstNames.begin(), DefaultFirstNames.begin() + 10);
  const std::set<std::string> femaleTable(DefaultFirstNames.begin() + 10, DefaultFirstNames.end());
  EXPECT_EQ(male, maleTable);
  EXPECT_EQ(female, femaleTable);
}

TEST(MakeTeamRules, ARandomNameNeverRepeatsAnEarlierUnit) {
  // The first two draws give "Arlen", which clashes with "ARLEN" because case is ignored; the
  // third gives "Bram".
  const ScriptedRand rand({0, 0, 1});
  EXPECT_EQ(RandomFirstName(true, {"ARLEN", "", ""}, 1), "Bram");
  EXPECT_EQ(rand.Draws(), 3u);
}

TEST(MakeTeamRules, ARandomNameEndsEvenWhenEveryDrawClashes) {
  // Each draw gives "Ada". After 100 failed draws a number is appended, counting up from 1 until
  // the name is free, so the search cannot run forever.
  const ScriptedRand rand({10});
  EXPECT_EQ(RandomFirstName(false, {"Ada", "", ""}, 1), "Ada1");
  EXPECT_EQ(rand.Draws(), 100u);
  EXPECT_EQ(RandomFirstName(false, {"Ada", "ada1", ""}, 2), "Ada2");
  // The current unit's own stored "arlen1" counts as taken too, so the suffix moves on to 2.
  EXPECT_EQ(RandomFirstName(true, {"Arlen", "arlen1", ""}, 1), "Arlen2");
}

}  // namespace
}  // namespace qlx::test::make_team_rules_test
