/*
 * Decodes one diplomacy record into locals and copies them to the fields only once the stream has
 * proved good.
 */
#include "game/model/ClanDiplomacyTag.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool ClanDiplomacyTag::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int16_t readClan = 0;
  int8_t readState = 0;
  int64_t readTime = 0;
  stream >> readClan >> readState;
  // Reading a time for another state would eat eight bytes of the next record in a block.
  if ((readState == 2 || readState == 4) && !stream.HasReadError()) stream >> readTime;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanDiplomacyTag::Read: truncated record";
    return false;
  }
  clanId = readClan;
  state = readState;
  time = readTime;
  return true;
}

}  // namespace qlx
