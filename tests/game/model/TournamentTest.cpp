/*
 * Checks the tournament as a whole: reading its three byte layouts, working out round times, and
 * looking up matches and competitors. The first byte picks the layout, and a successful read
 * replaces just the parts that layout carries, so most read tests start from a filled tournament
 * to see what survives. Matches refer to competitors by index into the competitor list, with -1
 * for an empty side, which ties the rounds to that list. The lookup tests build rounds by hand and
 * skip the byte form.
 */
#include "game/model/Tournament.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/TournamentFixtures.h"

namespace qlx::test {
namespace {

constexpr int64_t kTournamentStart = 133000000000000000;
// One hour in the units of startTime: with roundHours at 10, consecutive rounds lie ten of these
// apart.
constexpr int64_t kRoundHour = 36000000000;

// Mode 0 carries settings and winners; mode 1 has competitors and rounds but no winners; mode 2
// has winners, tagged competitors and rounds. The two zero bytes closing mode 2 give an empty
// round list.
const std::vector<uint8_t> kModeSettings = Joined({{0x00}, kTournamentSettings, kTournamentWinners});
const std::vector<uint8_t> kModePlayers =
    Joined({{0x01}, kTournamentSettings, kTournamentPlayers, kTournamentRounds});
const std::vector<uint8_t> kModeTags =
    Joined({{0x02}, kTournamentSettings, kTournamentWinners, kTournamentTagged, {0x00, 0x00}});

// Scores default to 0:0, which CollectOpenMatches treats as still open, so tests pass scores only
// for a match that should count as decided.
IntrusivePtr<Match> MatchOf(int16_t side0, int16_t side1, int8_t score0 = 0, int8_t score1 = 0) {
  auto match = MakeIntrusive<Match>();
  match->competitors = {side0, side1};
  match->scores = {score0, score1};
  return match;
}

// A tournament holding one competitor and one round, and a marked winners block.
Tournament Filled() {
  Tournament tournament;
  tournament.competitors.push_back(MakeIntrusive<Competitor>());
  tournament.rounds.push_back({MatchOf(0, -1)});
  // 9 differs from both the -1 of a reset block and the 2 in the winners fixture, so it shows
  // whether winners were left alone, reset or read.
  tournament.winners.currentRound = 9;
  return tournament;
}

TEST(Tournament, ConstructedEmpty) {
  Tournament tournament;
  EXPECT_EQ(tournament.settings, TournamentSettings{});
  EXPECT_TRUE(tournament.competitors.empty());
  EXPECT_TRUE(tournament.rounds.empty());
  EXPECT_EQ(tournament.winners.currentRound, -1);
  ASSERT_NE(tournament.winners.places[0], nullptr);
  EXPECT_EQ(tournament.winners.places[1]->nick, "");
  EXPECT_EQ(tournament.standing.state, 0);
  ASSERT_NE(tournament.standing.opponent, nullptr);
  EXPECT_EQ(tournament.marker, 0);
  Tournament filled = Filled();
  filled.marker = 3;
  filled.Reset();
  EXPECT_TRUE(filled.competitors.empty());
  EXPECT_TRUE(filled.rounds.empty());
  EXPECT_EQ(filled.winners.currentRound, -1);
  EXPECT_EQ(filled.marker, 0);
}

TEST(Tournament, ModeZeroReadsSettingsAndWinnersOnly) {
  Tournament tournament = Filled();
  // Mode 0 has no competitor or round data, so the existing lists must stay, down to the same
  // competitor object.
  const auto competitor = tournament.competitors[0];
  auto file = StreamOf(WithSentinel(kModeSettings));
  ASSERT_TRUE(tournament.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kModeSettings.size()));
  EXPECT_EQ(tournament.settings.id, 0x0102030405060708);
  EXPECT_EQ(tournament.winners.places[0]->nick, "dusk");
  EXPECT_EQ(tournament.winners.places[0]->level, 12);
  EXPECT_EQ(tournament.winners.places[1]->nick, "");
  EXPECT_EQ(tournament.winners.registeredCount, 16);
  EXPECT_EQ(tournament.winners.competitorCount, 8);
  EXPECT_EQ(tournament.winners.currentRound, 2);
  EXPECT_EQ(tournament.winners.matchCount, 4);
  EXPECT_EQ(tournament.winners.matchNumber, 3);
  EXPECT_EQ(tournament.competitors, (std::vector<IntrusivePtr<Competitor>>{competitor}));
  EXPECT_EQ(tournament.rounds.size(), 1u);
}

TEST(Tournament, ModeOneReadsPlayerIdsWithoutTagsOrWinners) {
  Tournament tournament = Filled();
  auto file = StreamOf(WithSentinel(kModePlayers));
  ASSERT_TRUE(tournament.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kModePlayers.size()));
  EXPECT_EQ(tournament.settings.roundHours, 10);
  // The mark from Filled survives because mode 1 has no winners block, while both lists are
  // replaced.
  EXPECT_EQ(tournament.winners.currentRound, 9);
  ASSERT_EQ(tournament.competitors.size(), 2u);
  EXPECT_EQ(tournament.competitors[0]->playerId, 100);
  EXPECT_EQ(tournament.competitors[0]->number, 7);
  EXPECT_EQ(tournament.competitors[0]->flags, 1);
  EXPECT_EQ(tournament.competitors[0]->tag->nick, "");
  EXPECT_EQ(tournament.competitors[1]->playerId, 200);
  EXPECT_EQ(tournament.competitors[1]->number, -1);
  ASSERT_EQ(tournament.rounds.size(), 2u);
  ASSERT_EQ(tournament.rounds[0].size(), 1u);
  const Match& first = *tournament.rounds[0][0];
  EXPECT_EQ(first.winner, 2);
  EXPECT_EQ(first.competitors, (std::array<int16_t, 2>{0, 1}));
  EXPECT_EQ(first.scores, (std::array<int8_t, 2>{4, 1}));
  ASSERT_EQ(tournament.rounds[1].size(), 2u);
  // An empty side is legal input: one match may have a single competitor, or none at all, and is
  // still stored in its place.
  EXPECT_EQ(tournament.rounds[1][0]->competitors, (std::array<int16_t, 2>{0, -1}));
  EXPECT_EQ(tournament.rounds[1][1]->competitors, (std::array<int16_t, 2>{-1, -1}));
}

