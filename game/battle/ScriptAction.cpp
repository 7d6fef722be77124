/*
 * Reads one script action from XML: its name, the triggers it enables and disables, and its state
 * changes. The lists keep the order in which the key table delivers the children, and repeated
 * tags add entries.
 */
#include "game/battle/ScriptAction.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/ChangeStateObj.h"

namespace qlx {

namespace {

void AddChange(ScriptAction& action, const IntrusivePtr<XMLElement>& element) {
  // An element without children is logged and dropped, so no empty change gets into the list.
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty ChangeStateObject found";
    return;
  }
  action.changes.push_back(MakeIntrusive<ChangeStateObj>(*element));
}

const XMLKeyTable<ScriptAction>& ActionKeys() {
  using V = const XMLKeyValue&;
  // Built in a lambda because the handler for unknown tags has to be set before the table becomes
  // const. Such tags are logged and reading is not aborted by the handler.
  static const XMLKeyTable<ScriptAction> keys = [] {
    XMLKeyTable<ScriptAction> table = {
        {"name", [](ScriptAction& a, V v) { a.name = v.text; }},
        {"trigger_enable", [](ScriptAction& a, V v) { a.enable.push_back(v.text); }},
        {"trigger_disable", [](ScriptAction& a, V v) { a.disable.push_back(v.text); }},
        {"changestate", [](ScriptAction& a, V v) { AddChange(a, v.element); }},
    };
    table.SetUnknownChild(
        [](ScriptAction&, V v) { LogLine(LogLevel::Warning) << "Invalid ScriptAction Tag: " << v.name; });
    return table;
  }();
  return keys;
}

}  // namespace

ScriptAction::ScriptAction(const XMLElement& element) { ActionKeys().Read(*this, element); }

ScriptAction::ScriptAction(const ScriptAction& other) = default;

ScriptAction::~ScriptAction() = default;

}  // namespace qlx
