/*
 * Fills the lobby's clan tab from the own clan and player. Free functions work out visibility,
 * hints and positions from plain values, while the panel's methods fetch the data, find the
 * components by name and apply the results. ReadPowerButtonPlaces has to run on the loaded layout
 * before the first update moves a button, because all later positions are computed from the places
 * it stores. Until it succeeds, the power buttons get their texts and states but are not moved.
 */
#include "client/lobby/LobbyClanPanel.h"

#include <algorithm>
#include <string>

#include "client/lobby/LobbyState.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "client/social/clan/ClanInfoScreen.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "game/model/ClanData.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

// The player list of the own clan's members.
constexpr int32_t kLobbyClanMemberList = 3;
constexpr int32_t kLobbyClanTab = 5;
// Ability kinds 14..18 are the clan power levels 1..5.
constexpr int32_t kClanPowerAbilityBase = 13;
constexpr float kClanPowerGap = 30.0f;
constexpr size_t kClanTextLimit = 1000;
// The player's time "silenced_till".
constexpr size_t kClanSilencedTill = 1;

}  // namespace

// The place limit hides the button, while lack of money only disables it, so the hint with the
// price can still be shown. The exact price is enough: at 500, a player with 500 may buy and one
// with 499 may not.
ClanEnlargeState ClanEnlargeFor(int32_t boughtPlaces, int32_t nextPrice, int32_t money) {
  ClanEnlargeState state;
  state.visible = boughtPlaces < kClanMaxBoughtPlaces;
  state.enabled = money >= nextPrice;
  state.hint = FormatText(Localize(u"$hierarchy.clan.enlargehint"), {nextPrice}, kClanTextLimit);
  return state;
}

// A value of 0 or less hides the button whatever else holds. Level 3 with value 2 that cannot be
// upgraded is visible but disabled, and its hint has three parts: the level, the value and the
// upgrade note.
ClanPowerButtonState ClanPowerButtonFor(int32_t level, int32_t value, bool upgradable) {
  ClanPowerButtonState state;
  state.visible = value > 0;
  state.enabled = value > 0 && upgradable;
  state.hint = FormatText(Localize(u"$hierarchy.clan.clanpowerhint"), {level}, kClanTextLimit);
  // The line break is passed along with the text key, so each added part starts on a new line.
  if (value > 0)
    state.hint += FormatText(Localize(u"\n$hierarchy.clan.clanpowerhint0"), {value}, kClanTextLimit);
  else
    state.hint += Localize(u"\n$hierarchy.clan.clanpowerhint1");
  if (!upgradable) state.hint += Localize(u"\n$hierarchy.clan.clanpowerhint2");
  return state;
}

// A silence that ends exactly now is already over. Both times must come from the same clock.
bool ClanMessageEnabled(int64_t silencedTill, int64_t serverNow) { return silencedTill <= serverNow; }

std::u16string ClanAttackAbilityLine(int32_t first, int32_t second) {
  return FormatText(Localize(u"$hierarchy.attack.haveability"), {first, second}, kClanTextLimit);
}

// Closes the gaps left by hidden buttons. With originX 100, widths of 50 and only the first and
// third shown, the first gets 100 and the third 100 + 50 + 30 = 180; hidden ones get originX, a
// filler that the caller does not apply.
std::array<float, kClanPowerButtonCount> PackClanPowerButtons(
    float originX, const std::array<float, kClanPowerButtonCount>& widths,
    const std::array<bool, kClanPowerButtonCount>& shown) {
  std::array<float, kClanPowerButtonCount> xs{};
  float x = originX;
  for (size_t i = 0; i < xs.size(); ++i) {
    xs[i] = shown[i] ? x : originX;
    if (shown[i]) x += widths[i] + kClanPowerGap;
  }
  return xs;
}

// Remembers the layout's own places. Reading them again after buttons were moved would take the
// packed positions for the original ones.
void LobbyClanPanel::ReadPowerButtonPlaces() {
  for (int32_t i = 0; i < kClanPowerButtonCount; ++i) {
    const IntrusivePtr<GUIComponent> button = screen_.GetComponent("clanpowerbtn" + std::to_string(i));
    // One missing button ends the reading before placesRead_ is set, so this call does not enable
    // packing with incomplete places.
    if (!button) return;
    buttonPlaces_[static_cast<size_t>(i)] = button->GetPosition();
    // A button's position is relative to its parent, so the parent's place is kept as well to
    // compare buttons that have different parents.
    if (const GUIComponent* holder = button->GetParent())
      holderPlaces_[static_cast<size_t>(i)] = holder->GetPosition();
  }
  placesRead_ = true;
}

