/*
 * Writes the online counts and the tutorial progress into named components of the lobby screen.
 * The components are looked up anew on each call and skipped when absent, so a layout may leave
 * some out. The screen is held by reference and must outlive this object.
 */
#include "client/lobby/LobbyButtons.h"

#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr size_t kOnlineTextLimit = 200;
constexpr size_t kTutorialCounter = 2;

}  // namespace

void LobbyButtons::UpdateOnlineCount() {
  const IntrusivePtr<LocationArea>& area = GameClient::Instance().GetCurrentArea();
  if (!area) return;
  // One text serves twice, as the counter's caption and the title's hint: the current area's
  // players come first, then the sum from the location manager.
  const std::u16string text = FormatText(
      Localize(u"$hierarchy.Screen.Main.online"),
      {static_cast<int32_t>(area->players), LocationManager::Instance().SumPlayers()}, kOnlineTextLimit);
  if (const IntrusivePtr<GUIComponent> counter = screen_.GetComponent("onlinecounter"))
    counter->SetCaptionText(text);
  if (const IntrusivePtr<GUIComponent> title = screen_.GetComponent("areatitle")) {
    title->SetHintText(text);
    title->SetCaptionText(area->GetTitle());
  }
}

void LobbyButtons::UpdateTutorialButtons() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Without a player the counter reads as 0, the same as a tutorial not yet begun.
  const int16_t level = player ? player->counters[kTutorialCounter] : int16_t{0};
  const IntrusivePtr<GUIComponent> first = screen_.GetComponent("tutorial1btn");
  const IntrusivePtr<GUIComponent> second = screen_.GetComponent("tutorial2btn");
  if (first) first->SetEnabled(level == 0);
  // From 1 on, the first button is disabled and the second hidden.
  if (level >= 1) {
    if (second) {
      second->SetVisible(false);
      second->SetEnabled(true);
    }
    // The hint is searched for through the first button, so without that button its text is left
    // alone.
    if (const IntrusivePtr<GUIComponent> hint = first ? first->FindComponent("hint", true) : nullptr)
      hint->SetCaption(u"$hierarchy.Screen.Main.tutorialcomplete_hint");
    return;
  }
  if (second) {
    // Reached at 0, where only the first button is usable, and also for a negative counter, where
    // both end up disabled.
    second->SetEnabled(false);
    second->SetHint(u"$hierarchy.Screen.Main.tutorialdisablehint");
  }
}

}  // namespace qlx
