#include "client/lobby/LobbyClanPanel.h"

#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/ClanData.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

// The player list of the own clan's members.
constexpr int32_t kLobbyClanMemberList = 3;

}  // namespace

void LobbyClanPanel::UpdateClanBonusPanel() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ClanData>& clan = client.GetClanData();
  if (!clan || !screen_.IsLoaded()) return;
  if (const IntrusivePtr<GUIComponent> info = screen_.GetComponent("claninfo"))
    info->SetCaptionText(
        ClanInfoScreen::BuildClanInfoText(clan, client.GetPlayerList(kLobbyClanMemberList), false));
  ClanInfoScreen::FillClanBonuses(screen_.GetComponent("bonusroot"), clan);
}

}  // namespace qlx
