#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class GameUnitManager;
class Map;
class ScriptAction;
class ScriptBind;
class ScriptTrigger;
class XMLElement;

// A map setting's battle script: binds name places and objects of the map, triggers test conditions on
// them every 200 ms and run actions that switch triggers and change bound objects. The setting keeps the
// parsed script; every battle works on its own copy. Problems are warnings that never stop the script.
// The trigger and action names that actions and triggers refer to are resolved to positions when a script
// is made and at Init; a name that names nothing is reported once per script, when first used.
class GameScript : public Counted {
 public:
  // Hears every fired trigger: the script and the trigger's name.
  using Callback = std::function<void(GameScript&, const std::string&)>;

  // Evaluations are at least this far apart (ms).
  static constexpr int64_t kCheckInterval = 200;
  // A reset puts the last evaluation this far ahead of now (ms).
  static constexpr int64_t kStartDelay = 1500;

  // Parses a "script" element; null or childless logs "Invalid or empty GameScript found".
  explicit GameScript(const XMLElement* element);
  // The copy for one battle: new binds, triggers and conditions, new actions sharing their state changes;
  // then reset.
  GameScript(const GameScript& other);
  GameScript& operator=(const GameScript&) = delete;
  ~GameScript() override;

  // False for a null or childless element.
  bool IsValid() const { return valid_; }

  // Drops units and map, clears the initialisation and the callback; the first evaluation comes
  // kStartDelay + kCheckInterval ms from now.
  void Reset();
  // Keeps units and map, resolves every bind in name order and the trigger and action names again.
  void Init(IntrusivePtr<GameUnitManager> units, IntrusivePtr<Map> map);
  // Evaluates the enabled triggers when initialised and kCheckInterval ms have passed.
  void Update();
  // Disables, then enables the named triggers and applies the state changes of the action.
  void RunAction(const std::string& name);

  // The object of that name or null; a miss logs a warning. Triggers and actions: the first in file order.
  IntrusivePtr<ScriptBind> FindBind(const std::string& name) const;
  IntrusivePtr<ScriptTrigger> FindTrigger(const std::string& name) const;
  IntrusivePtr<ScriptAction> FindAction(const std::string& name) const;
  // The unit's cell, the bound item's cell, a rectangle's centre, else (-1, -1).
  CellPoint GetBindCell(const std::string& name) const;

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  bool IsInitialized() const { return initialized_; }
  const std::string& GetName() const { return name_; }
  const std::map<std::string, IntrusivePtr<ScriptBind>>& GetBinds() const { return binds_; }
  const std::vector<IntrusivePtr<ScriptTrigger>>& GetTriggers() const { return triggers_; }
  const std::vector<IntrusivePtr<ScriptAction>>& GetActions() const { return actions_; }

 private:
  void ReadBind(const IntrusivePtr<XMLElement>& element);
  void ReadTrigger(const IntrusivePtr<XMLElement>& element);
  void ReadAction(const IntrusivePtr<XMLElement>& element);
  // An action's trigger lists as positions; the names that name no trigger wait for the first run.
  struct ResolvedAction {
    std::vector<size_t> disable;
    std::vector<size_t> enable;
    std::vector<std::string> missing;
  };

  bool Evaluate(const ScriptBind& bind, int32_t kind, int32_t value, const std::string& place) const;
  void ApplyChanges(const ScriptAction& action) const;
  // Positions of the first trigger and action of each name, the triggers' actions and the actions'
  // trigger lists.
  void ResolveNames();
  void RunActionAt(size_t position);
  // The warning of a missing name, once per name.
  void ReportMissingTrigger(const std::string& name);
  void ReportMissingAction(const std::string& name);

  std::string name_;
  std::map<std::string, IntrusivePtr<ScriptBind>> binds_;
  std::vector<IntrusivePtr<ScriptTrigger>> triggers_;
  std::vector<IntrusivePtr<ScriptAction>> actions_;
  IntrusivePtr<GameUnitManager> units_;
  IntrusivePtr<Map> map_;
  bool initialized_ = false;
  int64_t lastCheck_ = 0;
  Callback callback_;
  bool valid_ = false;
  std::unordered_map<std::string, size_t> triggerPositions_;
  std::unordered_map<std::string, size_t> actionPositions_;
  // Parallel to triggers_ and actions_.
  std::vector<std::optional<size_t>> triggerActions_;
  std::vector<ResolvedAction> resolvedActions_;
  std::set<std::string> reportedTriggers_;
  std::set<std::string> reportedActions_;

  friend struct GameScriptKeys;
};

}  // namespace qlx
