/*
 * Checks how award counters turn into levels and how counters and award settings are loaded.
 * GetScaledValue and GetLevel take factors and thresholds from the shared AwardManager, so tests
 * that need given values fill it first, either through SetThresholds or by constructing a
 * GameSettings from an XML fixture. The binary side goes through AwardCounters::Read, which takes
 * 18 counters and an optional block of 18 flags. A recording log attached for each test lets them
 * check the warnings as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/AwardCounters.h"
#include "game/model/AwardManager.h"
#include "game/model/GameSettings.h"
#include "game/model/ModelTables.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

std::string AwardsFixture(const std::string& name) {
  return std::string(test::kFixtures) + "/settings/" + name;
}

class AwardsTest : public testing::Test {
 protected:
  static AwardCounters Counting(int32_t id, uint16_t count) {
    AwardCounters counters;
    counters.counters[static_cast<size_t>(id)] = count;
    return counters;
  }

  // Writes straight into the shared manager, and nothing in this fixture undoes it. The first
  // threshold goes to level 1 and the fourth to level 4; level 0 is left alone because it means
  // that no threshold was reached.
  static void SetThresholds(int32_t id, float factor, std::array<int32_t, 4> thresholds) {
    AwardSetting& setting = AwardManager::Instance().settings[static_cast<size_t>(id)];
    setting.factor = factor;
    for (size_t level = 1; level <= 4; ++level) setting.levels[level].counter = thresholds[level - 1];
  }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(AwardsTest, LevelsFromCountsAndThresholds) {
  SetThresholds(AWARD_CHAMPION, 1.0f, {10, 20, 30, 40});
  SetThresholds(AWARD_SAVIOUR, 0.5f, {1, 2, 3, 4});
  SetThresholds(AWARD_LONE_WOLF, 1.0f, {0, 20, 30, 40});
  SetThresholds(AWARD_SKIRMISHER, 1.0f, {10, 5, 30, 8});  // not ascending: the highest reached wins
  // The scaled value is count times factor, rounded with halves going up: 3 * 0.5 = 1.5 gives 2,
  // and 1 * 0.5 = 0.5 gives 1. The level is the highest one whose threshold is reached, so against
  // {10, 5, 30, 8} a value of 9 gives level 4 and 6 gives level 2. A count of 0 stays at level 0
  // even where the level 1 threshold is 0.
  const struct {
    int32_t id;
    uint16_t count;
    int32_t scaled;
    int32_t level;
  } cases[] = {
      {AWARD_CHAMPION, 0, 0, 0},   {AWARD_CHAMPION, 9, 9, 0},         {AWARD_CHAMPION, 10, 10, 1},
      {AWARD_CHAMPION, 39, 39, 3}, {AWARD_CHAMPION, 65535, 65535, 4}, {AWARD_SAVIOUR, 3, 2, 2},
      {AWARD_SAVIOUR, 1, 1, 1},    {AWARD_SAVIOUR, 0, 0, 0},          {AWARD_LONE_WOLF, 1, 1, 1},
      {AWARD_LONE_WOLF, 0, 0, 0},  {AWARD_SKIRMISHER, 9, 9, 4},       {AWARD_SKIRMISHER, 6, 6, 2},
  };
  for (const auto& c : cases) {
    const AwardCounters counters = Counting(c.id, c.count);
    EXPECT_EQ(c.scaled, counters.GetScaledValue(c.id)) << c.id << " " << c.count;
    EXPECT_EQ(c.level, counters.GetLevel(c.id)) << c.id << " " << c.count;
  }
}

TEST_F(AwardsTest, IdsOutsideTheTableGiveZero) {
  AwardCounters counters;
  // With every counter nonzero, a result of 0 must come from the id check and not from an empty
  // counter. Valid ids run from 0 to 17.
  counters.counters.fill(100);
  for (int32_t id : {-1, 18, 1000}) {
    EXPECT_EQ(0, counters.GetScaledValue(id)) << id;
    EXPECT_EQ(0, counters.GetLevel(id)) << id;
  }
}

TEST_F(AwardsTest, OddFactorsSaturateAndNanGivesZero) {
  // Constructing the object loads the fixture's factors into AwardManager; it is not used directly
  // afterwards.
  GameSettings settings(AwardsFixture("nan-factor.xml"));
  AwardCounters counters;
  counters.counters.fill(3);
  EXPECT_EQ(0, counters.GetScaledValue(0));  // nan
  EXPECT_EQ(0, counters.GetLevel(0));
  // Neither 3 * infinity nor 3e30 fits in int32_t, and converting such a float directly is
  // undefined in C++, so the result has to be limited to the largest int32_t.
  EXPECT_EQ(2147483647, counters.GetScaledValue(1));  // inf
  EXPECT_EQ(4, counters.GetLevel(1));
  EXPECT_EQ(2147483647, counters.GetScaledValue(2));  // 1e30
}

TEST_F(AwardsTest, SampleSettings) {
  GameSettings::Instance();
  const AwardManager& manager = AwardManager::Instance();
  EXPECT_EQ(0.5f, manager.settings[1].factor);
  EXPECT_EQ(1.0f, manager.settings[0].factor);
  EXPECT_EQ(2, manager.settings[17].calctype);
  const AwardLevelSetting& level = manager.settings[2].levels[4];
  EXPECT_EQ(120, level.counter);
  EXPECT_EQ(400, level.exp);
  EXPECT_EQ(4, level.artrank);
  EXPECT_EQ(50, level.artmaxlevel);
  EXPECT_EQ(0, level.protoid);
  EXPECT_EQ(2, level.ability);  // storagesize
  EXPECT_EQ(10, level.abilitycnt);
  EXPECT_EQ(200, level.money);
  EXPECT_EQ(-1, manager.settings[3].levels[4].ability);  // an unknown kind
  EXPECT_EQ(-1, manager.settings[2].levels[3].ability);  // none given
  // Level 0 keeps its defaults.
  const AwardLevelSetting& zero = manager.settings[2].levels[0];
  EXPECT_EQ(0, zero.counter);
  EXPECT_EQ(40, zero.artmaxlevel);
  EXPECT_EQ(-1, zero.ability);
  EXPECT_TRUE(test::Problems(*log).empty());
}

TEST_F(AwardsTest, Warnings) {
  const struct {
    const char* fixture;
    std::vector<std::string> warnings;
  } cases[] = {
      {"empty-awards.xml", {"AwardManager::Parse() failed"}},
      {"award-levels.xml", {"AwardLevelSetting::Parse() failed", "AwardSetting::Parse() failed"}},
  };
  for (const auto& c : cases) {
    // Lines from the previous case would otherwise be compared again with this case's warnings.
    log->lines.clear();
    GameSettings settings(AwardsFixture(c.fixture));
    EXPECT_EQ(c.warnings, test::Problems(*log)) << c.fixture;
    // Goes through every recorded line, so a message logged at another level fails the case as
    // well.
    for (const auto& line : log->lines) EXPECT_EQ(2, line.level) << line.text;
  }
  log->lines.clear();
  // A null element is reported once by the parser that was given it. The exact counts below also
  // show that no call sets off the message of another parser.
  AwardManager::Instance().Parse(nullptr);
  AwardSetting setting;
  setting.Parse(nullptr);
  AwardLevelSetting level;
  level.Parse(nullptr);
  EXPECT_EQ(1u, log->CountLines("AwardManager::Parse() failed"));
  EXPECT_EQ(1u, log->CountLines("AwardSetting::Parse() failed"));
  EXPECT_EQ(1u, log->CountLines("AwardLevelSetting::Parse() failed"));
}

TEST_F(AwardsTest, RepeatedAwardElementLaterWins) {
  // The Warnings test shows that this same XML logs two parse failures, yet awards 4 and 6 still
  // end up with their loaded values.
  GameSettings repeated(AwardsFixture("award-levels.xml"));
  const AwardSetting& six = AwardManager::Instance().settings[6];
  EXPECT_EQ(2.0f, six.factor);
  EXPECT_EQ(4, six.calctype);
  EXPECT_EQ(5, six.levels[1].counter);
  EXPECT_EQ(9, six.levels[2].counter);
  EXPECT_EQ(2.0f, AwardManager::Instance().settings[4].factor);
}

TEST_F(AwardsTest, NamesOtherThanAward0To17ChangeNothing) {
  GameSettings names(AwardsFixture("award-names.xml"));
  for (const AwardSetting& setting : AwardManager::Instance().settings) EXPECT_EQ(1.0f, setting.factor);
  EXPECT_TRUE(test::Problems(*log).empty());
}

// 18 counters 1..18, then the flags-present byte.
std::vector<uint8_t> CounterBytes(uint8_t present) {
  // Each counter is a little-endian uint16_t, so the record takes 18 * 2 + 1 = 37 bytes. A present
  // byte of 1 calls for 18 more bytes, one per flag, which makes 55.
  std::vector<uint8_t> bytes;
  for (uint8_t i = 1; i <= 18; ++i) {
    bytes.push_back(i);
    bytes.push_back(0x00);
  }
  bytes.push_back(present);
  return bytes;
}

TEST_F(AwardsTest, ReadsWithAndWithoutFlags) {
  AwardCounters counters;
  // Set before the first read to show that a record without flags leaves the old ones in place,
  // while a record with flags overwrites them.
  counters.flags[5] = 3;
  std::vector<uint8_t> without = CounterBytes(0x00);
  ASSERT_EQ(37u, without.size());
  auto stream = test::StreamOf(without);
  ASSERT_TRUE(counters.Read(stream));
  // Seeking by 0 from the current position moves nothing and returns the position, here the full
  // record length.
  EXPECT_EQ(37, stream->Seek(0, BaseFile::kSeekCurrent));
  EXPECT_EQ(1, counters.counters[0]);
  EXPECT_EQ(18, counters.counters[17]);
  EXPECT_EQ(3, counters.flags[5]);  // kept
  EXPECT_TRUE(counters.AnyFlag());

  std::vector<uint8_t> with = CounterBytes(0x01);
  for (uint8_t i = 0; i < 18; ++i) with.push_back(i == 17 ? 4 : 0);
  ASSERT_EQ(55u, with.size());
  ASSERT_TRUE(counters.Read(test::StreamOf(with)));
  EXPECT_EQ(0, counters.flags[5]);
  EXPECT_EQ(4, counters.flags[17]);
  EXPECT_TRUE(counters.AnyFlag());
  // Index 54 is 37 + 17, the last flag. The flags are then present but all 0, so AnyFlag is false
  // although the counters are not 0.
  with[54] = 0;
  ASSERT_TRUE(counters.Read(test::StreamOf(with)));
  EXPECT_FALSE(counters.AnyFlag());
}

TEST_F(AwardsTest, EveryShorterPrefixFailsAndChangesNothing) {
  std::vector<uint8_t> with = CounterBytes(0x01);
  for (uint8_t i = 0; i < 18; ++i) with.push_back(1);
  for (const std::vector<uint8_t>& record : {CounterBytes(0x00), with}) {
    // For the longer record, length 37 ends right after the present byte and must fail, because
    // that byte promises 18 flags.
    for (size_t length = 0; length < record.size(); ++length) {
      AwardCounters counters;
      counters.counters[2] = 77;
      counters.flags[2] = 9;
      auto stream = test::StreamOf(std::vector<uint8_t>(record.begin(), record.begin() + length));
      EXPECT_FALSE(counters.Read(stream)) << length;
      EXPECT_TRUE(stream->HasReadError()) << length;
      EXPECT_EQ(77, counters.counters[2]) << length;
      // The record's first counter is 1, so a 0 here shows that Read stores no counter until the
      // whole record has been read.
      EXPECT_EQ(0, counters.counters[0]) << length;
      EXPECT_EQ(9, counters.flags[2]) << length;
    }
  }
  // One line for each prefix: lengths 0 to 36 and 0 to 54. The count is taken before the failed
  // stream below is read, so that read cannot affect it.
  EXPECT_EQ(37u + 55u, log->CountLines("AwardCounters::Read: truncated record"));
  auto failed = test::StreamOf(with);
  // The data is complete, but with the error already set Read must return false without consuming
  // a byte.
  failed->SetReadError();
  AwardCounters counters;
  EXPECT_FALSE(counters.Read(failed));
  EXPECT_EQ(0, failed->Seek(0, BaseFile::kSeekCurrent));
}

TEST_F(AwardsTest, ClearZeroAndAssign) {
  AwardCounters source;
  source.counters[7] = 5;
  source.flags[1] = 1;
  AwardCounters target;
  // Assign has to carry over the flags as well as the counters, unlike a Read without flags, which
  // touches only the counters.
  target.Assign(source);
  EXPECT_EQ(5, target.counters[7]);
  EXPECT_EQ(1, target.flags[1]);
  target.Zero();
  EXPECT_FALSE(target.AnyFlag());
  EXPECT_EQ(0, target.counters[7]);
  source.Clear();
  EXPECT_EQ(AwardCounters{}.counters, source.counters);
  EXPECT_FALSE(source.AnyFlag());
}

}  // namespace
}  // namespace qlx
