/*
 * Answers clicks on the clan, tournament and map controls by opening a screen, sending a text
 * command or starting the browser. The handlers are free functions, so they fetch the player and
 * clan from the GameClient at each click and return quietly when these are missing. A clan power
 * upgrade takes two steps: the click opens a popup, and only its confirmation sends the command.
 */
#include "client/lobby/LobbyClanHandlers.h"

#include <optional>
#include <string>

#include "client/lobby/LobbyState.h"
#include "client/lobby/MapScreen.h"
#include "client/net/GameClient.h"
#include "client/net/WebSites.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/social/tournament/TourSettingsScreen.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/model/ClanData.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// Bit of the player's flag word: may edit the tournament.
constexpr uint16_t kTourSettingsAdminFlag = 0x80;
constexpr int64_t kTourGuideGapMs = 3000;
constexpr int32_t kClanPowerPopupFont = 1;

// A text command to the location key, flood check on; nothing for a refused line.
void ClanHandlersSay(const std::optional<std::u16string>& line) {
  if (!line) return;
  bool blocked = false;
  SendSay(std::string(), *line, blocked, true);
}

}  // namespace

// Trims a copy, so the shared site setting keeps its form; all trailing slashes go, since the
// appended path brings its own.
std::string TournamentGuideAddress() {
  std::string site = WebSites::Instance().shopSite;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + "/guide/tournament/";
}

void OnMapInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GUIManager::Instance().PushScreen(MakeIntrusive<MapScreen>(), 0, true);
}

void OnClanPowerButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender || !GameClient::Instance().GetClanData()) return;
  // The button's tag holds the power level, so one handler can serve all the power buttons.
  const auto power = static_cast<int32_t>(sender->GetTag());
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
  popup->SetMessage(FormatText(Localize(u"$hierarchy.clan.clanpowerpopup"), {power}), kClanPowerPopupFont, 0);
  popup->SetYesCallback(&OnClanPowerConfirmed);
  // The callback receives nothing but the screen, so the level travels in the popup's own tag.
  popup->tag = power;
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void OnClanPowerConfirmed(const IntrusivePtr<GUIScreen>& screen) {
  // The cast also covers a null screen: the result is null and nothing is sent.
  const auto* popup = dynamic_cast<const PopupScreen*>(screen.get());
  // Fetched again here, because the player or the clan may have changed while the popup was open;
  // the command uses the clan id of this moment.
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (popup == nullptr || !player) return;
  ClanHandlersSay(TextCommands::ClanUpgradePower(player->clanId, popup->tag));
}

void OnTournamentSettingsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Tests the single bit 0x80: flags 0xC0 open the settings, 0x40 does nothing.
  if (!player || (player->flags & kTourSettingsAdminFlag) == 0) return;
  GUIManager::Instance().PushScreen(MakeIntrusive<TourSettingsScreen>(), 0, true);
}

void OnTournamentJoinButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Hidden before the command goes out, so that a second click cannot send another join. This
  // happens even when there is no player.
  if (sender) sender->SetVisible(false);
  if (player) ClanHandlersSay(TextCommands::JoinTournament(player->nick));
}

void OnTournamentInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  ClanHandlersSay(TextCommands::Tournament());
}

void OnTournamentDescription(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const auto now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
  // A reference into the shared lobby state, so the assignment below is remembered between clicks
  // and across screens.
  int64_t& last = LobbyState::Instance().tourGuideOpenedAt;
  // With the last opening at 10000, a click at 12999 is ignored and one at 13000 opens the guide.
  // Ignored clicks leave the stored time alone and so do not prolong the wait.
  if (now - last < kTourGuideGapMs) return;
  last = now;
  RunProgram(TournamentGuideAddress());
}

}  // namespace qlx
