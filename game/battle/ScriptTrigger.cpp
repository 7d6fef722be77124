/*
 * Builds a trigger from XML and copies it. The key table stores the plain fields directly and
 * hands each condition element to a helper, which parses it and appends it to the trigger, so
 * conditions keep the order in which they are read.
 */
#include "game/battle/ScriptTrigger.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/ScriptCondition.h"

namespace qlx {

namespace {

void AddCondition(ScriptTrigger& trigger, const IntrusivePtr<XMLElement>& element) {
  // The null test comes first because both the child check and the constructor below dereference
  // the element.
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty ScriptCondition found";
    return;
  }
  auto condition = MakeIntrusive<ScriptCondition>(*element);
  // A condition that names just an object tests nothing, so it is dropped here without a log line.
  if (condition->HasKind()) trigger.conditions.push_back(condition);
}

const XMLKeyTable<ScriptTrigger>& TriggerKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<ScriptTrigger> keys = {
      {"name", [](ScriptTrigger& t, V v) { t.name = v.text; }},
      {"enabled", [](ScriptTrigger& t, V v) { t.enabled = StringToBool(v.text); }},
      {"condition", [](ScriptTrigger& t, V v) { AddCondition(t, v.element); }},
      {"action", [](ScriptTrigger& t, V v) { t.action = v.text; }},
  };
  return keys;
}

}  // namespace

ScriptTrigger::ScriptTrigger(const XMLElement& element) { TriggerKeys().Read(*this, element); }

ScriptTrigger::ScriptTrigger(const ScriptTrigger& other)
    : Counted(other), fired(other.fired), name(other.name), enabled(other.enabled), action(other.action) {
  conditions.reserve(other.conditions.size());
  // Each condition is cloned rather than shared, so a change to a condition of one trigger does
  // not show in the other.
  for (const auto& condition : other.conditions)
    conditions.push_back(MakeIntrusive<ScriptCondition>(*condition));
}

ScriptTrigger::~ScriptTrigger() = default;

}  // namespace qlx
