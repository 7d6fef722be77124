#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "game/model/AwardSetting.h"

namespace qlx {

class XMLElement;

// The settings of the 18 personal awards, by award id; the game settings loader fills it from its
// "awards" element.
class AwardManager {
 public:
  static AwardManager& Instance() { return Singleton<AwardManager>::Instance(); }

  // Hands "award0" … "award17" (names compared exactly) to their settings; a later one of the same name
  // overwrites. A missing or empty element logs a warning and changes nothing.
  void Parse(const IntrusivePtr<XMLElement>& element);

  // The award's settings; null for an id outside 0..17.
  const AwardSetting* Find(int32_t id) const;

  std::array<AwardSetting, 18> settings{};
};

}  // namespace qlx
