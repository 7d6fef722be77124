/*
 * Decodes one clan rank record: the clan id, a short value and a value for each table in turn,
 * then one extra field. They go into a temporary item, and the stream is checked once at the end
 * before the fields are copied.
 */
#include "game/model/ClanRankItem.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool ClanRankItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  ClanRankItem read;
  stream >> read.clanId;
  for (int32_t table = 0; table < kClanTopTables; ++table) {
    stream >> read.shortValues[static_cast<size_t>(table)] >> read.values[static_cast<size_t>(table)];
  }
  stream >> read.extra;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanRankItem::Read: truncated record";
    return false;
  }
  clanId = read.clanId;
  shortValues = read.shortValues;
  values = read.values;
  extra = read.extra;
  return true;
}

}  // namespace qlx
