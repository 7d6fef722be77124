/*
 * Each method makes a fresh screen and pushes it through the GUI manager with the same two
 * arguments, except the reward, which goes to ShowReward with its prize; the class keeps no record
 * of what it has opened.
 */
#include "client/lobby/LobbyPopups.h"

#include "client/items/HintScreen.h"
#include "client/items/LevelupScreen.h"
#include "client/social/rewards/ShowNextReward.h"
#include "client/social/tournament/TourTimeScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/PrizeNotify.h"

namespace qlx {

void LobbyPopups::OpenReward(const IntrusivePtr<PrizeNotify>& prize) { ShowReward(prize); }

void LobbyPopups::OpenLevelup() {
  GUIManager::Instance().PushScreen(MakeIntrusive<LevelupScreen>(), 0, true);
}

void LobbyPopups::OpenTourTime() {
  GUIManager::Instance().PushScreen(MakeIntrusive<TourTimeScreen>(), 0, true);
}

void LobbyPopups::OpenTabHint(const std::u16string& text) {
  GUIManager::Instance().PushScreen(MakeIntrusive<HintScreen>(text), 0, true);
}

}  // namespace qlx
