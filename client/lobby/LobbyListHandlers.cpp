/*
 * Turns the lobby's list selections, tab clicks and chat buttons into button states, chat messages
 * and trade invites. The handlers are free functions that look up the lobby through
 * FindLocationScreen on each event and do nothing when it is gone. Player rows carry an index into
 * the nick list of their tab, so a nick is reached through the shown list, the row and then that
 * index. The chat handlers clear the input line only after the sending step has succeeded.
 */
#include "client/lobby/LobbyListHandlers.h"

#include <string>
#include <vector>

#include "client/lobby/LobbyGameList.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/SendSay.h"
#include "client/net/links/LinkHandler_Nick.h"
#include "client/net/requests/TradeRequests.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// The nick of the selected row of the shown player list, or empty.
std::string SelectedListNick(LocationScreen& lobby) {
  // The list number indexes both the grids and the nick lists, so it is checked before either is
  // touched.
  const int32_t list = lobby.GetCurrentPlayerList();
  if (list < 0 || list >= kPlayerListCount) return {};
  const IntrusivePtr<GUIGrid>& grid = lobby.GetPlayerListGrid(list);
  const IntrusivePtr<GUIGridItem> item = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  const std::vector<std::string>& nicks = lobby.GetPlayerListNicks(list);
  // The row's value is an index into the nicks, not the grid index. The range check covers a row
  // whose value no longer fits the list: with 3 nicks only 0, 1 and 2 pass.
  if (!item || item->GetValue() < 0 || item->GetValue() >= static_cast<int64_t>(nicks.size())) return {};
  return nicks[static_cast<size_t>(item->GetValue())];
}

bool IsCtrlDown() {
  InputManager& input = InputManager::Instance();
  return input.IsKeyDown(LinkHandler_Nick::kLeftCtrlKey) || input.IsKeyDown(LinkHandler_Nick::kRightCtrlKey);
}

// Without a player the flags are 0, so CanJoinGame judges the viewer as one with no special flags.
uint16_t ListViewerFlags() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->flags : 0;
}

}  // namespace

void OnGameListChange(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !grid) return;
  const IntrusivePtr<GUIComponent>& join = lobby->GetJoinButton();
  if (!join) return;
  // Disabled first, so that an index without a row, such as after the selection is cleared, leaves
  // the button off.
  join->SetEnabled(false);
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(index);
  if (!item) return;
  // The row's value is the key of the game in the lobby's list. The header may be null here and is
  // passed on as such, leaving the answer to CanJoinGame.
  const IntrusivePtr<GameParamsHeader> header = lobby->GetGames().Find(item->GetValue());
  join->SetEnabled(CanJoinGame(header.get(), ListViewerFlags()));
}

void OnPlayerListChange(const IntrusivePtr<GUIGrid>&, int32_t) {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->UpdatePlayerActionButtons();
}

void OnPlayerListTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !sender) return;
  // The filter button's tag is the number of the list it shows; a tag outside
  // 0..kPlayerListCount-1 is ignored.
  const int64_t tag = sender->GetTag();
  if (tag >= 0 && tag < kPlayerListCount) lobby->SelectPlayerList(static_cast<int32_t>(tag));
}

void OnPlayerListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !grid) return;
  const int32_t list = lobby->GetCurrentPlayerList();
  // The index refers to a row of the grid that sent the event, so that grid must be the shown one;
  // otherwise the nick would be taken from another list.
  if (list < 0 || list >= kPlayerListCount || lobby->GetPlayerListGrid(list) != grid) return;
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(index);
  const std::vector<std::string>& nicks = lobby->GetPlayerListNicks(list);
  if (!item || item->GetValue() < 0 || item->GetValue() >= static_cast<int64_t>(nicks.size())) return;
  const std::string& nick = nicks[static_cast<size_t>(item->GetValue())];
  // A nick holding "}" or "|" would break out of the link.
  if (!IsValidNick(nick)) return;
  const IntrusivePtr<GUIEditBox>& input = lobby->GetInputBox();
  if (input) input->InsertText(u"#{:nick|" + WidenString(nick) + u"} ", input->GetTextColor());
}

void OnPrivateSayButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby) return;
  const std::string nick = SelectedListNick(*lobby);
  const IntrusivePtr<GUIEditBox>& input = lobby->GetInputBox();
  if (nick.empty() || !input) return;
  const std::u16string line = input->GetText(false, true);
  std::string key;
  std::u16string text;
  // The line is parsed only for its text: the recipient is the selected nick, and the parsed key
  // is not used.
  MessageManager::ParseInput(line, key, text, false);
  // With no text nothing is sent, but the private channel is still opened below, so the button
  // also serves to start a conversation.
  if (!text.empty()) {
    bool blocked = false;
    // On failure the typed line stays in the box and out of the history, so the player can try
    // again.
    if (!SendSay(nick, text, blocked, true)) return;
  }
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  IntrusivePtr<MsgChannelData> channel = chat.FindChannel(nick);
  // An existing channel is reused, so repeated messages to one nick share one channel.
  if (!channel) channel = chat.CreateChannel(nick, true, true);
  if (channel) channel->UpdateTab(true);
  // The history gets the whole typed line, not the parsed text, so recalling it brings back what
  // was entered.
  InputHistory::Instance().Add(line);
  input->SetText(u"");
}

void OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y) {
  // Ctrl turns the say button into the private one; returning here keeps the line from being sent
  // twice.
  if (IsCtrlDown()) {
    OnPrivateSayButton(sender, x, y);
    return;
  }
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  // Without a lobby this is a null pointer held by the reference, so the one check below covers
  // both a missing lobby and a missing box.
  const IntrusivePtr<GUIEditBox>& input = lobby ? lobby->GetInputBox() : nullptr;
  if (!input) return;
  const std::u16string line = input->GetText(false, true);
  std::string key;
  std::u16string text;
  MessageManager::ParseInput(line, key, text, true);
  bool blocked = false;
  if (!SendSay(key, text, blocked, true)) return;
  InputHistory::Instance().Add(line);
  input->SetText(u"");
}

void OnTradeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby) return;
  const std::string nick = SelectedListNick(*lobby);
  if (!nick.empty()) SendTradeInvite(nick);
}

}  // namespace qlx
