/*
 * Loads a tournament from a server stream and answers questions about its state, round times and
 * matches. Read takes a mode byte, fills a copy of the object and assigns it back at the end, so a
 * failed read costs stream bytes but leaves the tournament as it was. The file-local readers build
 * new competitors, matches and tags, because copies of a tournament share the objects behind their
 * pointers. The time methods work from settings.startTime and settings.roundHours, and the
 * searches rely on rounds being stored oldest first.
 */
#include "game/model/Tournament.h"

#include <limits>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"

namespace qlx {

namespace {

constexpr int64_t kHourTicks = 36000000000;
// A tenth of kHourTicks, so multiplying it by a round's length in hours gives a tenth of that
// round.
constexpr int64_t kSixMinuteTicks = 3600000000;

// a + b x c, held at the int64 limits instead of overflowing.
int64_t AddProductSaturated(int64_t a, int64_t b, int64_t c) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t product = 0;
  int64_t sum = 0;
  // A product that overflows has two nonzero factors, so their signs alone tell which limit it
  // passed. The result is then the limit itself, and a is no longer added.
  if (__builtin_mul_overflow(b, c, &product)) return (b < 0) != (c < 0) ? kMin : kMax;
  // A sum can overflow only when both terms have the same sign, so the sign of the product picks
  // the limit.
  if (__builtin_add_overflow(a, product, &sum)) return product < 0 ? kMin : kMax;
  return sum;
}

// Returns false so that a reader can log the error and fail in one statement.
bool TournamentTruncated() {
  LogLine(LogLevel::Error) << "Tournament::Read: truncated record";
  return false;
}

// n competitors in the form of the mode; false at the first that fails.
bool ReadCompetitors(const IntrusivePtr<BaseFile>& file, int8_t mode,
                     std::vector<IntrusivePtr<Competitor>>& out) {
  BaseFile& stream = *file;
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) return TournamentTruncated();
  for (uint32_t i = 0; i < count; ++i) {
    auto competitor = MakeIntrusive<Competitor>();
    if (mode == 1) stream >> competitor->playerId;
    stream >> competitor->number >> competitor->flags;
    // Checked per entry, so a short stream stops here instead of filling the list with default
    // competitors up to the announced count.
    if (stream.HasReadError()) return TournamentTruncated();
    if (mode == 2) {
      auto tag = MakeIntrusive<PlayerTag>();
      if (!tag->Read(file, true)) return false;  // logged there
      competitor->tag = tag;
    }
    out.push_back(std::move(competitor));
  }
  return true;
}

// Rounds are appended in stream order, which makes the last element the latest round for
// FindCompetitorMatch and CollectOpenMatches. A round without matches is still stored, so the
// round indices stay in step with the stream.
bool ReadRounds(const IntrusivePtr<BaseFile>& file, std::vector<Tournament::Round>& out) {
  BaseFile& stream = *file;
  uint16_t roundCount = 0;
  stream >> roundCount;
  if (stream.HasReadError()) return TournamentTruncated();
  for (uint32_t r = 0; r < roundCount; ++r) {
    uint16_t matchCount = 0;
    stream >> matchCount;
    if (stream.HasReadError()) return TournamentTruncated();
    Tournament::Round round;
    for (uint32_t m = 0; m < matchCount; ++m) {
      auto match = MakeIntrusive<Match>();
      if (!match->Read(file)) return false;  // logged there
      round.push_back(std::move(match));
    }
    out.push_back(std::move(round));
  }
  return true;
}

}  // namespace

// Both places get a tag object at once, so ReadWinners can read into them without creating any,
// and a place marked as absent keeps its empty tag.
Tournament::Winners::Winners() : places{MakeIntrusive<PlayerTag>(), MakeIntrusive<PlayerTag>()} {}

Tournament::Tournament() = default;
Tournament::Tournament(const Tournament& other) = default;
Tournament& Tournament::operator=(const Tournament& other) = default;
Tournament::~Tournament() = default;

// Assigning a fresh Winners replaces the tag objects rather than emptying them, since a copy of
// the tournament may still point to the old ones. The standing is left as it is.
void Tournament::Reset() {
  marker = 0;
  settings.Reset();
  competitors.clear();
  rounds.clear();
  winners = Winners();
}

