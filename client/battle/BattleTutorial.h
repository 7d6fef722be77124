#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class BattleSession;
class GameScript;
class GameUnit;

// The tutorial battle's steps and the beginner hints of the battle screen, over the battle's state: the
// step counter, the finish time and the screen's hint slots live in the session, the equipment hint's
// flag in the battle's hint flags.
class BattleTutorial {
 public:
  static constexpr const char* kScriptName = "tutorial1";
  static constexpr const char* kSound = "/sound/exchange_complete.ogg";
  // The prototype that stands for no weapon.
  static constexpr uint16_t kNoWeaponProto = 59000;
  static constexpr int64_t kFinishDelayMs = 2000;

  explicit BattleTutorial(BattleSession& session) : session_(session) {}

  // A player, not a spectator, in a battle whose script is the tutorial's.
  bool IsActive() const;
  // The script's trigger callback; other names and other scripts change nothing.
  void OnTrigger(const GameScript& script, const std::string& name);
  // Selecting waits for the first hint of the tutorial.
  bool AllowsSelection() const;
  // A unit with a visual was selected: the first one shows the action-point hint.
  void OnUnitSelected(const GameUnit& unit);
  void OnEquip(const IntrusivePtr<GameUnit>& unit);
  // The screen's beginner hints for the unit shown (may be null) and the bubble of the second step.
  void UpdateSteps(const IntrusivePtr<GameUnit>& unit);
  // The finish hint, 2 s of system time after the last trigger.
  void CheckFinish(int64_t systemNow);

  void OnStartHintClosed();
  void OnApHintClosed();
  void OnFinishHintClosed();
  void OnContainerHintClosed();

 private:
  void ShowBubble(const GameScript& script, const char16_t* key, const std::string& bind);
  void HideBubble();
  void UpdateHintSlots(const IntrusivePtr<GameUnit>& unit);
  void UpdateZoneBubble();
  bool IsInsideBind(const std::string& bind, CellPoint cell) const;

  BattleSession& session_;
};

}  // namespace qlx
