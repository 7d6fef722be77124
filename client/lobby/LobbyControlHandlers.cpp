/*
 * Turns lobby clicks into popups, new screens, server requests and text commands. A handler that
 * needs the lobby screen, the player or the outpost looks it up afresh and returns without effect
 * when it is absent. Clan messages and bought clan places take two steps: the button handler opens
 * a popup, and the popup's yes callback sends the command. Times that must outlast one click,
 * namely the start of the clan information wait and the two cooldowns, live in LobbyState, where a
 * later click or frame reads them.
 */
#include "client/lobby/LobbyControlHandlers.h"

#include <optional>
#include <string>
#include <vector>

#include "client/items/AwardScreen.h"
#include "client/items/MarketScreen.h"
#include "client/lobby/LobbyActionRules.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "client/net/WebSites.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/requests/GameRoomRequests.h"
#include "client/settings/UserConfig.h"
#include "client/social/clan/ClanInfoWaitRules.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanData.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr int32_t kActionPopupFont = 1;
// Feeds both the number in the prompt and the edit box limit, so what the player reads cannot
// drift from what the box accepts.
constexpr int32_t kClanMessageMaxLength = 200;

int64_t ActionNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// A text command to the location key, flood check on; nothing for a refused line.
void ActionSay(const std::optional<std::u16string>& line) {
  if (!line) return;
  bool blocked = false;
  SendSay(std::string(), *line, blocked, true);
}

// The popup carries text and no callback, so closing it triggers nothing in these handlers.
void PushActionPopup(int32_t kind, const std::u16string& message) {
  auto popup = MakeIntrusive<PopupScreen>(kind);
  popup->SetMessage(message, kActionPopupFont, 0);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

// The outpost record of the current area while its clans register (no battle yet).
IntrusivePtr<BlockpostInfo> RegisteringOutpost() {
  IntrusivePtr<BlockpostInfo> outpost = GameClient::Instance().GetBlockpost();
  // Null covers both no outpost and one whose battle is already set, so callers need a single
  // test.
  return outpost && outpost->battleTime == 0 ? outpost : nullptr;
}

// Lets a double click on a list act through the matching button, so the checks stay in that
// button's handler. A missing button is ignored.
void FireLobbyClick(const IntrusivePtr<GUIComponent>& button) {
  if (button) button->FireClick(true);
}

}  // namespace

void OnAwardsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GUIManager::Instance().PushScreen(MakeIntrusive<AwardScreen>(), 0, true);
}

void OnMarketButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GUIManager::Instance().PushScreen(MakeIntrusive<MarketScreen>(), 0, true);
}

void OnClanInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // The wait starts only once RequestClanInfo has returned true. After a refused request the
  // button stays as it was, since there is no answer to wait for.
  if (!player || !RequestClanInfo(static_cast<uint16_t>(player->clanId))) return;
  LobbyState::Instance().clanInfoRequestedAt = ActionNow();
  if (sender) ShowClanInfoWait(*sender, true);
}

// Sets the enabled state and the caption from one flag, so the end of a wait undoes exactly what
// its start did.
void ShowClanInfoWait(GUIComponent& button, bool waiting) {
  button.SetEnabled(!waiting);
  button.SetCaption(waiting ? u"$hierarchy.Screen.Main.claninfowait"
                            : u"$hierarchy.Screen.PlayerInfo.claninfo");
}

// A stamp of 0 means that no wait is running, so a frame without one stops at the first test. When
// the wait ends, the stamp returns to 0 even if the button is null, and the button is therefore
// restored once and not again on later frames.
void EndClanInfoWait(const IntrusivePtr<GUIComponent>& button, bool answered) {
  int64_t& requestedAt = LobbyState::Instance().clanInfoRequestedAt;
  if (requestedAt == 0 || ClanInfoAwaited(ActionNow(), requestedAt, answered)) return;
  requestedAt = 0;
  if (button) ShowClanInfoWait(*button, false);
}

void OnExperienceButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!sender || !player) return;
  // The casts keep the low 32 bits of the tag and read them as signed, so a tag of 4294967295 adds
  // -1.
  player->AddExperience(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(sender->GetTag()))));
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdatePlayerCard();
}

void OnGameTypeIcon(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!sender || !lobby) return;
  const auto type = static_cast<int32_t>(sender->GetTag());
  // The form must hold the new type before SelectGameType runs, because that method reads it from
  // there to place the marker.
  lobby->NewGameForm().gameType = type;
  UserConfig::Instance().GetSettings().gameType = type;
  lobby->SelectGameType();
}

