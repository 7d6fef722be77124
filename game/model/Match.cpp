/*
 * Reads one tournament match and answers two separate questions about its outcome, one from the
 * scores and one from the winner byte.
 */
#include "game/model/Match.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

Match::~Match() = default;

bool Match::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // A default object is enough here, since the record supplies every field and nothing old has to
  // be kept.
  Match read;
  stream >> read.winner;
  for (size_t side = 0; side < read.competitors.size(); ++side)
    stream >> read.competitors[side] >> read.scores[side];
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "Match::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

// The winner is not consulted: a match at 0:0 is undecided even if its winner byte is set.
bool MatchIsDecided(const Match& match) { return match.scores[0] != 0 || match.scores[1] != 0; }

bool MatchHasWinner(const Match& match) { return match.winner >= 1 && match.winner <= 5; }

}  // namespace qlx
