#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ChangeStateObj;
class XMLElement;

// A named script action: triggers to disable and enable, and state changes of bound objects.
class ScriptAction : public Counted {
 public:
  // Reads "name", "trigger_enable", "trigger_disable" and "changestate" (all but the name repeatable).
  explicit ScriptAction(const XMLElement& element);
  // A copy of the name lists that shares the state changes.
  ScriptAction(const ScriptAction& other);
  ~ScriptAction() override;

  std::string name;
  std::vector<std::string> disable;
  std::vector<std::string> enable;
  std::vector<IntrusivePtr<ChangeStateObj>> changes;
};

}  // namespace qlx
