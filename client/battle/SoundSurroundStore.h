#pragma once

#include <cstdint>
#include <map>

#include "client/battle/SoundSurround.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class MapSetting;

// One ambient sound set per map setting, built on first use and kept for the life of the process, so
// every battle on a setting shares it. Reset with the singletons.
class SoundSurroundStore {
 public:
  static SoundSurroundStore& Instance() { return Singleton<SoundSurroundStore>::Instance(); }

  // The set of the setting; null for a setting without a "soundsurround" element.
  IntrusivePtr<SoundSurround> Get(const MapSetting& setting);
  size_t Size() const { return sets_.size(); }

 private:
  std::map<uint16_t, IntrusivePtr<SoundSurround>> sets_;
};

}  // namespace qlx
