/*
 * Gathers the state of the player, the client and the lobby into one input, lets
 * PlanRandomGamePanel decide what is due, and applies the returned plan to the screen's
 * components. The memory behind the decision is shared by the whole process, so its time gaps hold
 * across lobby screens. Components are looked up again on each run, and one that is missing is
 * skipped without stopping the rest.
 */
#include "client/lobby/LobbyRandomGamePanel.h"

#include <string>

#include "client/lobby/LobbyRandomPanel.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr size_t kAutoBattleCreditCounter = 3;
constexpr int32_t kRandomPanelNewGameTab = 2;
constexpr float kBlinkSize = 38.0f;
constexpr uint32_t kBlinkColour = 0xAAFF0000u;
constexpr uint32_t kBlinkFaded = 0x00FF0000u;
constexpr int64_t kBlinkMs = 500;

// Hangs one short-lived node under the button's own node; a button without a node gets none. The
// alpha falls from 0xAA to 0 over the same 500 ms as the lifetime, so each blink needs a new call.
void AddNewGameBlink(const GUIComponent& button) {
  const IntrusivePtr<KeyframeNode>& parent = button.GetNode();
  if (!parent) return;
  auto blink = MakeIntrusive<SceneNode>();
  blink->SetTimer(parent->GetTimer(), true, true);
  blink->SetVisualProperties(VisualProperties(kBlinkSize, kBlinkSize, -1.0f, -1.0f));
  blink->SetColor(kBlinkColour);
  blink->SetPositionXYZ(2.0f, -1.0f, 0.0f);
  blink->SetLifetime(kBlinkMs);
  // The key's time is taken from the node's own clock, so SetTimer has to come before Now().
  auto fade = MakeIntrusive<Keyframe>(blink->Now() + kBlinkMs);
  fade->SetColor(kBlinkFaded);
  blink->AddKeyframe(fade);
  parent->AddChild(blink);
}

IntrusivePtr<GUIComponent> RandomPanelChild(const IntrusivePtr<GUIComponent>& panel,
                                            const std::string& name) {
  return panel ? panel->FindComponent(name, true) : nullptr;
}

}  // namespace

void LobbyRandomGamePanel::UpdateRandomGamePanel(bool force) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<GUIComponent> newGameTab = screen_.GetTabButton(kRandomPanelNewGameTab);
  RandomPanelInput input;
  input.now = static_cast<int64_t>(GetFileTimeNow(true));
  input.full = force;
  // Without a player the time is 0, so far in the past that the abort penalty is long over.
  input.abortTime = player ? player->attackTime : 0;
  input.wantToFight = client.IsAutoCombat();
  input.currentTab = LobbyState::Instance().GetCurrentTab();
  input.newGameTabVisible = newGameTab && newGameTab->IsVisible();
  // The lambda holds the client by reference and runs, if at all, inside the planning call below.
  input.findOverloaded = [&client] { return client.FindOverloadedUnit(); };
  const RandomPanelPlan plan = PlanRandomGamePanel(input, RandomPanelMemory::Instance());
  if (!plan.run) return;

  const IntrusivePtr<GUIComponent> button = screen_.GetComponent("randomgamebutton");
  const IntrusivePtr<GUIComponent> panel = screen_.GetComponent("randomgamepanel");
  if (plan.checked) {
    if (button) button->SetEnabled(plan.buttonEnabled);
    if (const IntrusivePtr<GUIComponent> message = screen_.GetComponent("overloadedmsg")) {
      message->SetVisible(plan.messageVisible);
      if (plan.messageVisible) message->SetCaptionText(plan.message);
    }
  }
  if (const IntrusivePtr<GUIComponent> cash = screen_.GetComponent("randcash")) {
    // The plan does not track the credit, so the caption is rewritten on each run that passes the
    // gap.
    const int16_t credit = player ? player->counters[kAutoBattleCreditCounter] : int16_t{0};
    cash->SetCaptionText(WidenString(std::to_string(credit)) + u"#{ec}");
  }
  if (plan.captionChanged) {
    if (panel) panel->SetVisible(plan.panelVisible);
    if (button) button->SetCaptionText(plan.caption);
  }
  // Without a countdown the timer fields of the plan are unset and must not be applied; the panel
  // is hidden by the caption step when the flag goes off.
  if (plan.countdown) {
    if (const IntrusivePtr<GUIComponent> timer = RandomPanelChild(panel, "timer")) {
      timer->SetCaptionText(plan.timerText);
      timer->SetVisible(plan.timerVisible);
    }
    if (const IntrusivePtr<GUIComponent> hint = RandomPanelChild(panel, "timermsg"))
      hint->SetCaptionText(plan.timerMessage);
    if (plan.blink && newGameTab) AddNewGameBlink(*newGameTab);
  }
}

}  // namespace qlx
