/*
 * Fills the award settings from XML through a key table that is built once, on first use. Parse
 * gives the table and the element to the generic reader, whose handlers pass a matching child on
 * to the Parse of its award slot.
 */
#include "game/model/AwardManager.h"

#include <string>

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

XMLKeyTable<AwardManager> BuildAwardKeys() {
  XMLKeyTable<AwardManager> keys = {};
  // The bound has to match the size of settings, because operator[] does not check it.
  for (size_t id = 0; id < 18; ++id) {
    // The id is captured by value, since the handlers outlive the loop.
    keys.Add({"award" + std::to_string(id),
              [id](AwardManager& manager, const XMLKeyValue& v) { manager.settings[id].Parse(v.element); }});
  }
  return keys;
}

const XMLKeyTable<AwardManager>& AwardKeys() {
  static const XMLKeyTable<AwardManager> keys = BuildAwardKeys();
  return keys;
}

}  // namespace

void AwardManager::Parse(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "AwardManager::Parse() failed";
    return;
  }
  AwardKeys().Read(*this, *element);
}

const AwardSetting* AwardManager::Find(int32_t id) const {
  if (id < 0 || id >= static_cast<int32_t>(settings.size())) return nullptr;
  return &settings[static_cast<size_t>(id)];
}

}  // namespace qlx
