/*
 * Checks the plain functions that turn settings into option values and back, without opening a
 * screen. Most tests run a table of inputs through one function, covering out-of-range, empty and
 * unmatched input. Choices come back as a list of texts plus a position in that list, and an
 * unmatched setting falls back to position 0.
 */
#include "client/lobby/OptionRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/settings/UserConfigSettings.h"

namespace qlx::test::option_rules_test {
namespace {

TEST(OptionRules, VolumeBarsMoveOnePlacePerStep) {
  const std::vector<std::u16string> bars = VolumeBarTexts();
  ASSERT_EQ(bars.size(), 16u);
  EXPECT_EQ(bars[0], u"|...............");
  EXPECT_EQ(bars[7], u".......|........");
  EXPECT_EQ(bars[8], u"........|.......");
  EXPECT_EQ(bars[15], u"...............|");
}

TEST(OptionRules, AVolumeOpensAtItsTruncatedStepWithinTheBar) {
  const struct {
    float volume;
    int32_t index;
  } cases[] = {
      {0.5f, 7},
      {0.0f, 0},
      {1.0f, 15},
      {0.999f, 14},
      {0.4f, 6},
      {5.0f, 15},
      {-1.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 15},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeIndex(c.volume), c.index) << c.volume;
  EXPECT_FLOAT_EQ(VolumeOfIndex(8), 8.0f / 15.0f);
  EXPECT_FLOAT_EQ(VolumeOfIndex(15), 1.0f);
  EXPECT_FLOAT_EQ(VolumeOfIndex(0), 0.0f);
}

// With `stops` set, an index at an end stays there (15 of 16 stays 15); otherwise it wraps (1 of 2
// goes to 0). A count of 0 has no valid index, so the result is empty in either mode.
TEST(OptionRules, VolumesStopAtTheEndsOtherOptionsWrap) {
  const struct {
    int32_t current;
    int32_t count;
    bool increase;
    bool stops;
    std::optional<int32_t> next;
  } cases[] = {
      {7, 16, true, true, 8},  {0, 16, false, true, 0}, {15, 16, true, true, 15},
      {1, 2, true, false, 0},  {0, 2, false, false, 1}, {0, 2, true, false, 1},
      {3, 4, false, false, 2}, {0, 0, true, false, {}}, {0, 0, false, true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepOptionIndex(c.current, c.count, c.increase, c.stops), c.next)
        << c.current << " of " << c.count << (c.increase ? " +1" : " -1");
  }
}

TEST(OptionRules, LanguagesAreListedByAscendingIndex) {
  const std::map<int32_t, std::string> found = {
      {12, "russian-1251.xml"}, {0, "english-1252.xml"}, {1, "deutsch-1252.xml"}};
  // `current` is a position in the sorted list, not the map key: key 12 is the third entry, hence
  // 2.
  EXPECT_EQ(LanguageChoice(found, 12), (OptionChoice{{u"English", u"Deutsch", u"Russian"}, 2}));
  EXPECT_EQ(LanguageChoice(found, 0).current, 0);
  EXPECT_EQ(LanguageChoice(found, 5).current, 0);
  EXPECT_EQ(LanguageChoice({}, 0), OptionChoice{});
}

TEST(OptionRules, DisplayModesShowWidthByHeightAndChooseTheStoredSize) {
  const std::vector<DisplayMode> modes = {{800, 600, 60}, {1024, 768, 60}, {1280, 1024, 75}};
  const std::vector<std::u16string> texts = {u"800x600", u"1024x768", u"1280x1024"};
  EXPECT_EQ(DisplayModeChoice(modes, 1024, 768), (OptionChoice{texts, 1}));
  EXPECT_EQ(DisplayModeChoice(modes, 1280, 1024).current, 2);
  EXPECT_EQ(DisplayModeChoice(modes, 1000, 700).current, 0);
  EXPECT_EQ(DisplayModeChoice({}, 1024, 768), OptionChoice{});
}

TEST(OptionRules, AModeTextParsesAroundItsFirstX) {
  const struct {
    std::u16string text;
    std::optional<std::pair<int32_t, int32_t>> size;
  } cases[] = {
      {u"1024x768", std::pair{1024, 768}},
      {u"800x600", std::pair{800, 600}},
      {u"x768", {}},
      {u"1024x", {}},
      {u"1024x768x2", {}},
      {u"abc", {}},
      {u"", {}},
      {u"99999999x1", {}},
  };
  for (const auto& c : cases) {
    const std::optional<DisplayMode> mode = ParseDisplayModeText(c.text);
    ASSERT_EQ(mode.has_value(), c.size.has_value()) << std::string(c.text.begin(), c.text.end());
    if (mode) {
      EXPECT_EQ(mode->width, c.size->first);
      EXPECT_EQ(mode->height, c.size->second);
    }
  }
}

// The result is compared by address, so the table must point into the same `settings` object that
// is passed in. Numbers 7 to 10 index `friendNotifications` from 7, and 11 to 17 index
// `ignoreFlags` from 11: 17 gives element 6. The neighbours of these ranges, and a negative
// number, give null.
TEST(OptionRules, FlagOptionsEditTheirNickSettings) {
  UserConfigSettings settings;
  const struct {
    int32_t number;
    bool* flag;
  } cases[] = {
      {7, &settings.friendNotifications[0]},
      {10, &settings.friendNotifications[3]},
      {11, &settings.ignoreFlags[0]},
      {12, &settings.ignoreFlags[1]},
      {17, &settings.ignoreFlags[6]},
      {30, &settings.fastUnitMovement},
      {31, &settings.notifyNewGame},
      {1, nullptr},
      {6, nullptr},
      {18, nullptr},
      {29, nullptr},
      {32, nullptr},
      {-11, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(OptionFlag(settings, c.number), c.flag) << c.number;
}

}  // namespace
}  // namespace qlx::test::option_rules_test
