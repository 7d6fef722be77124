/*
 * Handles clicks and hovers on the battle toolbar's buttons. The handlers are static in style:
 * they find their GameScreen through the sender and look up the button's entry in the hud by the
 * sender's tag. A click then goes to the screen's command object, to a confirmation popup or to
 * the clan bonus panel, while hovering shows the action point cost near the pointer and leaving
 * resets it to 0.
 */
#include "client/battle/BattleCommands.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int16_t kDefaultBonusCost = 1;
// Added to the pointer position, so a pointer at (200, 100) puts the cost at (170, 98).
const Vector2f kHoverCostOffset{-30.0f, -2.0f};

GameScreen* ToolbarScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GameScreen*>(sender->GetScreen()) : nullptr;
}

// Uses Peek and tests for null because a button event may arrive when no session exists.
bool ToolbarBattleRuns() {
  const BattleSession* session = BattleSession::Peek();
  return session != nullptr && session->battleRunning;
}

}  // namespace

void GameScreen::OnToolbarButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = ToolbarScreenOf(sender);
  if (screen == nullptr || !ToolbarBattleRuns()) return;
  BattleSession& session = BattleSession::Instance();
  const ToolbarEntry entry = screen->hud.GetToolbarEntry(static_cast<int32_t>(sender->GetTag()));
  switch (entry.kind) {
    case ToolbarEntry::kItem:
      screen->commands_->UseToolbarItem(entry.protoId, entry.nearAlly != 0);
      break;
    case ToolbarEntry::kKamikaze:
      // Nothing is spent here; the bonus is used only in OnKamikazeConfirmed, after the player
      // agrees.
      ShowQuestionPopup(Localize(u"$hierarchy.hint.kamikaze_suicide_popup"), kName, &OnKamikazeConfirmed);
      break;
    case ToolbarEntry::kClanBonus:
      if (screen->clanBonusPanel) screen->clanBonusPanel->SetVisible(!screen->clanBonusPanel->IsVisible());
      // These steps run whether the click opened or closed the panel: the pending choice is
      // dropped, the unit selected again and the action mode reset, before the panel is refreshed
      // from that state.
      session.pendingClanBonus = -1;
      screen->commands_->SelectUnit(session.selectedUnitId, true);
      screen->commands_->SetActionMode(0, 0);
      screen->UpdateClanBonusPanel();
      break;
    default:
      screen->commands_->UseBonus(entry.kind);
      break;
  }
}

// The battle may end while the question is open, so the running check is made again before the
// bonus is used.
void GameScreen::OnKamikazeConfirmed(const IntrusivePtr<GUIScreen>& popup) {
  auto* screen = dynamic_cast<GameScreen*>(popup.get());
  if (screen != nullptr && ToolbarBattleRuns()) screen->commands_->UseBonus(ToolbarEntry::kKamikaze);
}

void GameScreen::OnToolbarButtonHover(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = ToolbarScreenOf(sender);
  const BattleSession* session = BattleSession::Peek();
  if (screen == nullptr || session == nullptr || !session->unitManager) return;
  const IntrusivePtr<GameUnit> unit = session->unitManager->FindActiveUnit(session->selectedUnitId);
  if (!unit) return;
  const ToolbarEntry entry = screen->hud.GetToolbarEntry(static_cast<int32_t>(sender->GetTag()));
  int32_t cost = 0;
  if (entry.kind == ToolbarEntry::kKamikaze || entry.kind == ToolbarEntry::kTrapPickUp) {
    cost = kDefaultBonusCost;
  } else if (entry.kind == ToolbarEntry::kItem && entry.protoId != 0) {
    // A temporary item is built from the prototype just to ask its cost, which depends on the
    // selected unit's stats. Entries of other kinds keep cost 0.
    Stuff item;
    item.SetPrototype(entry.protoId);
    cost = item.GetUseCost(&unit->GetStats());
  }
  screen->commands_->ShowApCost(screen->pointerPosition + kHoverCostOffset, 0, cost, false);
}

void GameScreen::OnToolbarButtonLeave(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = ToolbarScreenOf(sender);
  if (screen == nullptr || !ToolbarBattleRuns()) return;
  screen->commands_->ShowApCost(screen->pointerPosition + kHoverCostOffset, 0, 0, false);
}

}  // namespace qlx
