/*
 * Loads the clan rankings from one record: first the rank items, keyed by clan id, then the award
 * rows of the tables that carry them. Both parts are built aside and moved in together at the end,
 * so items and rows come from the same record.
 */
#include "game/model/ClanTop.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

constexpr int32_t kLastTable = 10;

bool CarriesRows(int32_t kind) { return IsClanTopPrimaryKind(kind) || kind == kLastTable; }

}  // namespace

// Kind 10 is even too but lies outside the bound, which is why CarriesRows has to name it
// separately.
bool IsClanTopPrimaryKind(int32_t kind) { return kind >= 0 && kind <= 8 && kind % 2 == 0; }

bool ClanTop::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanTop::Read: truncated record";
    return false;
  }
  std::map<uint16_t, IntrusivePtr<ClanRankItem>> readItems;
  for (uint32_t i = 0; i < count; ++i) {
    auto item = MakeIntrusive<ClanRankItem>();
    if (!item->Read(file)) return false;
    readItems[item->clanId] = item;
  }
  // Starts from the current rows, since the record has none for kinds 1, 3, 5, 7 and 9 and those
  // tables must keep theirs.
  auto readRows = rows;
  for (int32_t kind = 0; kind < kClanTopTables; ++kind) {
    if (!CarriesRows(kind)) continue;
    for (Row& row : readRows[static_cast<size_t>(kind)]) {
      uint8_t awardCount = 0;
      stream >> row.rowValue >> awardCount;
      row.awards.clear();
      for (int32_t i = 0; i < awardCount && !stream.HasReadError(); ++i) {
        int16_t award = 0;
        stream >> award;
        if (!stream.HasReadError()) row.awards.push_back(award);
      }
      if (stream.HasReadError()) {
        LogLine(LogLevel::Error) << "ClanTop::Read: truncated record";
        return false;
      }
    }
  }
  items = std::move(readItems);
  rows = std::move(readRows);
  return true;
}

}  // namespace qlx
