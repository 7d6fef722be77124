/*
 * Reads the threshold and rewards of one award level from an XML element into an existing setting.
 * A key table maps each tag to a field and its parser, and the ability name is converted to its
 * kind index on the way in.
 */
#include "game/model/AwardLevelSetting.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/model/Ability.h"

namespace qlx {

namespace {

const XMLKeyTable<AwardLevelSetting>& AwardLevelKeys() {
  using L = AwardLevelSetting;
  static const XMLKeyTable<L> keys = {
      {"counter", XMLField(&L::counter, ToInt)},
      {"exp", XMLField(&L::exp, ToInt)},
      {"money", XMLField(&L::money, ToInt)},
      {"artrank", XMLField(&L::artrank, ToInt)},
      {"artmaxlevel", XMLField(&L::artmaxlevel, StringToUShort)},
      {"protoid", XMLField(&L::protoid, StringToUShort)},
      {"abilitycnt", XMLField(&L::abilitycnt, StringToUShort)},
      {"ability", XMLField(&L::ability, AbilityKindFromName)},
  };
  return keys;
}

}  // namespace

void AwardLevelSetting::Parse(const IntrusivePtr<XMLElement>& element) {
  // A null or childless element is logged and leaves the setting as it was; the null test must
  // come first because the child check dereferences the element.
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "AwardLevelSetting::Parse() failed";
    return;
  }
  AwardLevelKeys().Read(*this, *element);
}

}  // namespace qlx
