/*
 * Extends the header's stream form with a text, a map setting and a seed, read and written in the
 * same order. Read works on a copy and assigns it back only after the whole record was read.
 */
#include "game/model/GameParams.h"

#include "engine/core/base/Random.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

GameParams::GameParams() {
  do {
    // Zero is tested after the narrowing, which could itself produce it.
    seed = static_cast<int32_t>(Rand());
  } while (seed == 0);
}

bool GameParams::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  GameParams read(*this);
  read.ReadFields(stream);
  stream >> read.extraText >> read.mapSettingId >> read.seed;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "GameParams::Read: truncated record";
    return false;
  }
  // Level 0 skips the adjustments to a player's level.
  read.Validate(0);
  *this = read;
  return true;
}

void GameParams::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  WriteFields(*file);
  *file << extraText << mapSettingId << seed;
}

}  // namespace qlx
