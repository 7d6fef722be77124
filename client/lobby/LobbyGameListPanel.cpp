/*
 * Brings the game list grid and the game-type icons in line with the client's current data. The
 * list is refilled from rows built elsewhere, with the old selection found again by game id. The
 * icons are placed first and marked afterwards, and the new-game form's gameType carries the
 * choice between the two steps. Marking can also run alone after a click on an icon.
 */
#include "client/lobby/LobbyGameListPanel.h"

#include <array>
#include <cmath>
#include <set>

#include "client/lobby/LobbyGameList.h"
#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LobbyRules.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/settings/UserConfig.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

constexpr size_t kGameListIgnoreFlag = 3;  // "ignore_gamecreate" among the ignore flags
constexpr float kIconY = -6.0f;
constexpr float kIconZ = -1.0f;
constexpr float kMarkerFront = 0.1f;
constexpr float kMarkerAway = -10000.0f;

uint16_t GameListViewerFlags() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->flags : 0;
}

}  // namespace

void LobbyGameListPanel::UpdateGameList() {
  const IntrusivePtr<GUIGrid>& grid = screen_.GetGameListGrid();
  if (!grid) return;
  GameClient& client = GameClient::Instance();
  // Read before the refill, because a row number may mean another game afterwards while the id
  // does not change. An id of 0 stands for no selection.
  const IntrusivePtr<GUIGridItem> selected = grid->GetItem(grid->GetSelectedIndex());
  const int64_t selectedId = selected ? selected->GetValue() : 0;
  // Switched off first, so the button does not stay live for a game that has left the list.
  if (const IntrusivePtr<GUIComponent>& join = screen_.GetJoinButton()) join->SetEnabled(false);

  const IntrusivePtr<PlayerTagSortedBlock> players = client.GetPlayerList(0);
  const IntrusivePtr<PlayerTagSortedBlock> ignored = client.GetPlayerList(GameClient::kIgnoreList);
  // The source holds raw pointers; the two local list pointers above keep the lists alive until
  // the rows are built.
  GameListSource source;
  source.area = client.GetCurrentArea().get();
  source.players = players.get();
  source.ignored = ignored.get();
  source.viewerFlags = GameListViewerFlags();
  source.ignoreGameCreate = UserConfig::Instance().GetSettings().ignoreFlags[kGameListIgnoreFlag];
  const std::vector<LobbyListRowData> rows = BuildGameListRows(screen_.GetGames(), source);

  int32_t select = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (selectedId != 0 && rows[i].tag == selectedId) select = static_cast<int32_t>(i);
  }
  const float width = ReferenceSize::Width();
  // At a reference width of 1024 the two numbers are 826 and 398. A select of -1 means the earlier
  // game is no longer listed.
  FillLobbyGrid(*grid, rows, {width - 198.0f, (width - 198.0f) / 2.0f - 15.0f}, select);
}

void LobbyGameListPanel::UpdateGameTypeIcons() {
  const IntrusivePtr<LocationArea>& area = GameClient::Instance().GetCurrentArea();
  // At an outpost the icons and the form keep their last state.
  if (!area || area->IsOutpost()) return;
  std::set<int64_t> offered;
  area->CollectGameTypes(offered);
  GameParams& form = screen_.NewGameForm();
  const GameTypeIconLayout layout = LayoutGameTypeIcons(offered, form.gameType);
  // The tiles keep together in the middle of a spread page.
  const LobbyPageSpread spread = PageSpreadFor(ReferenceSize::Get());
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    const IntrusivePtr<GUIComponent>& icon = screen_.GetGameTypeIcon(type);
    if (!icon) continue;
    const auto index = static_cast<size_t>(type);
    icon->SetVisible(layout.visible[index]);
    if (!layout.visible[index]) continue;
    icon->SetPosition(layout.x[index], std::round(kIconY * spread.y), kIconZ);
    // The type number completes the phrase key, so type 1 uses the key ending in GameTypeHint1.
    icon->SetHint(u"$hierarchy.Screen.NewGame.GameTypeHint" + WidenString(std::to_string(type)));
  }
  // Stored after the icons' visibility is set, since SelectGameType reads both and would otherwise
  // judge the old icons.
  form.gameType = layout.chosen;
  SelectGameType();
}

void LobbyGameListPanel::SelectGameType() {
  const IntrusivePtr<GUIComponent> marker = screen_.GetComponent("gametypeswitch");
  // Parked far to the left first, so the marker stays out of view if no visible icon claims it
  // below.
  if (marker) marker->SetPosition(kMarkerAway, 0.0f, 0.0f);
  std::array<bool, kGameTypeCount> visible{};
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    const IntrusivePtr<GUIComponent>& icon = screen_.GetGameTypeIcon(type);
    visible[static_cast<size_t>(type)] = icon && icon->IsVisible();
  }
  GameParams& form = screen_.NewGameForm();
  form.gameType = ShownGameType(visible, form.gameType);
  for (int32_t type = 0; type < kGameTypeCount; ++type) {
    const IntrusivePtr<GUIComponent>& icon = screen_.GetGameTypeIcon(type);
    if (!icon) continue;
    // The current type's icon is disabled and the others are enabled, so a click always means a
    // change.
    icon->SetEnabled(type != form.gameType);
    if (type == form.gameType && marker && icon->IsVisible()) {
      const Vector3f at = icon->GetPosition();
      // An icon at z -1 gets the marker at -1.1, which keeps the two off the same depth.
      marker->SetPosition(at.x, at.y, at.z - kMarkerFront);
    }
  }
}

}  // namespace qlx
