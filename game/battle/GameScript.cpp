/*
 * Turns a script element into binds, triggers and actions, links them by position, and runs them
 * against a battle's units and map. Init ties each bind to a rectangle, unit or item, and Update
 * then tests the enabled triggers, runs the action of each one that fires and informs the
 * callback. Actions reach back into the same trigger list by switching entries on and off, so one
 * firing can change what the rest of the pass does. Units and items are looked up afresh at each
 * use, because a bind keeps just an id or a cell and a type.
 */
#include "game/battle/GameScript.h"

#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/ChangeStateObj.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/ScriptAction.h"
#include "game/battle/ScriptBind.h"
#include "game/battle/ScriptCondition.h"
#include "game/battle/ScriptTrigger.h"

namespace qlx {

namespace {

// These must equal the values of MapItem::GetType, since Init copies an item's type straight into
// the bind's kind and GetItemAt is later asked for that same kind.
constexpr int32_t kBindDoor = 1;
constexpr int32_t kBindContainer = 2;
constexpr int32_t kBindDestructible = 5;
const CellPoint kNoCell(-1, -1);

// Init may store other item types too; such binds count as resolved, but Evaluate returns false
// for them and ApplyChanges leaves them alone.
bool IsItemBind(int32_t kind) {
  return kind == kBindDoor || kind == kBindContainer || kind == kBindDestructible;
}

int64_t ScriptNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

}  // namespace

// Lives outside the unnamed namespace because the header befriends it under this name, which is
// what lets the handlers reach private members.
struct GameScriptKeys {
  static const XMLKeyTable<GameScript>& Get() {
    using V = const XMLKeyValue&;
    static const XMLKeyTable<GameScript> keys = [] {
      XMLKeyTable<GameScript> table = {
          {"name", [](GameScript& s, V v) { s.name_ = v.text; }},
          {"bind", [](GameScript& s, V v) { s.ReadBind(v.element); }},
          {"trigger", [](GameScript& s, V v) { s.ReadTrigger(v.element); }},
          {"action", [](GameScript& s, V v) { s.ReadAction(v.element); }},
      };
      // An unknown tag costs a warning and nothing more; the remaining children are still read.
      table.SetUnknownChild(
          [](GameScript&, V v) { LogLine(LogLevel::Warning) << "Invalid Script Tag: " << v.name; });
      return table;
    }();
    return keys;
  }
};

GameScript::GameScript(const XMLElement* element) {
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty GameScript found";
    return;
  }
  // Set before reading, so a script whose children are all rejected still counts as valid.
  valid_ = true;
  GameScriptKeys::Get().Read(*this, *element);
  // Names can be linked only after the whole element is read, as a trigger may refer to an action
  // that stands further down.
  ResolveNames();
}

// Triggers carry the enabled and fired flags, and binds carry the kind and unit id found by Init,
// so each copy needs its own objects or battles would disturb each other. The positions are worked
// out again instead of copied, and the sets of reported names start empty, which lets each copy
// warn once for itself.
GameScript::GameScript(const GameScript& other) : Counted(other), name_(other.name_), valid_(other.valid_) {
  for (const auto& [name, bind] : other.binds_) binds_.emplace(name, MakeIntrusive<ScriptBind>(*bind));
  triggers_.reserve(other.triggers_.size());
  for (const auto& trigger : other.triggers_) triggers_.push_back(MakeIntrusive<ScriptTrigger>(*trigger));
  actions_.reserve(other.actions_.size());
  for (const auto& action : other.actions_) actions_.push_back(MakeIntrusive<ScriptAction>(*action));
  ResolveNames();
  Reset();
}

GameScript::~GameScript() = default;

void GameScript::ReadBind(const IntrusivePtr<XMLElement>& element) {
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty ScriptBind found";
    return;
  }
  auto bind = MakeIntrusive<ScriptBind>(*element);
  // A later bind of the same name replaces the earlier one.
  binds_[bind->name] = bind;
}

void GameScript::ReadTrigger(const IntrusivePtr<XMLElement>& element) {
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty ScriptTrigger found";
    return;
  }
  triggers_.push_back(MakeIntrusive<ScriptTrigger>(*element));
}

