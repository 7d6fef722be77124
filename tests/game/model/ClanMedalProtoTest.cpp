/*
 * Checks how clan award prototypes are parsed, first the target strings by themselves and then
 * whole files loaded through PrototypeRepository. One fixture folder holds awards with unusable
 * prizes, where the loader has to keep the medal, drop what it can't use and log it. The sample
 * data has to load without a logged problem. The repository is a shared singleton, so the log is
 * attached before the lookups whose lines are checked.
 */
#include "game/model/ClanMedalProto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/PrototypeRepository.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

TEST(ClanMedalProto, TargetTable) {
  struct Case {
    const char* text;
    bool matched;
    int32_t kind;
    int32_t number;
  };
  // Words match as prefixes, so "allies" counts as "all" and "leaderboard" as "leader". The two
  // numbered targets need the "#": "toppaid" alone is no match.
  const Case cases[] = {
      {"clan", true, 0, 0},      {"leader", true, 1, 0},      {"all", true, 2, 0},
      {"toppaid#3", true, 3, 3}, {"topattack#1", true, 4, 1}, {"topattack#12", true, 4, 12},
      {"clans", true, 0, 0},     {"allies", true, 2, 0},      {"leaderboard", true, 1, 0},
      {"x", false, -1, 0},       {"", false, -1, 0},          {"toppaid", false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a kind that no row expects, which proves that a failed match writes −1 instead of
    // leaving the old value.
    int32_t kind = 7;
    int32_t number = 0;
    EXPECT_EQ(ParseClanAwardTarget(c.text, kind, number), c.matched);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(number, c.number);
  }
}

// Spells out the field order of ClanMedalPrizeItem, so that the expected lists below stay one line
// an item.
ClanMedalPrizeItem PrizeItem(int32_t kind, int32_t value, int32_t count, int32_t maxcount, int32_t rank,
                             int32_t targetKind, int32_t targetNumber) {
  return {kind, value, count, maxcount, rank, targetKind, targetNumber};
}

class ClanAwardFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    PrototypeRepository::Instance().SetBaseFolderForTest(std::string(kFixtures) + "/clanaward");
  }
  // Initialized when the fixture is constructed, before SetUp runs, so that lines logged from the
  // folder change onward are recorded.
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(ClanAwardFixtures, DropsWhatIsNotAValidPrize) {
  auto& repository = PrototypeRepository::Instance();
  auto rankSixteen = repository.FindClanMedal(10);
  ASSERT_TRUE(rankSixteen);
  // A medal that loses its prizes is still found; only its list is empty, and one line for each
  // such medal is logged.
  EXPECT_TRUE(rankSixteen->prizes.empty());
  auto noPrize = repository.FindClanMedal(11);
  ASSERT_TRUE(noPrize);
  EXPECT_TRUE(noPrize->unique);
  EXPECT_TRUE(noPrize->prizes.empty());
  EXPECT_EQ(LinesWith(*log, "Clan Award prize is not specified! ID: "),
            (std::vector<std::string>{"Clan Award prize is not specified! ID: 10",
                                      "Clan Award prize is not specified! ID: 11"}));

  auto mixed = repository.FindClanMedal(12);
  ASSERT_TRUE(mixed);
  EXPECT_FALSE(mixed->unique);
  ASSERT_EQ(mixed->prizes.size(), 1u);
  // The second item has target kind 4 with number 12, as "topattack#12" gives in the table above.
  EXPECT_EQ(mixed->prizes[0].condition, 0);
  EXPECT_EQ(mixed->prizes[0].items, (std::vector<ClanMedalPrizeItem>{PrizeItem(0, 15, 2, 0, 1, 0, 0),
                                                                     PrizeItem(2, -1, 1, 9, 1, 4, 12)}));

  auto counts = repository.FindClanMedal(13);
  ASSERT_TRUE(counts);
  ASSERT_EQ(counts->prizes.size(), 1u);
  // Target kind −1 is what an unmatched target yields, and it doesn't discard the item. Rank 15 is
  // still accepted.
  EXPECT_EQ(counts->prizes[0].items, (std::vector<ClanMedalPrizeItem>{PrizeItem(1, -1, 1, 0, 1, -1, 0),
                                                                      PrizeItem(4, -1, 1, 0, 15, 0, 0)}));
  EXPECT_EQ(LinesWith(*log, "* Clan Awards loaded: "), (std::vector<std::string>{"* Clan Awards loaded: 4"}));
}

TEST(ClanMedalProto, SampleDataLoadsWithoutAWarning) {
  auto log = AttachRecordingLog();
  auto& repository = PrototypeRepository::Instance();
  auto medal = repository.FindClanMedal(2);
  ASSERT_TRUE(medal);
  EXPECT_TRUE(medal->unique);
  ASSERT_EQ(medal->prizes.size(), 1u);
  EXPECT_EQ(medal->prizes[0].condition, 3);
  EXPECT_EQ(medal->prizes[0].items, (std::vector<ClanMedalPrizeItem>{PrizeItem(0, 6, 1, 0, 1, 0, 0),
                                                                     PrizeItem(3, 12, 7, 0, 1, 0, 0)}));
  auto top = repository.FindClanMedal(101);
  ASSERT_TRUE(top);
  // Target 3 with number 3 corresponds to "toppaid#3".
  EXPECT_EQ(top->prizes[0].items, (std::vector<ClanMedalPrizeItem>{PrizeItem(4, -1, 2, 4, 5, 3, 3)}));
  EXPECT_EQ(LinesWith(*log, "* Clan Awards loaded: "), (std::vector<std::string>{"* Clan Awards loaded: 6"}));
  EXPECT_TRUE(Problems(*log).empty());
}

}  // namespace
}  // namespace qlx::test
