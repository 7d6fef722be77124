/*
 * Moves the client into the battle behind a transition screen. SwitchToGameScreen closes what is
 * open, pauses the client and pushes the transition, whose action later starts the battle and
 * lifts the pause.
 */
#include "client/battle/SwitchToGameScreen.h"

#include <memory>

#include "client/battle/BattleSession.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

void SwitchToGameAction::perform() {
  // Start comes first so that the battle is running before the client is released.
  BattleSession::Instance().Start();
  GameClient::Instance().SetPaused(false);
}

void SwitchToGameScreen() {
  // The storage screen closes with the activities below; its pending changes are not sent.
  if (UnitStorageScreen* storage = UnitStorageScreen::FindOpen()) storage->SetNoSend(true);
  GameClient& client = GameClient::Instance();
  client.CloseActivities(0);
  client.SetPaused(true);
  GUIManager& gui = GUIManager::Instance();
  // A GUIScreen is closed through its own Close; another kind of screen is popped from the
  // manager.
  if (const IntrusivePtr<Screen> top = gui.GetTopScreen(); top && top->GetName() == "PreGameScreen") {
    if (auto* screen = dynamic_cast<GUIScreen*>(top.get())) {
      screen->Close(nullptr);
    } else {
      gui.PopScreen(top);
    }
  }
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToGameAction>());
  gui.PushScreen(transition, 0, true);
}

}  // namespace qlx
