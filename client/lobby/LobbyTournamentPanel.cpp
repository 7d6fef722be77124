#include "client/lobby/LobbyTournamentPanel.h"

#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/Player.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr int32_t kTourPanelTab = 6;
constexpr int32_t kTourPanelFallbackTab = 4;
constexpr uint16_t kTourPanelStateMask = 0x09;  // open, not finished and not closed
constexpr uint8_t kTourPanelActivatedAccount = 0x02;
constexpr uint16_t kTourPanelAdmin = 0x80;
constexpr uint16_t kTourPanelMembersOnly = 0x40;

}  // namespace

void LobbyTournamentPanel::UpdateTournamentPanel() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Tournament>& tournament = client.GetTournament();
  const IntrusivePtr<GUIComponent> button = screen_.GetTabButton(kTourPanelTab);
  if (!tournament || !button) return;
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const uint16_t state = tournament->settings.state;
  const bool shown = (state & kTourPanelStateMask) == 1 &&
                     (client.GetAccount().flags & kTourPanelActivatedAccount) != 0 &&
                     ((player && (player->flags & kTourPanelAdmin) != 0) ||
                      tournament->standing.state >= TournamentStanding::kStateJoined ||
                      (state & kTourPanelMembersOnly) == 0);
  if (shown == button->IsVisible()) return;
  button->SetVisible(shown);
  screen_.LayoutTabs();
  if (!shown && LobbyState::Instance().GetCurrentTab() == kTourPanelTab)
    screen_.SelectTab(kTourPanelFallbackTab);
}

}  // namespace qlx
