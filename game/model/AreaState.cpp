/*
 * Reads one area record into a temporary and copies it over the object once the stream has proved
 * complete.
 */
#include "game/model/AreaState.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool AreaState::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  AreaState read;
  stream >> read.areaId >> read.players >> read.ownerClanId;
  // Reading the count of an ownerless area would swallow bytes that belong to whatever follows the
  // record.
  if (read.ownerClanId != 0 && !stream.HasReadError()) stream >> read.ownerCount;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "AreaState::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

}  // namespace qlx
