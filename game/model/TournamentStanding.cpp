/*
 * Reads the signed-in player's standing, whose record is longer when the state equals
 * kStateJoined. The result is gathered in a copy and assigned at the end, so a failure changes
 * nothing.
 */
#include "game/model/TournamentStanding.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/PlayerTag.h"

namespace qlx {

TournamentStanding::TournamentStanding() : opponent(MakeIntrusive<PlayerTag>()) {}

bool TournamentStanding::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // For other states the copy carries over the old timeMask, battleTime and opponent.
  TournamentStanding read(*this);
  stream >> read.state >> read.round;
  if (read.state == kStateJoined && !stream.HasReadError()) {
    stream >> read.timeMask >> read.battleTime;
    if (!stream.HasReadError()) {
      // A new tag is needed because the copy still shares the present opponent object.
      auto tag = MakeIntrusive<PlayerTag>();
      if (!tag->Read(file, true)) return false;  // logged there
      read.opponent = tag;
    }
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "TournamentStanding::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

}  // namespace qlx