bool Tournament::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int8_t mode = 0;
  stream >> mode;
  if (stream.HasReadError()) return TournamentTruncated();
  // Starting from a copy keeps whatever the mode does not send: the winners in mode 1, the
  // competitors and rounds in mode 0.
  Tournament read(*this);
  if (!read.settings.Read(file)) return false;  // logged there
  if (mode != 1 && !read.ReadWinners(file)) return false;
  if (mode != 0) {
    read.competitors.clear();
    read.rounds.clear();
    if (!ReadCompetitors(file, mode, read.competitors) || !ReadRounds(file, read.rounds)) return false;
  }
  *this = read;
  return true;
}

bool Tournament::ReadWinners(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // The places are read into new tags. Reading into the present ones would change them before the
  // record is known to be complete, and would also change copies that share them.
  Winners read;
  for (auto& place : read.places) {
    bool present = false;
    stream >> present;
    if (stream.HasReadError()) return TournamentTruncated();
    if (present && !place->Read(file, true)) return false;  // logged there
  }
  // The stream order differs from the declaration order in Winners: currentRound comes third here,
  // after the two competitor counts.
  stream >> read.registeredCount >> read.competitorCount >> read.currentRound >> read.matchCount >>
      read.matchNumber;
  if (stream.HasReadError()) return TournamentTruncated();
  winners = read;
  return true;
}

// Both bits are masked but only the open one may remain. State 3 (open and started) gives 1 and is
// running; state 5 (open and finished) gives 5 and is not.
bool Tournament::IsRunning() const {
  return (settings.state & (TournamentSettings::kStateOpen | TournamentSettings::kStateFinished)) ==
         TournamentSettings::kStateOpen;
}

int64_t Tournament::RoundBaseTime(int32_t round) const {
  if (round <= 0) return settings.startTime;
  // Rounds follow each other without a gap: with roundHours 24, round 2 starts 48 hours after
  // startTime.
  return AddProductSaturated(settings.startTime, round, settings.roundHours * kHourTicks);
}

int64_t Tournament::GetRoundStartTime(int32_t round, int32_t slot) const {
  if (slot == 0) return 0;
  // Slot n lies 2n - 1 tenths into the round. For roundHours 24 a tenth is 144 minutes, so slot 3
  // starts 5 x 144 = 720 minutes, or 12 hours, after the round's base time.
  return AddProductSaturated(RoundBaseTime(round), 2 * static_cast<int64_t>(slot) - 1,
                             settings.roundHours * kSixMinuteTicks);
}

IntrusivePtr<Match> Tournament::FindCompetitorMatch(int16_t competitor, int32_t& round, int32_t& match,
                                                    int32_t& side) const {
  // Testing before the decrement lets the unsigned index run from the last round down to 0 and end
  // there; with no rounds the body is not entered.
  for (size_t r = rounds.size(); r-- > 0;) {
    for (size_t m = 0; m < rounds[r].size(); ++m) {
      const IntrusivePtr<Match>& held = rounds[r][m];
      for (size_t s = 0; s < held->competitors.size(); ++s) {
        if (held->competitors[s] != competitor) continue;
        round = static_cast<int32_t>(r);
        match = static_cast<int32_t>(m);
        side = static_cast<int32_t>(s);
        return held;
      }
    }
  }
  round = -1;
  match = -1;
  side = -1;
  return nullptr;
}

// Earlier rounds are not looked at, even if they hold undecided matches. The output is cleared
// first, so it ends up empty when there are no rounds, and it shares the match objects with the
// tournament.
void Tournament::CollectOpenMatches(std::vector<IntrusivePtr<Match>>& out) const {
  out.clear();
  if (rounds.empty()) return;
  for (const auto& match : rounds.back()) {
    if (!MatchIsDecided(*match)) out.push_back(match);
  }
}

IntrusivePtr<Competitor> Tournament::FindCompetitor(int32_t index) const {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // value.
  if (index < 0 || static_cast<size_t>(index) >= competitors.size()) return nullptr;
  return competitors[static_cast<size_t>(index)];
}

}  // namespace qlx
