/*
 * Keeps diplomacy entries in a map keyed by clan id and refills it from a counted run of records.
 * The new map is built aside and moved in after the last record, so a failure midway keeps the old
 * entries.
 */
#include "game/model/ClanDiplomacyTagBlock.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

bool ClanDiplomacyTagBlock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ClanDiplomacyTagBlock::Read: truncated record";
    return false;
  }
  std::map<int16_t, IntrusivePtr<ClanDiplomacyTag>> read;
  for (uint32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<ClanDiplomacyTag>();
    if (!tag->Read(file)) return false;
    read[tag->clanId] = tag;
  }
  tags = std::move(read);
  return true;
}

void ClanDiplomacyTagBlock::Set(const IntrusivePtr<ClanDiplomacyTag>& tag) {
  // A null tag is dropped, because CollectByState dereferences the stored pointers unchecked.
  if (tag) tags[tag->clanId] = tag;
}

void ClanDiplomacyTagBlock::Remove(int16_t clanId) { tags.erase(clanId); }

IntrusivePtr<ClanDiplomacyTag> ClanDiplomacyTagBlock::Find(int16_t clanId) const {
  const auto found = tags.find(clanId);
  return found == tags.end() ? nullptr : found->second;
}

void ClanDiplomacyTagBlock::CollectByState(int8_t state, std::set<int64_t>& clanIds) const {
  for (const auto& [clanId, tag] : tags) {
    // The set is added to, not cleared, so calls for several states accumulate.
    if (tag->state == state) clanIds.insert(clanId);
  }
}

}  // namespace qlx
