#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanTag.h"

namespace qlx {

class BaseFile;

// The name cache of clans, in the order received.
class ClanTagBlock : public Counted {
 public:
  ClanTagBlock() = default;
  // Reads the record when a stream is given.
  explicit ClanTagBlock(const IntrusivePtr<BaseFile>& file);

  // int16 count, then the tags; a count below 1 empties the block. False (this unchanged) on a truncated
  // record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  // Null for id 0 or no match.
  IntrusivePtr<ClanTag> Find(uint16_t id) const;
  bool Remove(uint16_t id);
  void Add(IntrusivePtr<ClanTag> tag);
  // The display name (withIcon) or the markup-free name alone; empty for an unknown id.
  std::u16string GetClanText(uint16_t id, bool withIcon) const;

  std::vector<IntrusivePtr<ClanTag>> tags;
};

}  // namespace qlx
