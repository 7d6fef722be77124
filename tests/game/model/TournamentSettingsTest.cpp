/*
 * Checks the tournament settings block: reset values, byte form, clamping, and the level and round
 * mask helpers. The byte test reads a shared fixture, writes the object back and compares the
 * bytes, then cuts the fixture short to show that a failed read changes nothing. Validate is a
 * separate call made once the fields are set, so a settings object can hold out-of-range values
 * until then.
 */
#include "game/model/TournamentSettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/TournamentFixtures.h"

namespace qlx::test {
namespace {

TEST(TournamentSettings, ResetValues) {
  TournamentSettings settings;
  settings.id = 5;
  // Dirties both arrays, so a Reset that handled only the plain fields would fail; prizeStuff must
  // return to -1, not 0.
  settings.prizes[1].money = 9;
  settings.prizeStuff = {1, 2};
  settings.Reset();
  EXPECT_EQ(settings.id, 0);
  EXPECT_EQ(settings.state, 0);
  EXPECT_EQ(settings.areaId, 1);
  EXPECT_EQ(settings.levelMin, 10);
  EXPECT_EQ(settings.levelMax, 15);
  EXPECT_EQ(settings.roundHours, 24);
  EXPECT_EQ(settings.startTime, 0);
  EXPECT_EQ(settings.prizes[1], TournamentSettings::Prize{});
  EXPECT_EQ(settings.prizeStuff, (std::array<int16_t, 2>{-1, -1}));
}

TEST(TournamentSettings, ReadsAndWritesPerPlace) {
  // The stream continues past the settings, so position 41 shows that Read leaves the following
  // bytes to the next reader.
  auto file = StreamOf(WithSentinel(kTournamentSettings));
  TournamentSettings settings;
  ASSERT_TRUE(settings.Read(file));
  EXPECT_EQ(file->GetPosition(), 41);
  EXPECT_EQ(settings.id, 0x0102030405060708);
  EXPECT_EQ(settings.state, 0x0123);
  EXPECT_EQ(settings.areaId, 2);
  EXPECT_EQ(settings.levelMin, 20);
  EXPECT_EQ(settings.levelMax, 30);
  EXPECT_EQ(settings.roundHours, 10);
  EXPECT_EQ(settings.startTime, 133000000000000000);
  EXPECT_EQ(settings.prizes[0], (TournamentSettings::Prize{50000, 3, 7, 20}));
  EXPECT_EQ(settings.prizes[1], (TournamentSettings::Prize{1000, 0, 1, 0}));
  EXPECT_EQ(settings.prizeStuff, (std::array<int16_t, 2>{5, -1}));

  auto written = MakeIntrusive<MemoryFile>();
  settings.Write(IntrusivePtr<BaseFile>(written.get()));
  EXPECT_EQ(BytesOf(*written), kTournamentSettings);

  for (size_t length = 0; length < kTournamentSettings.size(); ++length) {
    // A fresh object marked with id 9 meets each cut, from no bytes to one short. Storing the id
    // as soon as it was decoded would break the last check.
    TournamentSettings kept;
    kept.id = 9;
    auto prefix = StreamOf(PrefixOf(kTournamentSettings, length));
    EXPECT_FALSE(kept.Read(prefix)) << length;
    EXPECT_LE(prefix->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(kept.id, 9) << length;
  }
}

TEST(TournamentSettings, ValidateClampsEveryField) {
  // Levels are held to 3..50 and the maximum is raised to the minimum, so 40..20 becomes 40..40.
  // Area 2 survives with levels 20..30 but becomes 1 with 10..30; areas 0 and 77 also become 1.
  // Round hours are held to 6..96.
  const struct {
    int8_t levelMin, levelMax;
    uint16_t areaId;
    int8_t roundHours;
    int8_t wantMin, wantMax;
    uint16_t wantArea;
    int8_t wantHours;
  } cases[] = {
      {2, 60, 1, 24, 3, 50, 1, 24},   {40, 20, 1, 24, 40, 40, 1, 24},  {-5, -10, 1, 24, 3, 3, 1, 24},
      {60, 70, 1, 24, 50, 50, 1, 24}, {20, 30, 2, 24, 20, 30, 2, 24},  {10, 30, 2, 24, 10, 30, 1, 24},
      {20, 30, 5, 24, 20, 30, 5, 24}, {20, 30, 0, 24, 20, 30, 1, 24},  {20, 30, 77, 24, 20, 30, 1, 24},
      {10, 15, 1, 2, 10, 15, 1, 6},   {10, 15, 1, 120, 10, 15, 1, 96}, {10, 15, 1, -3, 10, 15, 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << +c.levelMin << " " << +c.levelMax << " area " << c.areaId);
    TournamentSettings settings;
    settings.levelMin = c.levelMin;
    settings.levelMax = c.levelMax;
    settings.areaId = c.areaId;
    settings.roundHours = c.roundHours;
    settings.Validate();
    EXPECT_EQ(settings.levelMin, c.wantMin);
    EXPECT_EQ(settings.levelMax, c.wantMax);
    EXPECT_EQ(settings.areaId, c.wantArea);
    EXPECT_EQ(settings.roundHours, c.wantHours);
  }

  TournamentSettings prizes;
  // Pushes each prize value past both ends of its range: money 0..1000000, then 0..10, 1..15 and
  // 0..50. The third has a floor of 1, so 0 turns into 1.
  prizes.prizes[0] = {-5, 11, 0, 51};
  prizes.prizes[1] = {2000000, -1, 16, -2};
  prizes.Validate();
  EXPECT_EQ(prizes.prizes[0], (TournamentSettings::Prize{0, 10, 1, 50}));
  EXPECT_EQ(prizes.prizes[1], (TournamentSettings::Prize{1000000, 0, 15, 0}));
  TournamentSettings inRange;
  inRange.prizes[0] = {1000000, 10, 15, 50};
  inRange.prizes[1] = {0, 0, 1, 0};
  inRange.Validate();
  EXPECT_EQ(inRange.prizes[0], (TournamentSettings::Prize{1000000, 10, 15, 50}));
  EXPECT_EQ(inRange.prizes[1], (TournamentSettings::Prize{0, 0, 1, 0}));
}

TEST(TournamentSettings, RoundMasks) {
  // A valid mask has exactly three of its low five bits set; higher bits are ignored, so 0x27
  // counts as 0x07. Bit 0 is number 1, which makes 0x1C the range 3..5. With no low bit set, the
  // range call returns false and overwrites both outputs with 0.
  const struct {
    uint8_t mask;
    bool valid;
    bool any;
    uint8_t first, last;
  } cases[] = {
      {0x07, true, true, 1, 3},  {0x15, true, true, 1, 5},   {0x1C, true, true, 3, 5},
      {0x27, true, true, 1, 3},  {0x03, false, true, 1, 2},  {0x0F, false, true, 1, 4},
      {0x1F, false, true, 1, 5}, {0x00, false, false, 0, 0}, {0xE0, false, false, 0, 0},
      {0x04, false, true, 3, 3}, {0xF8, false, true, 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mask));
    EXPECT_EQ(TournamentSettings::IsValidRoundMask(c.mask), c.valid);
    uint8_t first = 9;
    uint8_t last = 9;
    EXPECT_EQ(RoundMaskRange(c.mask, first, last), c.any);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(TournamentSettings, LevelInRange) {
  TournamentSettings settings;  // 10..15
  // 266 is 256 + 10, so narrowing the level to eight bits before comparing would wrongly accept
  // it.
  const struct {
    int32_t level;
    bool inRange;
  } cases[] = {{9, false}, {10, true}, {15, true}, {16, false}, {-1, false}, {266, false}};
  for (const auto& c : cases) EXPECT_EQ(settings.LevelInRange(c.level), c.inRange) << c.level;
  // With a minimum of -3 the range is -3..15, so -1 passes only if the comparison is signed.
  settings.levelMin = -3;
  EXPECT_TRUE(settings.LevelInRange(-1));
}

}  // namespace
}  // namespace qlx::test
