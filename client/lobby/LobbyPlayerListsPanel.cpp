/*
 * Keeps the lobby's player lists, their tabs and the buttons under them in step with the game
 * client's data. BuildPlayerList() refills one grid and its nicks, SelectPlayerList() switches
 * which grid shows, and UpdatePlayerListTabs() places the tabs and falls back to the location list
 * when the current tab vanishes. UpdatePlayerActionButtons() reads the selected row through the
 * nicks stored by the last build. The grids, the nicks and the current list live in the screen,
 * which all four methods share.
 */
#include "client/lobby/LobbyPlayerListsPanel.h"

#include <string>
#include <vector>

#include "client/gui/ComponentSetters.h"
#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LobbyPlayerLists.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/settings/UserConfig.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "game/model/ClanData.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

constexpr size_t kIgnorePlayerList = 6;  // "ignore_playerlist" among the ignore flags
constexpr float kTabStep = 31.0f;
constexpr int32_t kFriendLimitAbility = 3;
constexpr int32_t kIgnoreLimitAbility = 4;
// Index of the lobby's clan tab, used for its button and for its icon and title in LobbyState.
constexpr int32_t kClanTab = 5;

// The button's place in the list root: its own position plus its holder's.
Vector3f TabPlace(const GUIComponent& button) {
  Vector3f at = button.GetPosition();
  if (const GUIComponent* holder = button.GetParent()) {
    const Vector3f base = holder->GetPosition();
    at.x += base.x;
    at.y += base.y;
  }
  return at;
}

// Moves the button by the difference between the wanted and present place in the list root, so its
// holder's offset cancels out. With the holder at x 10 and the button at 5, its place is 15;
// asking for 46 sets the button to 36, and 10 + 36 is 46.
void PlaceTab(GUIComponent& button, float x, float y) {
  Vector3f own = button.GetPosition();
  const Vector3f at = TabPlace(button);
  button.SetPosition(own.x + (x - at.x), own.y + (y - at.y), own.z);
}

}  // namespace

void LobbyPlayerListsPanel::BuildPlayerList(int32_t list) {
  if (list < 0 || list >= kPlayerListCount) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<PlayerTagSortedBlock> block = client.GetPlayerList(list);
  const IntrusivePtr<GUIGrid>& grid = screen_.GetPlayerListGrid(list);
  if (!block || !grid) return;
  std::vector<std::string>& nicks = screen_.GetPlayerListNicks(list);
  // The selection is remembered by nick, because a row's tag is only an index and shifts when
  // players come or go. This has to happen before the stored nicks are replaced below.
  const IntrusivePtr<GUIGridItem> selected = grid->GetItem(grid->GetSelectedIndex());
  std::string selectedNick;
  if (selected && selected->GetValue() >= 0 && selected->GetValue() < static_cast<int64_t>(nicks.size()))
    selectedNick = nicks[static_cast<size_t>(selected->GetValue())];

  const IntrusivePtr<PlayerTagSortedBlock> friends = client.GetPlayerList(GameClient::kFriendList);
  const IntrusivePtr<PlayerTagSortedBlock> ignored = client.GetPlayerList(GameClient::kIgnoreList);
  const IntrusivePtr<Player>& player = client.GetPlayer();
  PlayerListSource source;
  // The source holds raw pointers; the local pointers above keep both blocks alive while the rows
  // are built.
  source.friends = friends.get();
  source.ignored = ignored.get();
  source.outpost = client.GetBlockpost().get();
  source.viewerFlags = player ? player->flags : 0;
  source.ignorePlayerList = UserConfig::Instance().GetSettings().ignoreFlags[kIgnorePlayerList];
  PlayerListRows built = BuildPlayerListRows(list, *block, source);

  // Stays -1 when nothing was selected or the player is no longer among the shown rows.
  int32_t select = -1;
  for (size_t i = 0; i < built.nicks.size(); ++i) {
    if (!selectedNick.empty() && built.nicks[i] == selectedNick) select = static_cast<int32_t>(i);
  }
  // This is a reference to the screen's own list. It is replaced before the grid is filled, so
  // that the new rows' tags match the nicks, and after the loop above, which still reads the built
  // ones.
  nicks = std::move(built.nicks);
  FillLobbyGrid(*grid, built.rows, {202.0f, 100.0f}, select);
}

void LobbyPlayerListsPanel::SelectPlayerList(int32_t list) {
  const bool changed = list != screen_.GetCurrentPlayerList();
  if (changed) screen_.SetCurrentPlayerList(list);
  // Runs even if the list is unchanged, which brings newly made grids and buttons into the right
  // state. The shown list's button is disabled, as pressing it would change nothing.
  for (int32_t i = 0; i < kPlayerListCount; ++i) {
    if (const IntrusivePtr<GUIGrid>& grid = screen_.GetPlayerListGrid(i)) grid->SetVisible(i == list);
    if (const IntrusivePtr<GUIComponent> button = screen_.GetPlayerListButton(i))
      button->SetEnabled(i != list);
  }
  // The buttons act on the shown list's row, never on the row of the list shown before.
  if (changed) screen_.UpdatePlayerActionButtons();
}

