#include "client/lobby/LobbyClanHandlers.h"

#include "client/net/GameClient.h"
#include "client/social/tournament/TourSettingsScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// Bit of the player's flag word: may edit the tournament.
constexpr uint16_t kTourSettingsAdminFlag = 0x80;

}  // namespace

void OnMapInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnClanPowerButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentSettingsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!player || (player->flags & kTourSettingsAdminFlag) == 0) return;
  GUIManager::Instance().PushScreen(MakeIntrusive<TourSettingsScreen>(), 0, true);
}

void OnTournamentJoinButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentDescription(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
