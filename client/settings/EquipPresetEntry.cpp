/*
 * Builds the hint line of a preset entry by giving a temporary Stuff the entry's prototype and
 * modifications and asking it for markup and name.
 */
#include "client/settings/EquipPresetEntry.h"

#include "engine/core/text/TextLocalizer.h"
#include "game/model/Stuff.h"

namespace qlx {

// Indexed in step with upgrades: the key at position i names slot i.
const std::array<const char16_t*, 5> EquipPresetEntry::kUpgradeSlotKeys = {
    u"$hierarchy.stuff.silencer", u"$hierarchy.stuff.optic.suboptic",
    u"$hierarchy.stuff.weapon.subgrenadelauncher", u"$hierarchy.stuff.weapon.subsword",
    u"$hierarchy.stuff.laser"};

std::u16string EquipPresetEntry::Describe() const {
  if (prototypeId == 0) return {};
  Stuff item;
  item.SetPrototype(prototypeId);
  if (!item.prototype) return {};
  item.modifications.Assign(modifications);
  // Unwrapped: one entry is one line.
  std::u16string text = item.GetIconMarkup() + u" " + item.GetDisplayName(false);
  // Kind 1 is a weapon; other items end here, without upgrade names.
  if (item.prototype->GetKind() != 1) return text;
  for (size_t slot = 0; slot < upgrades.size(); ++slot) {
    if (upgrades[slot] == 0) continue;
    text += u" + ";
    text += Localize(kUpgradeSlotKeys[slot]);
  }
  return text;
}

}  // namespace qlx