void GameScript::ReadAction(const IntrusivePtr<XMLElement>& element) {
  if (element == nullptr || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty ScriptAction found";
    return;
  }
  actions_.push_back(MakeIntrusive<ScriptAction>(*element));
}

void GameScript::Reset() {
  units_ = nullptr;
  map_ = nullptr;
  initialized_ = false;
  // Puts the last check into the future: at 10000 ms it becomes 11500, and the interval test in
  // Update first passes at 11700.
  lastCheck_ = ScriptNow() + kStartDelay;
  callback_ = nullptr;
}

void GameScript::ResolveNames() {
  triggerPositions_.clear();
  actionPositions_.clear();
  // try_emplace keeps the position already stored, so with duplicate names the first entry wins,
  // in line with FindTrigger and FindAction.
  for (size_t i = 0; i < triggers_.size(); ++i) triggerPositions_.try_emplace(triggers_[i]->name, i);
  for (size_t i = 0; i < actions_.size(); ++i) actionPositions_.try_emplace(actions_[i]->name, i);
  // One slot for each trigger, empty until its action is found. Update reports an empty slot only
  // if the trigger names an action at all.
  triggerActions_.assign(triggers_.size(), std::nullopt);
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const auto found = actionPositions_.find(triggers_[i]->action);
    if (found != actionPositions_.end()) triggerActions_[i] = found->second;
  }
  // Starting from fresh entries keeps a second call, such as the one from Init, from appending the
  // same positions twice.
  resolvedActions_.assign(actions_.size(), ResolvedAction());
  for (size_t i = 0; i < actions_.size(); ++i) {
    ResolvedAction& resolved = resolvedActions_[i];
    const auto resolve = [this, &resolved](const std::vector<std::string>& names, std::vector<size_t>& out) {
      for (const std::string& name : names) {
        const auto found = triggerPositions_.find(name);
        if (found != triggerPositions_.end()) {
          out.push_back(found->second);
        } else {
          // Kept for RunActionAt to report, so a wrong name in an action that is never run stays
          // silent.
          resolved.missing.push_back(name);
        }
      }
    };
    resolve(actions_[i]->disable, resolved.disable);
    resolve(actions_[i]->enable, resolved.enable);
  }
}

void GameScript::ReportMissingTrigger(const std::string& name) {
  if (reportedTriggers_.insert(name).second) {
    LogLine(LogLevel::Warning) << "Script Trigger object not found: " << name;
  }
}

void GameScript::ReportMissingAction(const std::string& name) {
  if (reportedActions_.insert(name).second) {
    LogLine(LogLevel::Warning) << "Script Action object not found: " << name;
  }
}

// Leaves lastCheck_ alone, so the start delay counts from Reset and not from here. Each bind is
// tried as a rectangle first, then as a unit on its cell, then as an item there.
void GameScript::Init(IntrusivePtr<GameUnitManager> units, IntrusivePtr<Map> map) {
  initialized_ = true;
  units_ = std::move(units);
  map_ = std::move(map);
  ResolveNames();
  for (const auto& [name, bind] : binds_) {
    bind->kind = ScriptBind::kUnresolved;
    bind->unitId = 0;
    // Two different corners make an area, whatever stands in it. An area of a single cell has
    // equal corners and is therefore resolved as a unit or an item.
    if (bind->cell != bind->cell2) {
      bind->kind = ScriptBind::kRectangle;
      continue;
    }
    const IntrusivePtr<GameUnit> unit = units_ != nullptr ? units_->FindUnitAtCell(bind->cell) : nullptr;
    if (unit != nullptr) {
      bind->kind = ScriptBind::kUnit;
      // The id is kept rather than the unit, so the bind follows the unit when it moves and finds
      // nothing once it is no longer active.
      bind->unitId = unit->GetUnitId();
      continue;
    }
    if (map_ != nullptr) {
      for (const auto& item : map_->FindItemsAt(bind->cell)) {
        // The first item with a nonzero type decides the kind; others on the same cell are
        // ignored.
        if (item->GetType() != 0) {
          bind->kind = item->GetType();
          break;
        }
      }
    }
    if (bind->kind == ScriptBind::kUnresolved) {
      LogLine(LogLevel::Warning) << "Bind initialization failed for object: " << name;
    }
  }
}

