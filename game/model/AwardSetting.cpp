/*
 * Fills the settings of one award from XML with a static key table, built on the first parse. The
 * scalars are converted from the child's text, while a level child is handed on as an element to
 * the Parse of its level.
 */
#include "game/model/AwardSetting.h"

#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

XMLKeyTable<AwardSetting> BuildAwardSettingKeys() {
  XMLKeyTable<AwardSetting> keys = {
      {"factor",
       [](AwardSetting& s, const XMLKeyValue& v) { s.factor = static_cast<float>(ToDouble(v.text)); }},
      {"calctype", XMLField(&AwardSetting::calctype, ToInt)},
  };
  // The bound equals the size of levels, which operator[] does not check. There is no key for
  // "level0".
  for (size_t level = 1; level < 5; ++level) {
    keys.Add({"level" + std::to_string(level),
              [level](AwardSetting& s, const XMLKeyValue& v) { s.levels[level].Parse(v.element); }});
  }
  return keys;
}

const XMLKeyTable<AwardSetting>& AwardSettingKeys() {
  static const XMLKeyTable<AwardSetting> keys = BuildAwardSettingKeys();
  return keys;
}

}  // namespace

void AwardSetting::Parse(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "AwardSetting::Parse() failed";
    return;
  }
  AwardSettingKeys().Read(*this, *element);
}

}  // namespace qlx
