#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanDiplomacyTag.h"

namespace qlx {

class BaseFile;

// A clan's diplomatic states towards other clans, one entry per clan, ordered by clan id.
class ClanDiplomacyTagBlock : public Counted {
 public:
  // uint16 count, then the tags; a later tag of a clan replaces the earlier. False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  // Inserts or replaces the entry of the tag's clan.
  void Set(const IntrusivePtr<ClanDiplomacyTag>& tag);
  void Remove(int16_t clanId);
  void Clear() { tags.clear(); }
  IntrusivePtr<ClanDiplomacyTag> Find(int16_t clanId) const;
  // Adds the clan id of every entry in the state.
  void CollectByState(int8_t state, std::set<int64_t>& clanIds) const;

  std::map<int16_t, IntrusivePtr<ClanDiplomacyTag>> tags;
};

}  // namespace qlx