TEST(Tournament, ModeTwoReadsTags) {
  Tournament tournament = Filled();
  auto file = StreamOf(WithSentinel(kModeTags));
  ASSERT_TRUE(tournament.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kModeTags.size()));
  EXPECT_EQ(tournament.winners.currentRound, 2);
  ASSERT_EQ(tournament.competitors.size(), 1u);
  // Mode 2 identifies a competitor by tag instead of by player id, so the id stays 0 here, the
  // reverse of mode 1.
  EXPECT_EQ(tournament.competitors[0]->playerId, 0);
  EXPECT_EQ(tournament.competitors[0]->number, 3);
  EXPECT_EQ(tournament.competitors[0]->flags, 2);
  EXPECT_EQ(tournament.competitors[0]->tag->nick, "dusk");
  // The round from Filled is gone: an empty list in the data replaces the old one, unlike mode 0,
  // which has no list.
  EXPECT_TRUE(tournament.rounds.empty());
}

TEST(Tournament, BadInputKeepsTheTournament) {
  for (const auto* bytes : {&kModeSettings, &kModePlayers, &kModeTags}) {
    for (size_t length = 0; length < bytes->size(); ++length) {
      SCOPED_TRACE(testing::Message() << (*bytes)[0] << " " << length);
      // Builds a new tournament for each cut, so no earlier read can hide a change. A cut late in
      // mode 1 comes after settings and competitors were already decoded, yet neither may be
      // stored when the rounds then fail.
      Tournament tournament = Filled();
      const auto competitor = tournament.competitors[0];
      auto file = StreamOf(PrefixOf(*bytes, length));
      EXPECT_FALSE(tournament.Read(file));
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
      EXPECT_EQ(tournament.settings, TournamentSettings{});
      EXPECT_EQ(tournament.winners.currentRound, 9);
      EXPECT_EQ(tournament.competitors, (std::vector<IntrusivePtr<Competitor>>{competitor}));
      EXPECT_EQ(tournament.rounds.size(), 1u);
    }
  }
  // 65535 competitors with three bytes left.
  Tournament tournament;
  EXPECT_FALSE(
      tournament.Read(StreamOf(Joined({{0x01}, kTournamentSettings, {0xFF, 0xFF, 0x01, 0x02, 0x03}}))));
  EXPECT_TRUE(tournament.competitors.empty());
}

