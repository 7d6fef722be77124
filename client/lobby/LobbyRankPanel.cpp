/*
 * Turns the client's rankings into rows, keeps them by kind and sub-table, and mirrors them into
 * the screen's grids. Item i of a grid stands for row i of the kept rows, and both the search and
 * the opening of an entry rely on that. BuildRankTables refills the tables, while SelectRankKind
 * only changes what is shown, and both finish by updating the "ranknone" line. The current kind,
 * sub-table, scroll and selection live in the LocationScreen, not here.
 */
#include "client/lobby/LobbyRankPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/gui/FormatDateTimeText.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ChatRequests.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTop.h"

namespace qlx {

namespace {

constexpr float kRankTabStep = 48.0f;
// Below its table the side tabs' column may reach this far, to the chat's tabs.
constexpr float kRankTabRoomBelow = 26.0f;
constexpr float kRankTabZ = -1.1f;
constexpr uint32_t kRankRowColour = 0xFFFFFFFFu;
constexpr uint32_t kRankRowShadow = 0xFF000000u;
constexpr const char16_t* kRankSeparatorTexture = u"/texture/gui/screen/dot.png";
constexpr float kRankSeparatorGap = 2.0f;
constexpr float kRankSeparatorInset = 2.0f;

// The kind is checked first because it indexes the grid counts, which are held for each kind.
bool ValidRankTable(int32_t kind, int32_t subTable) {
  return kind >= 0 && kind < kRankKindCount && subTable >= 0 &&
         subTable < RankGridCounts[static_cast<size_t>(kind)];
}

// The viewer borrows raw pointers from the client, so use it only within the build that made it.
// Without a player the nick, clan and flags keep their defaults.
RankViewer RankViewerOfClient(const GameClient& client) {
  RankViewer viewer;
  if (const IntrusivePtr<Player>& player = client.GetPlayer()) {
    viewer.nick = player->nick;
    viewer.clanId = player->clanId;
    viewer.flags = player->flags;
  }
  viewer.enemies = &client.GetHostileClans();
  viewer.diplomacy = client.GetClanDiplomacy().get();
  viewer.battles = client.GetClanBattleTags().get();
  return viewer;
}

IntrusivePtr<GUIGridItem> MakeRankGridItem(const GUIGrid& grid, const RankTableRow& row) {
  // The grid puts a row's picture at the middle of its cell, whatever the picture's own place: the row's
  // text starts at the cell's left edge, and it and the separator lie half a line above the middle, so that
  // a line's text fills its own cell (under the selector when the row is selected) and the last row ends at
  // the table's bottom.
  auto picture = MakeIntrusive<SceneNode>();
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(row.text, node, 0, kRankRowColour, -1, kRankRowShadow);
  const float cellWidth = grid.GetCellWidth();
  // A cell 300 wide and 17 high puts the text at x = -150 and y = -8.
  node->SetPositionXYZ(-cellWidth / 2.0f, -std::floor(grid.GetCellHeight() / 2.0f), 0.0f);
  if (row.separator) {
    // Rounds the cell's width to an even whole number before adding the overhang: 300 gives 346,
    // and 301 gives 302 + 46 = 348.
    const float width = 2.0f * std::floor(cellWidth / 2.0f + 0.5f) + 46.0f;
    auto line = MakeIntrusive<SceneNode>();
    line->SetVisualProperties(VisualProperties(width, 1.0f, -1.0f, -1.0f));
    line->SetTextureByName(kRankSeparatorTexture);
    // Along the row's top edge, above its text (a header's too), never through it. A fame row's two-line
    // value reaches the edge and the row above's reaches past it: the line goes between their glyphs.
    const float edge = std::floor(grid.GetCellHeight() / 2.0f) - static_cast<float>(row.height) / 2.0f;
    // With a cell height of 17, a row 28 high has its edge at 8 - 14 = -6, so the line goes to -4.
    // For a header 20 high the edge is -2, the inset would bring it to 0, and the minimum holds it
    // at -2.
    line->SetPositionXYZ(width / 2.0f - 14.0f, std::min(-kRankSeparatorGap, edge + kRankSeparatorInset),
                         0.0f);
    node->AddChild(line);
  }
  picture->AddChild(node);
  auto item = MakeIntrusive<GUIGridItem>(picture, row.hint, row.tag);
  item->SetText(row.text);
  item->SetHeight(row.height);
  item->SetEnabled(row.enabled);
  return item;
}

}  // namespace

// A table out of range yields a shared empty list, so callers can ask without checking first. The
// reference to a real table sees its contents replaced at the next fill, so do not keep row
// pointers across one.
const std::vector<RankTableRow>& LobbyRankPanel::GetRows(int32_t kind, int32_t subTable) const {
  static const std::vector<RankTableRow> kNone;
  if (!ValidRankTable(kind, subTable)) return kNone;
  return rows_[static_cast<size_t>(kind)][static_cast<size_t>(subTable)];
}

// Indexes the stored rows unchecked, so the caller must pass a valid pair. The rows are stored
// even when the grid is missing, which keeps GetRows and the "ranknone" line right.
void LobbyRankPanel::FillRankGrid(int32_t kind, int32_t subTable, std::vector<RankTableRow> rows) {
  rows_[static_cast<size_t>(kind)][static_cast<size_t>(subTable)] = std::move(rows);
  const IntrusivePtr<GUIGrid>& grid = screen_.GetRankGrid(kind, subTable);
  if (!grid) return;
  int32_t& scroll = screen_.RankScroll(kind, subTable);
  int32_t& selection = screen_.RankSelection(kind, subTable);
  // An empty grid has no position worth saving. Skipping it lets the first fill of a new grid
  // restore what the screen remembered.
  if (grid->GetItemCount() > 0) {
    scroll = grid->GetScrollOffset();
    selection = grid->GetSelectedIndex();
  }
  grid->BeginUpdate();
  grid->Clear();
  for (const RankTableRow& row : GetRows(kind, subTable)) grid->AddItem(MakeRankGridItem(*grid, row));
  grid->SetScrollOffset(static_cast<float>(scroll));
  // The selection returns by index, not by name: index 4 picks whoever is fifth in the new
  // ranking. It has to follow the adding of the items, as does the scroll offset.
  grid->Select(selection);
  grid->EndUpdate();
}

void LobbyRankPanel::BuildRankTables() {
  if (LobbyState::Instance().GetCurrentTab() != kLobbyTabRatings) return;
  const GameClient& client = GameClient::Instance();
  const RankViewer viewer = RankViewerOfClient(client);
  const RankRowMeasure measure = [](const std::u16string& text) {
    // Rounded up, so that a text 37.2 high counts as 38 and is not cut.
    return static_cast<int32_t>(std::ceil(MeasureText(0, text).y));
  };
  for (int32_t s = 0; s < RankGridCounts[0]; ++s) {
    // Sub-table 3 gives kind 6, with kind 7 as its current week. For kinds 0 and 10
    // BuildClanTopRows ignores the second ranking.
    const int32_t k = RankClanTopKind(s);
    // These local pointers keep both rankings alive while the builder works on raw pointers to
    // them.
    const IntrusivePtr<ClanTagBlock> ranking = client.GetClanRanking(k);
    const IntrusivePtr<ClanTagBlock> thisWeek = client.GetClanRanking(k + 1);
    FillRankGrid(
        0, s, BuildClanTopRows(k, ranking.get(), thisWeek.get(), client.GetClanTop().get(), viewer, measure));
  }
  // Ten zero pairs serve until a player top has arrived; they give no award icon and no streak
  // hint.
  const std::array<std::pair<int8_t, int8_t>, 10> noRecords{};
  const IntrusivePtr<PlayerTop>& top = client.GetPlayerTop();
  for (int32_t s = 0; s < RankGridCounts[1]; ++s) {
    const IntrusivePtr<PlayerTagBlock> ranking = client.GetPlayerRanking(s);
    const PlayerTagList none;
    FillRankGrid(1, s,
                 BuildPlayerTopRows(s, ranking ? ranking->tags : none, client.GetOwnRank(s),
                                    top ? top->pairs : noRecords, viewer));
  }
  ShowNoneLine();
}

void LobbyRankPanel::ShowNoneLine() {
  const IntrusivePtr<GUIComponent> none = screen_.GetComponent("ranknone");
  if (!none) return;
  const int32_t kind = screen_.GetCurrentRankKind();
  // The kind is checked before it is used to read the sub-table. Header rows count as rows, so a
  // clan table with two weeks shows the line only until it is first built.
  none->SetVisible(kind >= 0 && kind < kRankKindCount && GetRows(kind, screen_.RankSubTable(kind)).empty());
}

void LobbyRankPanel::SelectRankKind(int32_t kind) {
  if (kind < 0 || kind >= kRankKindCount) return;
  // Has to precede ShowNoneLine at the end, which reads the current kind back from the screen.
  screen_.SetCurrentRankKind(kind);
  const int32_t subTable = screen_.RankSubTable(kind);
  for (int32_t k = 0; k < kRankKindCount; ++k) {
    for (int32_t s = 0; s < RankGridCounts[static_cast<size_t>(k)]; ++s) {
      if (const IntrusivePtr<GUIGrid>& grid = screen_.GetRankGrid(k, s))
        grid->SetVisible(k == kind && s == subTable);
    }
  }
  // The side tabs keep to the table's height and the room below it: closer together in a low window.
  int32_t shown = 0;
  // The icon table is flat, with kRankSubTypeCount entries in a row for each kind; an empty icon
  // marks a tab that the kind does not have.
  for (int32_t i = 0; i < kRankSubTypeCount; ++i)
    shown += RankTypeIcons[static_cast<size_t>(kind * kRankSubTypeCount + i)].empty() ? 0 : 1;
  float step = kRankTabStep;
  if (const IntrusivePtr<GUIGrid>& grid = screen_.GetRankGrid(kind, subTable); grid && shown > 1) {
    // A table 200 high with 4 tabs leaves 200 + 26 - 44 = 182, and 182 / 3 rounds down to 60,
    // which is cut to 48. The lower bound is the tab's own height, so tabs do not overlap even if
    // the column then outgrows its room. Needing more than one tab avoids a division by zero.
    const float room = grid->GetHeight() + kRankTabRoomBelow - static_cast<float>(kRankTabHeight);
    step = std::clamp(std::floor(room / static_cast<float>(shown - 1)), static_cast<float>(kRankTabHeight),
                      kRankTabStep);
  }
  float y = 0.0f;
  for (int32_t i = 0; i < kRankSubTypeCount; ++i) {
    const IntrusivePtr<GUIComponent>& tab = screen_.GetRankSubTab(i);
    if (!tab) continue;
    const auto entry = static_cast<size_t>(kind * kRankSubTypeCount + i);
    const std::u16string_view icon = RankTypeIcons[entry];
    tab->SetVisible(!icon.empty());
    if (icon.empty()) continue;
    tab->SetPosition(0.0f, y, kRankTabZ);
    // Advances only for a visible tab, so hidden ones leave no gap in the column.
    y += step;
    tab->SetCaption(std::u16string(icon));
    tab->SetHint(std::u16string(RankTypeCaptionKeys[entry]));
    // The tab of the shown table is disabled, so it cannot be picked again.
    tab->SetEnabled(i != subTable);
  }
  // The header names the table its side tab picked, else the kind.
  if (const IntrusivePtr<GUIComponent> header = screen_.GetComponent("rankheader")) {
    // Kind 1 gives the key ending in "rankheader1", kept when the sub-table has no caption key.
    std::u16string caption = u"$hierarchy.Screen.Main.rankheader" + WidenString(std::to_string(kind));
    if (subTable >= 0 && subTable < kRankSubTypeCount) {
      const std::u16string_view table =
          RankTypeCaptionKeys[static_cast<size_t>(kind * kRankSubTypeCount + subTable)];
      if (!table.empty()) caption = table;
    }
    header->SetCaption(caption);
  }
  if (const IntrusivePtr<GUIComponent> updated = screen_.GetComponent("rankupdatetime")) {
    const GameClient& client = GameClient::Instance();
    const int64_t time = kind == 0 ? client.GetClanTopTime() : client.GetPlayerTopTime();
    // Nothing until the kind's ranking has arrived.
    updated->SetCaptionText(time == GameClient::kNoTopTime ? std::u16string() : FormatDateTimeText(time));
  }
  ShowNoneLine();
}

void LobbyRankPanel::FindInRankTable(std::u16string_view text) {
  const int32_t kind = screen_.GetCurrentRankKind();
  if (text.empty() || kind < 0 || kind >= kRankKindCount) return;
  const int32_t subTable = screen_.RankSubTable(kind);
  if (!ValidRankTable(kind, subTable)) return;
  const int32_t found = FindRankRow(GetRows(kind, subTable), text);
  const IntrusivePtr<GUIGrid>& grid = screen_.GetRankGrid(kind, subTable);
  // No match leaves the scroll and the selection as they were.
  if (found < 0 || !grid) return;
  grid->ScrollTo(found);
  grid->Select(found);
}

void LobbyRankPanel::OpenRankEntry(int32_t kind, int32_t subTable) {
  if (!ValidRankTable(kind, subTable)) return;
  const IntrusivePtr<GUIGrid>& grid = screen_.GetRankGrid(kind, subTable);
  if (!grid) return;
  const int32_t index = grid->GetSelectedIndex();
  const std::vector<RankTableRow>& rows = GetRows(kind, subTable);
  // Covers both no selection and an index beyond the kept rows.
  if (index < 0 || index >= static_cast<int32_t>(rows.size())) return;
  const RankTableRow& row = rows[static_cast<size_t>(index)];
  if (row.searchName.empty()) return;  // headers and gaps
  if (kind == 0) {
    // In clan rows the tag is the clan's id; 0 asks for nothing.
    if (row.tag != 0) RequestClanInfo(static_cast<uint16_t>(row.tag));
    return;
  }
  const IntrusivePtr<PlayerTagBlock> ranking = GameClient::Instance().GetPlayerRanking(subTable);
  if (!ranking) return;
  // In player rows the tag is a position in the ranking, not an id, so the nick comes from the
  // ranking's entry. A position without an entry sends no request.
  const IntrusivePtr<PlayerTag> entry = ranking->tags.At(static_cast<int32_t>(row.tag));
  if (entry) RequestWhois(entry->nick);
}

}  // namespace qlx