void OnGameNameBoxEntered(const IntrusivePtr<GUIEditBox>& box) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  // An existing selection is left alone, so a range the player has just marked is not widened to
  // the whole text.
  if (!box || !lobby || box != lobby->GetGameNameBox() || !box->HasFocus() || box->HasSelection()) return;
  // Text that differs from the form's name is the player's own edit; selecting it would let the
  // next key wipe it.
  if (box->GetText(false, false) == lobby->GetNewGameForm().text) box->SelectAll();
}

void OnNewGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || GameClient::Instance().IsBusy()) return;
  const IntrusivePtr<GUIEditBox>& box = lobby->GetGameNameBox();
  // A missing box counts as an empty name and takes the same path through CheckGameName as a blank
  // one.
  const std::u16string name = CleanGameName(box ? box->GetText(false, false) : std::u16string());
  // Both refusals return before the form or the settings change, so the last accepted name stays
  // in place.
  switch (CheckGameName(name)) {
    case GameNameCheck::kProfane:
      PushActionPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.Screen.Main.gamenamereinvalid"));
      return;
    case GameNameCheck::kEmpty:
      PushActionPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.Screen.Main.gamenamerequire"));
      return;
    case GameNameCheck::kValid:
      break;
  }
  // The whole form is sent below, so extraText is cleared to keep an earlier value from going
  // along with the new game.
  GameParams& form = lobby->NewGameForm();
  form.text = name;
  form.extraText.clear();
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  // The settings hold the title as UTF-8, while the form keeps UTF-16. The other values are copied
  // from the form, so the settings match the game being created.
  settings.gameTitle = WideToUtf8(name);
  settings.gameType = form.gameType;
  settings.timeout = form.turnTime;
  settings.levelMin = form.levelMin;
  settings.levelMax = form.levelMax;
  SendCreateGame(form);
}

void OnGameListDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) FireLobbyClick(lobby->GetJoinButton());
}

void OnGameListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!lobby || !grid || !player || !MayCopyGameId(player->flags)) return;
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(index);
  const IntrusivePtr<GUIEditBox>& input = lobby->GetInputBox();
  if (!item || !input) return;
  // The trailing space lets the player type on at once: the row of game 512 inserts "512 ".
  input->InsertText(WidenString(std::to_string(item->GetValue()) + " "), input->GetTextColor());
}

void OnJoinGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || GameClient::Instance().IsBusy()) return;
  const IntrusivePtr<GUIGrid>& grid = lobby->GetGameListGrid();
  const IntrusivePtr<GUIGridItem> item = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  if (!item) return;
  // The row holds just the game id, and the header is looked up at the moment of the click, so the
  // choice rests on the current game set and not on what the row showed. JoinActionFor has to
  // answer kNone for a null header, because the other two cases read header->id.
  const IntrusivePtr<GameParamsHeader> header = lobby->GetGames().Find(item->GetValue());
  switch (JoinActionFor(header.get())) {
    case JoinAction::kEnter:
      ActionSay(TextCommands::EnterGame(header->id));
      break;
    case JoinAction::kJoin:
      SendJoinGame(header->id, std::string());
      break;
    case JoinAction::kNone:
      break;
  }
}

void OnPlayerListDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen())
    FireLobbyClick(lobby->GetPlayerInfoButton());
}

void OnPlayerInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby) return;
  const int32_t list = lobby->GetCurrentPlayerList();
  // The number picks both a grid and a nick list, so a value outside 0 to kPlayerListCount - 1
  // must stop here.
  if (list < 0 || list >= kPlayerListCount) return;
  const IntrusivePtr<GUIGrid>& grid = lobby->GetPlayerListGrid(list);
  const IntrusivePtr<GUIGridItem> item = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  const std::vector<std::string>& nicks = lobby->GetPlayerListNicks(list);
  // The row's value is an index into the nicks, not an id. Grid and nicks are separate stores, so
  // it is checked against the current size: with 3 nicks, 0 to 2 pass, while -1 and 3 are dropped.
  if (!item || item->GetValue() < 0 || item->GetValue() >= static_cast<int64_t>(nicks.size())) return;
  RequestWhois(nicks[static_cast<size_t>(item->GetValue())]);
}

// Uses the grid's selected row, not the index argument. That row's value is the clan id, which is
// passed on as 16 bits.
void OnOutpostClanDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  const IntrusivePtr<GUIGridItem> item = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  if (item) RequestClanInfo(static_cast<uint16_t>(item->GetValue()));
}

void OnOutpostJoinButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<BlockpostInfo> outpost = RegisteringOutpost();
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Once a battle is set, RegisteringOutpost gives null, so a late click sends no registration.
  if (outpost && player) ActionSay(TextCommands::BlockpostRegister(outpost->areaId, player->clanId));
}

void OnOutpostHelpTeamButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<BlockpostInfo> outpost = RegisteringOutpost();
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!sender || !outpost || !player) return;
  const int64_t now = ActionNow();
  // A reference into LobbyState, so the assignment further down starts the gap for later clicks
  // too. Buttons that share this handler share the gap and differ by their tag, which goes into
  // the command.
  int64_t& last = LobbyState::Instance().helpTeamRequestedAt;
  // An early click gets a local notice and leaves the stamp alone, so repeated clicks do not
  // lengthen the gap.
  if (!CooldownPassed(now, last, kHelpTeamGapMs)) {
    MessageList::Instance().Push(
        MakeIntrusive<MSGData>(std::string(), "$sc", Localize(u"$hierarchy.msg.antiflood"), 0));
    return;
  }
  // Stamped before the panel update, so anything the panel derives from this time already counts
  // the present request.
  last = now;
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdateBlockpostPanel();
  ActionSay(TextCommands::BlockpostHelper(outpost->areaId, player->nick, sender->GetTag()));
}

void OnOutpostEnterGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<BlockpostInfo> outpost = GameClient::Instance().GetBlockpost();
  // The reverse of the test in RegisteringOutpost: entering needs a battle that is set.
  if (outpost && outpost->battleTime != 0) ActionSay(TextCommands::EnterGame(outpost->battleTime));
}

void OnOutpostDescription(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const int64_t now = ActionNow();
  int64_t& last = LobbyState::Instance().outpostGuideOpenedAt;
  // An early click is dropped here without a notice, and the stamp stays, so the gap still runs
  // from the last opening.
  if (!CooldownPassed(now, last, kOutpostGuideGapMs)) return;
  last = now;
  RunProgram(OutpostGuideAddress(WebSites::Instance().shopSite));
}

void OnCreateClanButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (!player) return;
  // The address carries the account's web hash: only its path is logged.
  LogLine(LogLevel::Info) << "Opening the clan creation form: /features/clan/createform.php";
  RunProgram(CreateClanAddress(WebSites::Instance().shopSite, player->nick, client.GetAccount().webHash));
}

void OnClanMessageButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindInput);
  popup->SetMessage(FormatText(Localize(u"$hierarchy.Stat.infomsgbox"), {kClanMessageMaxLength}),
                    kActionPopupFont, 0);
  popup->SetYesCaption(Localize(u"$hierarchy.ok"));
  popup->SetNoCaption(Localize(u"$hierarchy.cancel"));
  popup->SetEditText(std::u16string());
  if (const IntrusivePtr<GUIEditBox>& box = popup->GetEditBox()) box->SetMaxLength(kClanMessageMaxLength);
  popup->SetYesCallback(&OnClanMessageEntered);
  // The popup is pushed last, when its text, captions, length limit and callback are in place.
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void OnClanMessageEntered(const IntrusivePtr<GUIScreen>& screen) {
  // The callback receives a plain GUIScreen. A null pointer or a screen of another type makes the
  // cast give nullptr, and nothing is sent.
  const auto* popup = dynamic_cast<const PopupScreen*>(screen.get());
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (popup == nullptr || !player) return;
  const std::u16string text = popup->GetResult();
  // The check runs on the text without markup, because codes between letters would split a word
  // the filter looks for. The text sent below still has its markup.
  if (ContainsProfanity(StripMarkup(text, kStripAll))) {
    PushActionPopup(PopupScreen::kKindInfo, Localize(u"$hierarchy.msg.antibrutal"));
    return;
  }
  ActionSay(TextCommands::ClanMessage(player->clanId, text));
}

void OnClanEnlargeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ClanData>& clan = client.GetClanData();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  if (!clan || !player) return;
  // The price is read from the clan data when the popup opens. A player who is not the leader sees
  // an added warning but can still confirm.
  std::u16string message = FormatText(Localize(u"$hierarchy.clan.enlargepopup"), {clan->GetNextMemberCost()});
  if (clan->GetLeaderId() != player->id) message += Localize(u"$hierarchy.clan.enlargewarning");
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
  popup->SetMessage(message, kActionPopupFont, 0);
  popup->SetYesCallback(&OnClanEnlargeConfirmed);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void OnClanEnlargeConfirmed(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!player) return;
  // Disabled before the command goes out, to hold off a second purchase while the page still shows
  // the old state. The purchase does not depend on the button: without a lobby or button the
  // command is still sent.
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) {
    if (const IntrusivePtr<GUIComponent> button = lobby->GetComponent("clanenlargebtn"))
      button->SetEnabled(false);
  }
  // The call passes the clan id alone; the price shown in the popup is not handed over.
  ActionSay(TextCommands::ClanUpgradeEnlarge(player->clanId));
}

}  // namespace qlx
