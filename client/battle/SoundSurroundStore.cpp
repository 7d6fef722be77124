/*
 * Builds a map setting's sound set on first request and returns the same shared object afterwards.
 */
#include "client/battle/SoundSurroundStore.h"

#include "client/battle/SoundSurround.h"
#include "engine/core/xml/XMLElement.h"
#include "game/battle/MapSetting.h"

namespace qlx {

IntrusivePtr<SoundSurround> SoundSurroundStore::Get(const MapSetting& setting) {
  // Returning before the map lookup keeps settings without sounds from adding a null entry.
  if (!setting.soundSurroundElement) return nullptr;
  IntrusivePtr<SoundSurround>& set = sets_[setting.id];
  if (!set) set = MakeIntrusive<SoundSurround>(setting.soundSurroundElement.get());
  return set;
}

}  // namespace qlx