TEST(Tournament, RunningAndRoundTimes) {
  // Running needs bit 0 set and bit 2 clear: 0x0B passes, while 0x05 has both bits and fails.
  const struct {
    uint16_t state;
    bool running;
  } states[] = {{0x01, true}, {0x03, true}, {0x0B, true}, {0x05, false}, {0x00, false}, {0x04, false}};
  for (const auto& c : states) {
    Tournament tournament;
    tournament.settings.state = c.state;
    EXPECT_EQ(tournament.IsRunning(), c.running) << c.state;
  }

  Tournament tournament;
  tournament.settings.startTime = kTournamentStart;
  tournament.settings.roundHours = 10;
  // A slot starts 2 * slot - 1 hours after the base of its round, and negative rounds count as
  // round 0. Round 1, slot 5 gives 10 + 9 = 19 hours; round -2, slot 2 gives 0 + 3. Slot 0 means
  // no time and returns 0.
  const struct {
    int32_t round;
    int32_t slot;
    int64_t start;
  } times[] = {
      {1, 0, 0},
      {1, 1, kTournamentStart + 11 * kRoundHour},
      {1, 5, kTournamentStart + 19 * kRoundHour},
      {1, 3, kTournamentStart + 15 * kRoundHour},
      {0, 1, kTournamentStart + 1 * kRoundHour},
      {-2, 2, kTournamentStart + 3 * kRoundHour},
      {2, 1, kTournamentStart + 21 * kRoundHour},
  };
  for (const auto& c : times) {
    EXPECT_EQ(tournament.GetRoundStartTime(c.round, c.slot), c.start) << c.round << " " << c.slot;
  }
  EXPECT_EQ(tournament.RoundBaseTime(0), kTournamentStart);
  EXPECT_EQ(tournament.RoundBaseTime(-1), kTournamentStart);
  EXPECT_EQ(tournament.RoundBaseTime(3), kTournamentStart + 30 * kRoundHour);
  // Times from hostile numbers stop at the limit.
  tournament.settings.startTime = INT64_MAX - kRoundHour;
  tournament.settings.roundHours = 127;
  // 2147483647 rounds of 127 hours are about 2.7e11 hours, or 9.8e21 time units, far above the
  // 9.2e18 an int64_t holds. The product alone overflows, so limiting only the final addition
  // would not be enough.
  EXPECT_EQ(tournament.RoundBaseTime(2147483647), INT64_MAX);
  EXPECT_EQ(tournament.GetRoundStartTime(2147483647, 5), INT64_MAX);
  tournament.settings.startTime = INT64_MIN + kRoundHour;
  tournament.settings.roundHours = -128;
  // Negative round hours push the time down instead, so the result must stop at the lower limit.
  EXPECT_EQ(tournament.RoundBaseTime(2147483647), INT64_MIN);
}

TEST(Tournament, FindCompetitorMatch) {
  Tournament tournament;
  const auto early = MatchOf(2, 1, 4, 1);
  const auto both = MatchOf(3, 3);
  const auto lateA = MatchOf(0, 4);
  const auto lateB = MatchOf(5, 2);
  const auto sixth = MatchOf(0, 6);
  tournament.rounds = {{early, sixth}, {both}, {lateA, lateB}};
  // Rounds are searched from the last to the first. Competitor 2 is in round 0 and round 2, and
  // the round 2 match wins. Round, index and side are zero-based.
  const struct {
    int16_t competitor;
    IntrusivePtr<Match> match;
    int32_t round, index, side;
  } cases[] = {
      {2, lateB, 2, 1, 1},                      // the latest round holding it
      {1, early, 0, 0, 1}, {3, both, 1, 0, 0},  // side 0 first
      {6, sixth, 0, 1, 1}, {0, lateA, 2, 0, 0}, {9, nullptr, -1, -1, -1},
  };
  for (const auto& c : cases) {
    // Starting at 7 shows that a failed search writes -1 to the three outputs instead of leaving
    // them untouched.
    int32_t round = 7;
    int32_t index = 7;
    int32_t side = 7;
    EXPECT_EQ(tournament.FindCompetitorMatch(c.competitor, round, index, side), c.match) << c.competitor;
    EXPECT_EQ(round, c.round) << c.competitor;
    EXPECT_EQ(index, c.index) << c.competitor;
    EXPECT_EQ(side, c.side) << c.competitor;
  }
}

TEST(Tournament, OpenMatchesOfTheLastRound) {
  Tournament tournament;
  // Starts with a leftover match to show that the list is cleared even when the tournament has no
  // rounds.
  std::vector<IntrusivePtr<Match>> open = {MatchOf(1, 2)};
  tournament.CollectOpenMatches(open);
  EXPECT_TRUE(open.empty());
  // Any nonzero score closes a match, including the -1 in lost. A missing opponent does not, so
  // alone stays open. The 7 against 8 match is also 0:0 but is left out because it is not in the
  // last round.
  const auto decided = MatchOf(0, 1, 0, 1);
  const auto waiting = MatchOf(2, 3);
  const auto lost = MatchOf(4, 5, -1, 0);
  const auto alone = MatchOf(6, -1);
  tournament.rounds = {{MatchOf(7, 8)}, {decided, waiting, lost, alone}};
  tournament.CollectOpenMatches(open);
  EXPECT_EQ(open, (std::vector<IntrusivePtr<Match>>{waiting, alone}));
}

TEST(Tournament, FindCompetitorChecksTheIndex) {
  Tournament tournament;
  const auto first = MakeIntrusive<Competitor>();
  const auto second = MakeIntrusive<Competitor>();
  tournament.competitors = {first, second};
  EXPECT_EQ(tournament.FindCompetitor(0), first);
  EXPECT_EQ(tournament.FindCompetitor(1), second);
  // An index equal to the size is already outside. Returning null for -1 lets the empty side of a
  // match be looked up without a separate check.
  EXPECT_EQ(tournament.FindCompetitor(2), nullptr);
  EXPECT_EQ(tournament.FindCompetitor(-1), nullptr);
  EXPECT_EQ(tournament.FindCompetitor(32767), nullptr);
}

}  // namespace
}  // namespace qlx::test
