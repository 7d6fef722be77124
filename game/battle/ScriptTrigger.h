#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ScriptCondition;
class XMLElement;

// A script trigger: fires when all its conditions hold and then names the action to run.
class ScriptTrigger : public Counted {
 public:
  // Reads "name", "enabled", "condition" (repeatable) and "action" (the last counts); other children are
  // skipped. A condition without a kind tag is not added; an empty one is logged.
  explicit ScriptTrigger(const XMLElement& element);
  // A copy with copies of the conditions.
  ScriptTrigger(const ScriptTrigger& other);
  ~ScriptTrigger() override;

  bool fired = false;
  std::string name;
  bool enabled = true;
  std::vector<IntrusivePtr<ScriptCondition>> conditions;
  std::string action;
};

}  // namespace qlx
