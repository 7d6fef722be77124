/*
 * Free functions that answer the lobby's controls and pass the work on to the client, the lobby
 * screen or its rank panel. They keep nothing between events: a handler that needs the lobby looks
 * it up again and does nothing when it is gone. Quitting, skipping the tutorial and resending the
 * activation mail take two steps, where the button only opens a popup and the yes callback, also
 * defined here, does the work.
 */
#include "client/lobby/LobbyRankHandlers.h"

#include "client/gui/ComponentSetters.h"
#include "client/lobby/LobbyRankPanel.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/ActivationMailTask.h"
#include "client/net/GameClient.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr uint8_t kButtonsActivatedAccount = 0x02;
constexpr size_t kButtonsTutorialCounter = 2;
constexpr int16_t kButtonsTutorialSkipped = 2;
constexpr int32_t kButtonsTutorialTab = 0;

// A text command to the location channel with the flood check on.
void ButtonsSay(const std::u16string& command) {
  bool blocked = false;
  SendSay(std::string(), command, blocked, true);
}

// A yes/no popup with the localised question in font slot 1.
void ButtonsConfirm(const std::u16string& key, GUIScreen::ClosedCallback yes) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
  popup->SetMessage(Localize(key), 1, 0);
  popup->SetYesCallback(yes);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

// False while the game client is busy; otherwise the random battle is left before a units screen opens.
bool ButtonsLeaveRandomBattle() {
  GameClient& client = GameClient::Instance();
  // The busy test comes first, so a refused click leaves the random battle as it was.
  if (client.IsBusy()) return false;
  if (client.IsAutoCombat()) client.SetAutoCombat(false);
  return true;
}

}  // namespace

void OnRankTabChange(const IntrusivePtr<GUITab>&, int32_t index) {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->SelectRankKind(index);
}

void OnRandomGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GameClient& client = GameClient::Instance();
  // A click while the client is busy is dropped, not remembered for later.
  if (client.IsBusy()) return;
  client.SetAutoCombat(!client.IsAutoCombat());
}

void OnRankSubTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !sender) return;
  const int32_t kind = lobby->GetCurrentRankKind();
  // The sender's tag carries the sub-table's index. It stays 64 bits wide until it has passed the
  // range check, so a large value cannot wrap into a valid index.
  const int64_t subTable = sender->GetTag();
  if (kind < 0 || kind >= kRankKindCount || subTable < 0 ||
      subTable >= RankGridCounts[static_cast<size_t>(kind)])
    return;
  // Store the choice first: the rank panel's SelectRankKind reads the kind's sub-table back to
  // decide which grid to show. As it is kept for each kind, switching kinds and returning finds
  // the same sub-table.
  lobby->RankSubTable(kind) = static_cast<int32_t>(subTable);
  lobby->SelectRankKind(kind);
}

void OnSearchBoxChange(const IntrusivePtr<GUIEditBox>& box) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !box) return;
  // An emptied box leaves the selection alone, because FindInRankTable returns at once on empty
  // text.
  lobby->GetRankPanel().FindInRankTable(box->GetText(false, false));
}

// The event does not tell which table the grid belongs to, so the grid is compared with that of
// each kind and sub-table. The row index is not used, since OpenRankEntry reads the grid's
// selection itself.
void OnRankTableDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !grid) return;
  for (int32_t kind = 0; kind < kRankKindCount; ++kind) {
    for (int32_t s = 0; s < RankGridCounts[static_cast<size_t>(kind)]; ++s) {
      if (lobby->GetRankGrid(kind, s) == grid) lobby->GetRankPanel().OpenRankEntry(kind, s);
    }
  }
}

// Sets no message of its own, unlike ButtonsConfirm; nothing is disconnected until OnQuitConfirmed
// runs.
void OnQuitButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
  popup->SetYesCallback(&OnQuitConfirmed);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void OnQuitConfirmed(const IntrusivePtr<GUIScreen>&) { GameClient::Instance().DisconnectToMainMenu(); }

void OnShopButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // Only bit 0x02 counts: flags 0x03 open the shop, while 0x01 lead to the question whose yes
  // resends the activation mail.
  if ((GameClient::Instance().GetAccount().flags & kButtonsActivatedAccount) != 0) {
    SendOpenShop();
    return;
  }
  ButtonsConfirm(u"$hierarchy.Screen.Main.ShopDisabled", &OnActivationMailConfirmed);
}

void OnActivationMailConfirmed(const IntrusivePtr<GUIScreen>&) {
  GameClient::Instance().ResendActivationMail();
}

void OnSkillsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  // This runs before the lobby is looked up, so the random battle is already off when the screen
  // is pushed.
  if (!ButtonsLeaveRandomBattle()) return;
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->PushUnitPercScreen();
}

void OnInventoryButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  if (!ButtonsLeaveRandomBattle()) return;
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->PushUnitStorageScreen();
}

void OnTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // The counter must still be 0; once the skip has set it to 2, this button sends nothing.
  if (player && player->counters[kButtonsTutorialCounter] == 0) ButtonsSay(TextCommands::Tutorial(true));
}

void OnSkipTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  ButtonsConfirm(u"$hierarchy.Screen.Main.SkipTutorialQuery", &OnSkipTutorialConfirmed);
}

// Updates the client's own counter and tabs at once and sends the command last, so the lobby does
// not wait for an answer. The game-list tab is made visible before it is selected. Without a lobby
// or a player nothing is sent either.
void OnSkipTutorialConfirmed(const IntrusivePtr<GUIScreen>&) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  if (!lobby || !player) return;
  player->SetCounter(static_cast<int32_t>(kButtonsTutorialCounter), kButtonsTutorialSkipped);
  SetVisibleIf(lobby->GetTabButton(kButtonsTutorialTab), false);
  SetVisibleIf(lobby->GetTabButton(kLobbyTabGameList), true);
  SetVisibleIf(lobby->GetTabButton(kLobbyTabNewGame), true);
  lobby->SelectTab(kLobbyTabGameList);
  ButtonsSay(TextCommands::Tutorial(false));
}

}  // namespace qlx
