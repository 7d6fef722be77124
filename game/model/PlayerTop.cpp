/*
 * Decodes the top tables into locals and moves them into the object only once the whole record has
 * been read, so a failed read leaves the earlier tables and block in place.
 */
#include "game/model/PlayerTop.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

constexpr size_t kTablesWithValues = 2;

}  // namespace

PlayerTop::PlayerTop() : players(MakeIntrusive<PlayerTagBlock>()) {}

bool PlayerTop::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  auto readPlayers = MakeIntrusive<PlayerTagBlock>();
  if (!readPlayers->Read(file)) return false;
  std::array<std::vector<Entry>, 5> readTables{};
  for (size_t table = 0; table < readTables.size() && !stream.HasReadError(); ++table) {
    uint16_t count = 0;
    stream >> count;
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
      Entry entry;
      stream >> entry.index;
      // Tables 2 to 4 carry the index alone; taking a value there would shift every later field.
      if (table < kTablesWithValues) stream >> entry.value;
      // An entry cut off by a stream failure is dropped here, and the check after the pairs then
      // rejects the record.
      if (!stream.HasReadError()) readTables[table].push_back(entry);
    }
  }
  std::array<std::pair<int8_t, int8_t>, 10> readPairs{};
  for (auto& pair : readPairs) stream >> pair.first >> pair.second;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerTop::Read: truncated record";
    return false;
  }
  players = readPlayers;
  tables = std::move(readTables);
  pairs = readPairs;
  return true;
}

}  // namespace qlx
