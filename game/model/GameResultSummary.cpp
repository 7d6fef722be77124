/*
 * Reads one player's battle summary from the stream into a local copy and assigns it only after
 * the error check.
 */
#include "game/model/GameResultSummary.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool GameResultSummary::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  GameResultSummary read;
  // Outcome and reserved2 take one byte each in the stream but are int32 members; extracting
  // straight into those would consume four bytes each and shift every later field.
  uint8_t readOutcome = 0;
  uint8_t readReserved2 = 0;
  stream >> read.unitsKilled >> read.unitsLost >> read.damageTaken >> read.damageGiven >> read.reserved1 >>
      readOutcome >> readReserved2 >> read.experience >> read.elapsed >> read.reserved3 >>
      read.expModifiers >> read.money >> read.reserved4;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "GameResultSummary::Read: truncated record";
    return false;
  }
  read.outcome = readOutcome;
  read.reserved2 = readReserved2;
  *this = read;
  return true;
}

}  // namespace qlx
