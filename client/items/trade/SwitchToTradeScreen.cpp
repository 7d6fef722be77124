/*
 * Opens a trade in two stages: the function checks the nick and pushes a transition, and the
 * transition's action later replaces any open trade screen with a new one. The action owns a copy
 * of the nick, because the caller's string may be gone by then.
 */
#include "client/items/trade/SwitchToTradeScreen.h"

#include <memory>

#include "client/items/trade/TradeScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/chat/IsValidNick.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void SwitchToTradeAction::perform() {
  GUIManager& manager = GUIManager::Instance();
  if (const IntrusivePtr<Screen> open = manager.FindScreen(TradeScreen::kName)) manager.PopScreen(open);
  manager.PushScreen(MakeIntrusive<TradeScreen>(partnerNick_), 0, true);
}

void SwitchToTradeScreen(const std::string& partnerNick) {
  if (!IsValidNick(partnerNick)) {
    LogLine(LogLevel::Warning) << "SwitchToTradeScreen: refused partner nick";
    return;
  }
  BattlePortRegistry::Get().CloseOverlayScreens();
  // TradeScreen::Update lifts this pause on its first pass.
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToTradeAction>(partnerNick));
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