// Walks the friend, ignore and clan tabs in order and packs the ones with players to the right of
// the location tab. The location tab, the lobby's clan tab and the current list are settled
// afterwards, since they depend on the outcome.
void LobbyPlayerListsPanel::UpdatePlayerListTabs() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const uint16_t flags = player ? player->flags : 0;
  const IntrusivePtr<GUIComponent> all = screen_.GetPlayerListButton(kPlayerListLocation);
  Vector3f at = all ? TabPlace(*all) : Vector3f(0.0f, 0.0f, 0.0f);
  int32_t visible = 0;
  // Null without a player, a clan id or the clan tags; the clan button then keeps its caption.
  const IntrusivePtr<ClanTag> clan = player && player->clanId != 0 && client.GetClanTags()
                                         ? client.GetClanTags()->Find(static_cast<uint16_t>(player->clanId))
                                         : nullptr;
  for (int32_t kind = kPlayerListFriends; kind <= kPlayerListClan; ++kind) {
    const IntrusivePtr<GUIComponent> button = screen_.GetPlayerListButton(kind);
    const IntrusivePtr<PlayerTagSortedBlock> block = client.GetPlayerList(kind);
    if (!button) continue;
    // An empty list takes no step, so the following tabs close up. With no friends, the ignore and
    // clan tabs stand 31 and 62 to the right of the location tab instead of 62 and 93.
    if (!block || block->Size() == 0) {
      button->SetVisible(false);
      continue;
    }
    ++visible;
    at.x += kTabStep;
    PlaceTab(*button, at.x, at.y);
    button->SetVisible(true);
    if (kind == kPlayerListFriends) {
      button->SetHintText(
          FriendTabHint(block->Size(), player ? player->abilities.GetValue(kFriendLimitAbility) : 0));
    } else if (kind == kPlayerListIgnored) {
      button->SetHintText(
          IgnoreTabHint(block->Size(), flags, player ? player->abilities.GetValue(kIgnoreLimitAbility) : 0));
    } else {
      std::u16string hint = Localize(u"$hierarchy.Screen.Main.playerlist_clan");
      if (const IntrusivePtr<ClanData>& data = client.GetClanData()) {
        // Reads as " (12/50)" for 12 listed members and a maximum of 50. Without clan data the
        // hint is the plain label.
        hint += u" (" + WidenString(std::to_string(block->Size())) + u"/" +
                WidenString(std::to_string(data->GetMaxMembers())) + u")";
      }
      button->SetHintText(hint);
      if (clan) button->SetCaptionText(clan->GetIconMarkup());
    }
  }
  // With no other tab shown there is nothing to switch to, so the location tab is hidden as well.
  SetVisibleIf(all, visible > 0);

  // The lobby's clan tab follows the clan list.
  const IntrusivePtr<PlayerTagSortedBlock> members = client.GetPlayerList(kPlayerListClan);
  const bool clanShown = members && members->Size() > 0;
  const IntrusivePtr<GUIComponent> clanTab = screen_.GetTabButton(kClanTab);
  // Acts only when the visibility has to change, which spares a new tab layout on every update.
  // Icon and title are written just as the tab appears, ahead of the layout.
  if (clanTab && clanTab->IsVisible() != clanShown) {
    if (clanShown) {
      LobbyState& state = LobbyState::Instance();
      const std::u16string icon = clan ? clan->GetIconMarkup() : std::u16string();
      state.TabIcons()[kClanTab] = u"#{shield}#{^7}" + icon;
      state.TabTitles()[kClanTab] = u"  " + (clan ? WidenString(clan->name) : std::u16string());
    }
    clanTab->SetVisible(clanShown);
    screen_.LayoutTabs();
  }

  const int32_t current = screen_.GetCurrentPlayerList();
  // A negative value means that no list is selected yet, so there is nothing to fall back from.
  if (current >= 0) {
    const IntrusivePtr<GUIComponent> shown = screen_.GetPlayerListButton(current);
    // The current list has lost its tab, so the user would be left on a list with no button to
    // mark it.
    if (shown && !shown->IsVisible()) screen_.SelectPlayerList(kPlayerListLocation);
  }
}

void LobbyPlayerListsPanel::UpdatePlayerActionButtons() {
  const int32_t list = screen_.GetCurrentPlayerList();
  if (list < 0 || list >= kPlayerListCount) return;
  const IntrusivePtr<GUIGrid>& grid = screen_.GetPlayerListGrid(list);
  const IntrusivePtr<GUIGridItem> item = grid ? grid->GetItem(grid->GetSelectedIndex()) : nullptr;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  const IntrusivePtr<PlayerTagSortedBlock> block = client.GetPlayerList(list);
  // Without a grid or a selected item the tag is -1, which hides all three buttons. Without a
  // player the own nick is empty, so a selected player counts as someone else.
  const PlayerActionButtons buttons =
      PlayerActionsFor(screen_.GetPlayerListNicks(list), item ? item->GetValue() : -1, block.get(),
                       player ? player->nick : std::string());
  SetVisibleIf(screen_.GetPlayerInfoButton(), buttons.info);
  SetVisibleIf(screen_.GetPrivateSayButton(), buttons.privateSay);
  SetVisibleIf(screen_.GetTradeButton(), buttons.trade);
  // The hint texts are empty unless the nick was found, so the buttons keep their former hints
  // instead of being blanked.
  if (!buttons.hints) return;
  if (const IntrusivePtr<GUIComponent>& trade = screen_.GetTradeButton())
    trade->SetHintText(buttons.tradeHint);
  if (const IntrusivePtr<GUIComponent>& whisper = screen_.GetPrivateSayButton())
    whisper->SetHintText(buttons.whisperHint);
}

}  // namespace qlx