void LobbyClanPanel::UpdateClanBonusPanel() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ClanData>& clan = client.GetClanData();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // Lets callers ask for an update at any time; nothing is done unless the clan tab is open.
  // UpdatePowerButtons relies on these checks and does not repeat them.
  if (!clan || !player || !screen_.IsLoaded() || LobbyState::Instance().GetCurrentTab() != kLobbyClanTab)
    return;
  if (const IntrusivePtr<GUIComponent> info = screen_.GetComponent("claninfo")) {
    // The clan text is built from the member list, and the player's two attack values follow after
    // an empty line.
    info->SetCaptionText(
        ClanInfoScreen::BuildClanInfoText(clan, client.GetPlayerList(kLobbyClanMemberList), false) + u"\n\n" +
        ClanAttackAbilityLine(player->attackValue1, player->attackValue2));
  }
  // Drops the pending attention star, whichever tab it was set for.
  screen_.GetAttentionMarker().Clear();
  if (const IntrusivePtr<GUIComponent> message = screen_.GetComponent("clanmessagebutton")) {
    // The end of the silence is compared with server time, so a wrong local clock does not matter;
    // local time is used only when there is no synchronizer.
    const auto localNow = static_cast<int64_t>(GetFileTimeNow(true));
    const IntrusivePtr<TimeSynchronizer>& clock = client.GetTimeSynchronizer();
    message->SetEnabled(ClanMessageEnabled(player->times[kClanSilencedTill],
                                           clock ? clock->ServerTimeAt(localNow) : localNow));
  }
  ClanInfoScreen::FillClanBonuses(screen_.GetComponent("bonusroot"), clan);
  if (const IntrusivePtr<GUIComponent> enlarge = screen_.GetComponent("clanenlargebtn")) {
    const ClanEnlargeState state = ClanEnlargeFor(clan->GetStatistic(ClanData::kBoughtMembers),
                                                  clan->GetNextMemberCost(), player->GetMoney(0));
    enlarge->SetVisible(state.visible);
    enlarge->SetHintText(state.hint);
    enlarge->SetEnabled(state.enabled);
  }
  UpdatePowerButtons();
}

// Needs a clan and a player. States are applied in the first pass and positions in the second,
// because a button's x depends on which buttons before it are shown and how wide they are.
void LobbyClanPanel::UpdatePowerButtons() {
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<ClanData>& clan = client.GetClanData();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  std::array<IntrusivePtr<GUIComponent>, kClanPowerButtonCount> buttons;
  std::array<float, kClanPowerButtonCount> widths{};
  std::array<bool, kClanPowerButtonCount> shown{};
  for (int32_t i = 0; i < kClanPowerButtonCount; ++i) {
    const auto index = static_cast<size_t>(i);
    buttons[index] = screen_.GetComponent("clanpowerbtn" + std::to_string(i));
    const int32_t level = i + 1;
    // Button names count from 0 and levels from 1: "clanpowerbtn0" stands for level 1 and reads
    // ability kind 14.
    const ClanPowerButtonState state =
        ClanPowerButtonFor(level, player->abilities.GetValue(kClanPowerAbilityBase + level),
                           clan->features.CanUpgradeAny(static_cast<int8_t>(level)));
    // Noted before the test for the component, so the title's visibility follows the player's
    // powers even if a button is absent.
    shown[index] = state.visible;
    if (!buttons[index]) continue;
    widths[index] = static_cast<float>(buttons[index]->GetWidth());
    buttons[index]->SetHintText(state.hint);
    buttons[index]->SetVisible(state.visible);
    buttons[index]->SetEnabled(state.enabled);
  }
  // The title goes when no power is left to show beneath it.
  if (const IntrusivePtr<GUIComponent> title = screen_.GetComponent("clanpowertitle"))
    title->SetVisible(std::find(shown.begin(), shown.end(), true) != shown.end());
  if (!placesRead_) return;
  // Every place is measured against the first button's place within the panel.
  const float originX = holderPlaces_[0].x + buttonPlaces_[0].x;
  const std::array<float, kClanPowerButtonCount> xs = PackClanPowerButtons(originX, widths, shown);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Hidden buttons stay where they are; they are placed when an update shows them again.
    if (!buttons[i] || !shown[i]) continue;
    const Vector3f& place = buttonPlaces_[i];
    // Turns the first button's height into this holder's coordinates. With the first holder at 40,
    // its button at 10 and this holder at 45, y is 5, and 45 + 5 equals 40 + 10. The x below is
    // converted in the same way, while z stays as the layout had it.
    const float y = holderPlaces_[0].y + buttonPlaces_[0].y - holderPlaces_[i].y;
    buttons[i]->SetPosition(xs[i] - holderPlaces_[i].x, y, place.z);
  }
}

}  // namespace qlx
