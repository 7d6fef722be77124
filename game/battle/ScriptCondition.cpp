/*
 * Turns the children of a condition element into one test on a bind. Each kind tag sets both the
 * kind and its operand, a number in value or a bind name in place, so whoever evaluates the
 * condition must look at the kind first to know which operand counts.
 */
#include "game/battle/ScriptCondition.h"

#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

// The condition tags, in the order of their kinds.
const XMLKeyTable<ScriptCondition>& ConditionKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<ScriptCondition> keys = {
      {"object", [](ScriptCondition& c, V v) { c.object = v.text; }},
      {"is_alive",
       [](ScriptCondition& c, V v) {
         c.kind = ScriptCondition::kIsAlive;
         c.value = ToInt(v.text);
       }},
      {"has_state",
       [](ScriptCondition& c, V v) {
         c.kind = ScriptCondition::kHasState;
         c.value = ToInt(v.text);
       }},
      {"in_place",
       [](ScriptCondition& c, V v) {
         // Leaves value untouched, so it stays -1 or keeps the number of an earlier kind tag.
         c.kind = ScriptCondition::kInPlace;
         c.place = v.text;
       }},
  };
  return keys;
}

}  // namespace

ScriptCondition::ScriptCondition(const XMLElement& element) { ConditionKeys().Read(*this, element); }

ScriptCondition::~ScriptCondition() = default;

}  // namespace qlx
