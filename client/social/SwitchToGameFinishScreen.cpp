/*
 * Ends the battle and opens its results: the battle's overlays close, the game client pauses, and
 * a pushed transition later runs an action that resets the battle and pushes the results screen.
 */
#include "client/social/SwitchToGameFinishScreen.h"

#include <memory>

#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/social/GameFinishScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void SwitchToResultsAction::perform() {
  BattlePort& battle = BattlePortRegistry::Get();
  // The reset ends the battle whose type the results screen shows.
  const int32_t gameType = battle.GetGameType();
  battle.Reset();
  GUIManager::Instance().PushScreen(MakeIntrusive<GameFinishScreen>(gameType), 0, true);
}

void SwitchToGameFinishScreen() {
  BattlePortRegistry::Get().CloseOverlayScreens();
  // Pausing before the transition keeps received commands waiting during the fade too.
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToResultsAction>());
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
