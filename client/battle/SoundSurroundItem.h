#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class XMLElement;

// One ambient sound of a map setting: may play once the game clock has passed nextTime.
struct SoundSurroundItem {
  static constexpr int32_t kDefaultPeriod = 5000;

  // Reads an "item" element; an item without a sound is left with an empty sound.
  static SoundSurroundItem Read(const XMLElement* element);

  int64_t nextTime = 0;
  std::string sound;
  int32_t period = kDefaultPeriod;  // ms
};

}  // namespace qlx
