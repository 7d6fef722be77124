/*
 * Fills a UserConfig with one of two recognisable contents by giving every equipment preset the
 * same entries and setting a title.
 */
#pragma once

#include <cstdint>

#include "client/settings/UserConfig.h"

namespace qlx::test {

// One of two different full contents (about 60 KB once saved): variant 0 or 1.
inline void FillSaverContents(UserConfig& config, int32_t variant) {
  EquipPresetEntry entry;
  entry.prototypeId = variant == 0 ? 50001 : 20001;
  entry.upgrades = {static_cast<uint16_t>(variant == 0 ? 50031 : 0), 0, 0, 0, 0};
  entry.modifications.SetSlot(0, static_cast<int8_t>(variant == 0 ? -1 : 3));
  EquipFavourites& favourites = config.GetEquipFavourites();
  for (int32_t u = 0; u < EquipFavourites::kUnits; ++u) {
    for (int32_t p = 0; p < EquipFavourites::kPresetsPerUnit; ++p) {
      EquipPreset& preset = *favourites.GetPreset(u, p);
      // The 72 copies in each preset of each unit make up the bulk of the saved size.
      preset.entries.assign(72, entry);
      preset.slots = {0, entry.prototypeId, 0};
    }
  }
  // The title changes together with the preset ids, so the two contents differ in both places.
  config.GetSettings().gameTitle = variant == 0 ? "first version" : "second version";
}

}  // namespace qlx::test
