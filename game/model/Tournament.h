#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/TournamentSettings.h"
#include "game/model/TournamentStanding.h"

namespace qlx {

class BaseFile;
class Competitor;
class Match;
class PlayerTag;

// A knock-out tournament as the server last sent it: settings, winners, competitors, rounds of matches and
// the signed-in player's standing.
class Tournament : public Counted {
 public:
  using Round = std::vector<IntrusivePtr<Match>>;

  // The summary block: the two placed players, the current round and the counts.
  struct Winners {
    Winners();
    std::array<IntrusivePtr<PlayerTag>, 2> places;  // empty tags when none
    int8_t currentRound = -1;
    int16_t registeredCount = 0;
    int16_t competitorCount = 0;
    int16_t matchCount = 0;
    int16_t matchNumber = 0;
  };

  Tournament();
  Tournament(const Tournament& other);
  Tournament& operator=(const Tournament& other);
  ~Tournament() override;

  void Reset();
  // int8 mode, the settings; unless mode 1 the winners; unless mode 0 uint16 n competitors (mode 1 with
  // int64 player id; int16 number, uint8 flags; mode 2 with a brief tag) and uint16 r rounds of uint16 m
  // matches. Mode 0 keeps the competitors and rounds. False (this unchanged) on a truncated record or a
  // failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Per place: bool present, then a brief tag; int16 registeredCount, competitorCount, int8 currentRound,
  // int16 matchCount, matchNumber. False (this unchanged) on a truncated record or a failed stream.
  bool ReadWinners(const IntrusivePtr<BaseFile>& file);

  // Open and not finished.
  bool IsRunning() const;
  // The start of the round (startTime for round 0 and below), in 100 ns units.
  int64_t RoundBaseTime(int32_t round) const;
  // Slot 1..5 lies at the first, third ... ninth tenth of the round; 0 for slot 0.
  int64_t GetRoundStartTime(int32_t round, int32_t slot) const;
  // The competitor's match in the latest round holding it (matches in order, side 0 first); null with -1
  // in all three when absent.
  IntrusivePtr<Match> FindCompetitorMatch(int16_t competitor, int32_t& round, int32_t& match,
                                          int32_t& side) const;
  // The undecided matches of the last round.
  void CollectOpenMatches(std::vector<IntrusivePtr<Match>>& out) const;
  // The competitor of the index; null outside the sequence.
  IntrusivePtr<Competitor> FindCompetitor(int32_t index) const;

  TournamentSettings settings;
  std::vector<IntrusivePtr<Competitor>> competitors;
  std::vector<Round> rounds;
  Winners winners;
  TournamentStanding standing;
  int32_t marker = 0;
};

}  // namespace qlx
