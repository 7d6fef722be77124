/*
 * Holds the list of bonuses and reduces it to what the shop needs: the strongest discount of one
 * kind, or the sets of unlocked ids. Read replaces the list as a whole, and both queries test
 * expiry at the moment of the call, so their answers can change without a new Read.
 */
#include "game/model/ShopBonusManager.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopBonus.h"

namespace qlx {

ShopBonusManager::ShopBonusManager() = default;
ShopBonusManager::~ShopBonusManager() = default;

bool ShopBonusManager::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ShopBonusManager::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<ShopBonus>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto bonus = MakeIntrusive<ShopBonus>();
    if (!bonus->Read(file)) return false;  // logged there
    read.push_back(std::move(bonus));
  }
  // Reached only when every bonus was read; an early return above drops the partial list and keeps
  // the old one.
  bonuses = std::move(read);
  return true;
}

IntrusivePtr<ShopBonus> ShopBonusManager::GetBestDiscount(int32_t kind) const {
  IntrusivePtr<ShopBonus> best;
  for (const auto& bonus : bonuses) {
    if (bonus->kind != kind || bonus->IsExpired()) continue;
    // The strict comparison lets the earlier bonus win a tie, as with two values of 99 and 120,
    // which are both capped to the same factor.
    if (!best || bonus->GetPriceFactor() < best->GetPriceFactor()) best = bonus;
  }
  return best;
}

void ShopBonusManager::CollectUnlocks(std::set<uint16_t>& stuffIds, std::set<uint16_t>& outfitIds,
                                      std::set<uint16_t>& featureIds) const {
  stuffIds.clear();
  outfitIds.clear();
  featureIds.clear();
  for (const auto& bonus : bonuses) {
    if (bonus->IsExpired()) continue;
    uint16_t stuffId = 0;
    uint16_t outfitId = 0;
    uint16_t featureId = 0;
    // The result can be ignored because the ids stay 0 for other kinds, and 0 is filtered out
    // below.
    bonus->GetUnlocks(stuffId, outfitId, featureId);
    if (stuffId != 0) stuffIds.insert(stuffId);
    if (outfitId != 0) outfitIds.insert(outfitId);
    if (featureId != 0) featureIds.insert(featureId);
  }
}

}  // namespace qlx
