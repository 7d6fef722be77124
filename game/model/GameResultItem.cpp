/*
 * Reads the game result message: the player's own summary, then a counted list of rows for the
 * other players. Both readers fill local objects first and hand them over only once the stream has
 * shown no error, so a failure halfway leaves the caller's data as it was.
 */
#include "game/model/GameResultItem.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/PlayerTag.h"

namespace qlx {

GameResultItem::~GameResultItem() = default;

bool GameResultItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  auto readTag = MakeIntrusive<PlayerTag>();
  if (!readTag->Read(file, true)) return false;
  uint16_t readScore = 0;
  uint16_t readExperience = 0;
  uint16_t readValue3 = 0;
  *file >> readScore >> readExperience >> readValue3;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "GameResultItem::Read: truncated record";
    return false;
  }
  tag = std::move(readTag);
  score = readScore;
  rawExperience = readExperience;
  value3 = readValue3;
  return true;
}

bool ReadGameResult(const IntrusivePtr<BaseFile>& file, GameResultSummary& summary,
                    std::vector<IntrusivePtr<GameResultItem>>& rows) {
  GameResultSummary readSummary;
  // This read also rejects a null file, which is why the code below can dereference it unchecked.
  if (!readSummary.Read(file)) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ReadGameResult: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<GameResultItem>> readRows;
  for (uint32_t i = 0; i < count; ++i) {
    auto row = MakeIntrusive<GameResultItem>();
    // One bad row drops the whole message, including the rows already read.
    if (!row->Read(file)) return false;
    readRows.push_back(std::move(row));
  }
  summary = readSummary;
  rows = std::move(readRows);
  return true;
}

}  // namespace qlx