// For the alive and in-place tests the value is the wanted answer, so 0 turns the question round:
// kIsAlive with value 0 holds once the object is gone. Combinations without a branch of their own,
// such as a rectangle as the object or an unresolved bind, give false and keep the trigger from
// firing.
bool GameScript::Evaluate(const ScriptBind& bind, int32_t kind, int32_t value,
                          const std::string& place) const {
  if (IsItemBind(bind.kind)) {
    const IntrusivePtr<MapItem> item =
        map_ != nullptr ? map_->GetItemAt(bind.cell, bind.kind, false) : nullptr;
    if (kind == ScriptCondition::kIsAlive) return (item != nullptr) == (value != 0);
    if (kind == ScriptCondition::kHasState) {
      // The state byte is compared as a signed number, so a stored 255 matches the value -1, not
      // 255.
      return item != nullptr && static_cast<int8_t>(item->GetStateByte()) == value;
    }
    return false;
  }
  if (bind.kind == ScriptBind::kUnit) {
    const IntrusivePtr<GameUnit> unit = units_ != nullptr ? units_->FindActiveUnit(bind.unitId) : nullptr;
    if (kind == ScriptCondition::kIsAlive) return (unit != nullptr) == (value != 0);
    if (kind == ScriptCondition::kInPlace) {
      const IntrusivePtr<ScriptBind> area = FindBind(place);
      // An unknown area or a missing unit counts as being outside, which satisfies a condition
      // whose value is 0.
      const bool inside = area != nullptr && unit != nullptr && area->ContainsCell(unit->GetCell());
      return inside == (value != 0);
    }
    return false;
  }
  return false;
}

void GameScript::Update() {
  if (!initialized_) return;
  const int64_t now = ScriptNow();
  if (now < lastCheck_ + kCheckInterval) return;
  // The next interval starts from the actual time, so after a long pause there is one pass and no
  // series of catch-up passes.
  lastCheck_ = now;
  // A callback may drop the battle's reference to this script; the trigger list is never resized.
  const IntrusivePtr<GameScript> self(RefCount() > 0 ? this : nullptr);
  for (size_t i = 0; i < triggers_.size(); ++i) {
    const IntrusivePtr<ScriptTrigger> trigger = triggers_[i];
    if (!trigger->enabled) continue;
    // Conditions are joined by "and", starting from true, so a trigger without conditions fires on
    // each pass while it is enabled.
    bool fired = true;
    for (const auto& condition : trigger->conditions) {
      const IntrusivePtr<ScriptBind> bind = FindBind(condition->object);
      // A condition whose object has no bind is skipped and does not fail the trigger. The lookup
      // comes before the test of the result so far, so missing binds are logged even after an
      // earlier condition has failed.
      if (bind == nullptr || !fired) continue;
      fired = Evaluate(*bind, condition->kind, condition->value, condition->place);
    }
    trigger->fired = fired;
    if (!fired) continue;
    if (!trigger->action.empty()) {
      if (triggerActions_[i]) {
        // Runs before the callback and at once, so a later trigger that this action disables is
        // skipped in this same pass, and one that it enables is already tested. The fired trigger
        // itself stays enabled unless an action disables it.
        RunActionAt(*triggerActions_[i]);
      } else {
        ReportMissingAction(trigger->action);
      }
    }
    if (callback_) {
      // A callback may call Reset or SetCallback, which would destroy the function while it runs;
      // the local copy stays alive until the call returns.
      const Callback callback = callback_;
      callback(*this, trigger->name);
    }
  }
}

void GameScript::RunAction(const std::string& name) {
  const auto found = actionPositions_.find(name);
  if (found == actionPositions_.end()) {
    ReportMissingAction(name);
    return;
  }
  RunActionAt(found->second);
}

