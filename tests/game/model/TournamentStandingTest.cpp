/*
 * Checks how a player's standing is read from bytes, where the state decides how much follows:
 * state 3 brings a time mask, battle time and opponent, while state 2 ends after the round. A read
 * that runs out of bytes must leave the standing as it was.
 */
#include "game/model/TournamentStanding.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/PlayerTag.h"
#include "game/model/TournamentSettings.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/TournamentFixtures.h"

namespace qlx::test {
namespace {

TEST(TournamentStanding, JoinedCarriesMaskTimeAndOpponent) {
  auto file = StreamOf(WithSentinel(kStandingJoined));
  TournamentStanding standing;
  ASSERT_TRUE(standing.Read(file));
  EXPECT_EQ(file->GetPosition(), 23);
  EXPECT_EQ(standing.state, 3);
  EXPECT_EQ(standing.round, 2);
  EXPECT_EQ(standing.timeMask, 0x15);
  EXPECT_EQ(standing.battleTime, 133000000000000000);
  EXPECT_EQ(standing.opponent->nick, "dusk");
  uint8_t first = 0;
  uint8_t last = 0;
  EXPECT_TRUE(RoundMaskRange(standing.timeMask, first, last));
  EXPECT_EQ(first, 1);

  // State 2 carries the round only.
  auto left = StreamOf(WithSentinel({0x02, 0x04}));
  // Reuses the standing filled above. Two bytes are consumed here against 23 for state 3, so
  // reading the longer form regardless of state would run into the sentinel.
  ASSERT_TRUE(standing.Read(left));
  EXPECT_EQ(left->GetPosition(), 2);
  EXPECT_EQ(standing.state, 2);
  EXPECT_EQ(standing.round, 4);
}

TEST(TournamentStanding, BadInputKeepsTheStanding) {
  for (size_t length = 0; length < kStandingJoined.size(); ++length) {
    TournamentStanding kept;
    kept.round = 9;
    // Keeps the opponent from before the read, so the later comparison shows whether a failed read
    // replaced it, even when the state and round bytes had already arrived.
    const auto opponent = kept.opponent;
    auto file = StreamOf(PrefixOf(kStandingJoined, length));
    EXPECT_FALSE(kept.Read(file)) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(kept.state, 0) << length;
    EXPECT_EQ(kept.round, 9) << length;
    EXPECT_EQ(kept.opponent, opponent) << length;
  }
}

}  // namespace
}  // namespace qlx::test
