/*
 * Fills a setting from an XML element through a static table that ties each key to a field and its
 * converter, then reports whether the id is usable.
 */
#include "game/model/LocationSetting.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

const XMLKeyTable<LocationSetting>& LocationSettingKeys() {
  using S = LocationSetting;
  static const XMLKeyTable<S> keys = {
      {"gametype", XMLField(&S::gameType, ToInt)},
      {"settingid", XMLField(&S::settingId, StringToUShort)},
  };
  return keys;
}

}  // namespace

bool LocationSetting::Parse(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty LocationSetting found";
    // This gives the present validity, not a flat false: an object that already holds a nonzero
    // settingId still returns true.
    return IsValid();
  }
  LocationSettingKeys().Read(*this, *element);
  return IsValid();
}

}  // namespace qlx
