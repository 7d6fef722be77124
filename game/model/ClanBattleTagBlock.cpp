/*
 * Reads the fame records of a clan and answers lookups and sums by walking the list. The records
 * are collected in a local vector that replaces tags only after the last one was read.
 */
#include "game/model/ClanBattleTagBlock.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool ClanBattleTagBlock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ClanBattleTagBlock::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<ClanBattleTag>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<ClanBattleTag>();
    if (!tag->Read(file)) return false;
    read.push_back(std::move(tag));
  }
  tags = std::move(read);
  return true;
}

IntrusivePtr<ClanBattleTag> ClanBattleTagBlock::FindByClan(int16_t clanId) const {
  for (const auto& tag : tags) {
    if (tag->opponentClanId == clanId) return tag;
  }
  return nullptr;
}

int32_t ClanBattleTagBlock::SumScores() const {
  // A list from Read fits 32 bits: 65535 records of −32768 give −2147450880.
  int32_t sum = 0;
  for (const auto& tag : tags) sum += tag->score;
  return sum;
}

// Penalties score 0 or less, so penalties of −100 and −50 beside a win of 300 give −150 here and
// 150 in SumScores.
int32_t ClanBattleTagBlock::SumPenaltyScores() const {
  int32_t sum = 0;
  for (const auto& tag : tags) {
    if (tag->IsPenalty()) sum += tag->score;
  }
  return sum;
}

}  // namespace qlx