void GameScript::RunActionAt(size_t position) {
  ResolvedAction& resolved = resolvedActions_[position];
  for (const std::string& name : resolved.missing) ReportMissingTrigger(name);
  // Cleared after reporting so that later runs skip the work; a new ResolveNames fills the list
  // again, and the set of reported names then prevents a second warning.
  resolved.missing.clear();
  // Disabling comes first, so a trigger named in both lists ends up enabled.
  for (const size_t trigger : resolved.disable) triggers_[trigger]->enabled = false;
  for (const size_t trigger : resolved.enable) triggers_[trigger]->enabled = true;
  ApplyChanges(*actions_[position]);
}

// Flag and highlight are independent: kUnchanged in either one leaves that part as it is, and the
// cell of an item bind can be highlighted even after its item is gone.
void GameScript::ApplyChanges(const ScriptAction& action) const {
  for (const auto& change : action.changes) {
    const auto found = binds_.find(change->object);
    if (found == binds_.end()) {
      LogLine(LogLevel::Warning) << "Invalid ScriptBinded name: " << change->object;
      continue;
    }
    const ScriptBind& bind = *found->second;
    if (IsItemBind(bind.kind)) {
      const IntrusivePtr<MapItem> item =
          map_ != nullptr ? map_->GetItemAt(bind.cell, bind.kind, false) : nullptr;
      if (item != nullptr && change->enable != ChangeStateObj::kUnchanged)
        item->SetActionFlag(change->enable != 0);
      if (change->highlight != ChangeStateObj::kUnchanged) {
        // Switching the highlight off is expressed by passing the cell (-1, -1).
        const CellPoint from = change->highlight != 0 ? bind.cell : kNoCell;
        BattleViewRegistry::Get().HighlightArea(from, from);
      }
    } else if (bind.kind == ScriptBind::kRectangle && change->highlight != ChangeStateObj::kUnchanged) {
      BattleViewRegistry::Get().HighlightArea(change->highlight != 0 ? bind.cell : kNoCell, bind.cell2);
    }
  }
}

// Unlike the reports for triggers and actions, this warning is not limited to once per name and
// appears on each failed lookup.
IntrusivePtr<ScriptBind> GameScript::FindBind(const std::string& name) const {
  const auto found = binds_.find(name);
  if (found != binds_.end()) return found->second;
  LogLine(LogLevel::Warning) << "Script Bind object not found: " << name;
  return nullptr;
}

IntrusivePtr<ScriptTrigger> GameScript::FindTrigger(const std::string& name) const {
  for (const auto& trigger : triggers_) {
    if (trigger->name == name) return trigger;
  }
  LogLine(LogLevel::Warning) << "Script Trigger object not found: " << name;
  return nullptr;
}

IntrusivePtr<ScriptAction> GameScript::FindAction(const std::string& name) const {
  for (const auto& action : actions_) {
    if (action->name == name) return action;
  }
  LogLine(LogLevel::Warning) << "Script Action object not found: " << name;
  return nullptr;
}

CellPoint GameScript::GetBindCell(const std::string& name) const {
  const IntrusivePtr<ScriptBind> bind = FindBind(name);
  if (bind == nullptr) return kNoCell;
  if (bind->kind == ScriptBind::kUnit) {
    const IntrusivePtr<GameUnit> unit = units_ != nullptr ? units_->FindActiveUnit(bind->unitId) : nullptr;
    return unit != nullptr ? unit->GetCell() : kNoCell;
  }
  if (IsItemBind(bind->kind)) {
    const IntrusivePtr<MapItem> item =
        map_ != nullptr ? map_->GetItemAt(bind->cell, bind->kind, false) : nullptr;
    return item != nullptr ? item->GetCell() : kNoCell;
  }
  if (bind->kind == ScriptBind::kRectangle) {
    // The sum is formed as int, so large coordinates do not overflow int16, and the division drops
    // the fraction: corners 2 and 5 give 7 / 2 = 3.
    return CellPoint(static_cast<int16_t>((bind->cell.x + bind->cell2.x) / 2),
                     static_cast<int16_t>((bind->cell.y + bind->cell2.y) / 2));
  }
  return kNoCell;
}

}  // namespace qlx
