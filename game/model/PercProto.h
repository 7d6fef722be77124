#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "game/model/PerkIdSet.h"
#include "game/model/UnitStats.h"

namespace qlx {

class XMLElement;

// A unit or clan perk prototype from a "perc" element. Perks that share a name key form a chain of
// ranks: a perk that requires a same-named perk is that perk's next rank.
class PercProto : public Counted {
 public:
  explicit PercProto(const XMLElement& element);

  std::u16string GetName() const;
  std::u16string GetDescription() const;
  // "#{icon}", or "#{icon_s}" when small; empty without an icon.
  std::u16string GetIconMarkup(bool small) const;

  std::u16string name;  // a "$hierarchy." key, or empty
  std::u16string description;
  std::u16string icon;
  uint16_t category = 0;
  uint16_t id = 0xFFFF;
  bool implantant = false;  // costs no feature point; never counted or offered
  UnitStats bonus;
  std::vector<int16_t> unlockSkills;  // skill indices
  uint16_t requiredLevel = 0;         // compared as signed 16-bit
  PerkIdSet requiredPerks;
  // Minimum effective parameters and skills; unset ones (−1000, −100) always hold.
  UnitStats requirements;
};

}  // namespace qlx
