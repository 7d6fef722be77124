/*
 * Reads a player's battle entry into locals, including a fresh player record, and commits them
 * together at the end so that a failure at any stage changes nothing.
 */
#include "game/model/PlayerItem.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

PlayerItem::PlayerItem(IntrusivePtr<Player> record) : player(std::move(record)) {}

PlayerItem::~PlayerItem() = default;

bool PlayerItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint8_t readFlags = 0;
  int8_t readTeam = 0;
  int8_t readColour = 0;
  int32_t readTimeLeft = 0;
  int8_t readStatus = 0;
  stream >> readFlags >> readTeam >> readColour >> readTimeLeft >> readStatus;
  // Must come before Player::Read, which returns false without logging on a stream that has
  // already failed.
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerItem::Read: truncated record";
    return false;
  }
  auto readPlayer = MakeIntrusive<Player>(0, std::string(), false);
  if (!readPlayer->Read(file)) return false;
  bool hasResult = false;
  stream >> hasResult;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerItem::Read: truncated record";
    return false;
  }
  // Starting from the current values means that a stream without a result keeps the old result and
  // awards.
  GameResultSummary readResult = result;
  AwardCounters readAwards = awards;
  if (hasResult && (!readResult.Read(file) || !readAwards.Read(file))) return false;

  battleFlags = readFlags;
  team = readTeam;
  colour = readColour;
  timeLeft = readTimeLeft;
  status = readStatus;
  // Swaps in a new object, so pointers to the previous player do not see the update.
  player = std::move(readPlayer);
  result = readResult;
  awards = readAwards;
  return true;
}

}  // namespace qlx
