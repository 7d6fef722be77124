/*
 * Checks how a match is decoded from its seven-byte record and how its state is judged from
 * competitors, scores and winner. The second test sets the fields directly, so the predicates are
 * tested apart from the reader.
 */
#include "game/model/Match.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"

namespace qlx::test {
namespace {

TEST(Match, ReadsTheWinnerFirst) {
  // Winner 3; side 0: competitor 4, score 1; side 1: competitor -1, score -2.
  const std::vector<uint8_t> bytes = {0x03, 0x04, 0x00, 0x01, 0xFF, 0xFF, 0xFE};
  auto file = StreamOf(WithSentinel(bytes));
  Match match;
  EXPECT_EQ(match.competitors, (std::array<int16_t, 2>{-1, -1}));
  ASSERT_TRUE(match.Read(file));
  EXPECT_EQ(file->GetPosition(), 7);
  EXPECT_EQ(match.winner, 3);
  EXPECT_EQ(match.competitors, (std::array<int16_t, 2>{4, -1}));
  EXPECT_EQ(match.scores, (std::array<int8_t, 2>{1, -2}));
  // Each shorter record must fail without storing the winner byte, although that byte comes first
  // and is present from length 1 on.
  for (size_t length = 0; length < bytes.size(); ++length) {
    Match kept;
    EXPECT_FALSE(kept.Read(StreamOf(PrefixOf(bytes, length)))) << length;
    EXPECT_EQ(kept.winner, 0) << length;
    EXPECT_EQ(kept.competitors, (std::array<int16_t, 2>{-1, -1})) << length;
  }
}

TEST(Match, Predicates) {
  // Competitor 0 is a real one and -1 means none. Scores of 0:0 are undecided, while 4:0, 0:-1 and
  // 1:4 are decided even if a side is empty. Winner values 1 and 5 count as a winner; 0, 6 and 255
  // do not.
  const struct {
    std::array<int16_t, 2> competitors;
    std::array<int8_t, 2> scores;
    uint8_t winner;
    bool both, decided, won;
  } cases[] = {
      {{-1, -1}, {0, 0}, 0, false, false, false}, {{0, 1}, {0, 0}, 1, true, false, true},
      {{0, -1}, {4, 0}, 5, false, true, true},    {{-1, 2}, {0, -1}, 6, false, true, false},
      {{3, 0}, {1, 4}, 255, true, true, false},
  };
  for (const auto& c : cases) {
    Match match;
    match.competitors = c.competitors;
    match.scores = c.scores;
    match.winner = c.winner;
    // The plus sign turns the byte into an int, so a failure prints a number that identifies the
    // row.
    EXPECT_EQ(match.HasBothCompetitors(), c.both) << +c.winner;
    EXPECT_EQ(MatchIsDecided(match), c.decided) << +c.winner;
    EXPECT_EQ(MatchHasWinner(match), c.won) << +c.winner;
  }
}

}  // namespace
}  // namespace qlx::test
