/*
 * Connects the battle session to the tutorial logic. Each method builds a short-lived
 * BattleTutorial around the session and forwards one event or question to it, so nothing may be
 * kept in that object between calls.
 */
#include "client/battle/BattleSession.h"
#include "client/battle/BattleTutorial.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameUnit.h"

namespace qlx {

void BattleSession::RegisterTutorialTriggers(GameScript& script, const std::string& name) {
  BattleTutorial(*this).OnTrigger(script, name);
}

void BattleSession::UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit) {
  BattleTutorial(*this).UpdateSteps(unit);
}

void BattleSession::OnTutorialEquip(const IntrusivePtr<GameUnit>& unit) {
  BattleTutorial(*this).OnEquip(unit);
}

bool BattleSession::TutorialAllowsSelection() { return BattleTutorial(*this).AllowsSelection(); }

void BattleSession::OnTutorialUnitSelected(const GameUnit& unit) {
  BattleTutorial(*this).OnUnitSelected(unit);
}

// The hint-closed handlers serve as plain callbacks of hint screens and have no object of their
// own. They ask Peek() for the current session and do nothing if there is none.
void BattleSession::OnTutorialStartHintClosed() {
  if (BattleSession* session = Peek()) BattleTutorial(*session).OnStartHintClosed();
}

void BattleSession::OnTutorialApHintClosed() {
  if (BattleSession* session = Peek()) BattleTutorial(*session).OnApHintClosed();
}

void BattleSession::OnTutorialFinishHintClosed() {
  if (BattleSession* session = Peek()) BattleTutorial(*session).OnFinishHintClosed();
}

void BattleSession::OnTutorialContainerHintClosed() {
  if (BattleSession* session = Peek()) BattleTutorial(*session).OnContainerHintClosed();
}

}  // namespace qlx
