/*
 * Shows the lobby's map popup with two lists, ordinary areas and outposts, and lets a double click
 * move the player. BuildList takes the areas, the server time and the player's clan, has
 * BuildMapRows sort and format them, and puts the rows into the grids; Update repeats this when
 * the lists are over a minute old. Each grid item carries its area id, which is how
 * OnMapListDoubleClick finds the area again. MayEnterFromMapScreen then decides, at the time of
 * the click, whether a move request is sent.
 */
#include "client/lobby/MapScreen.h"

#include <algorithm>
#include <tuple>

#include "client/lobby/LobbyState.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr float kMapCellWidth = 680.0f;
constexpr float kMapAreaCellHeight = 18.0f;
constexpr float kMapOutpostCellHeight = 32.0f;
constexpr int32_t kMapAreaRows = 7;
constexpr int32_t kMapOutpostRows = 8;
constexpr uint32_t kMapGridColor = 0;
constexpr uint32_t kMapSelectorColor = 0xFF999999u;
constexpr uint32_t kMapTextColor = 0xFFFFFFFFu;
constexpr uint32_t kMapShadowColor = 0xFF000000u;
constexpr uint16_t kMapModerators = 0xC8;
// Compared with "less than", so a battle exactly 3600 seconds away still admits the player and one
// 3601 seconds away does not.
constexpr int32_t kMapOutpostWindow = 3601;
constexpr size_t kMapRowLimit = 1000;

// Used only to measure the age of the lists. Battle times are counted against MapServerNow
// instead.
int64_t MapNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Falls back to the local clock while the client has no time synchronizer.
int64_t MapServerNow() {
  const auto local = static_cast<int64_t>(GetFileTimeNow(true));
  const IntrusivePtr<TimeSynchronizer>& clock = GameClient::Instance().GetTimeSynchronizer();
  return clock ? clock->ServerTimeAt(local) : local;
}

// Bonus 0 and a bonus without a known perk both give empty text, so the column stays blank.
std::u16string MapBonusText(uint16_t bonusId) {
  if (bonusId == 0) return {};
  const IntrusivePtr<PercProto> perk =
      PrototypeRepository::Instance().FindPerk(static_cast<int16_t>(bonusId), StatManager::kClanOwner);
  return perk ? perk->GetIconMarkup(false) + perk->GetName() : std::u16string();
}

// Formats one outpost row. The area must have a blockpost, since it is dereferenced unchecked;
// tags may be null, which leaves the owner's name blank.
std::u16string MapOutpostText(const LocationArea& area, int32_t seconds, int16_t ownClanId,
                              const ClanTagBlock* tags) {
  const BlockpostSettings& settings = *area.blockpost;
  // Owner 0 is excluded first, or a player without a clan would see unowned outposts in his own
  // clan's colour. The cast makes both ids unsigned, so that ids above 32767 still compare equal.
  const std::u16string colour =
      area.ownerClanId != 0 && area.ownerClanId == static_cast<uint16_t>(ownClanId) ? u"#{!0xFF00FF00}" : u"";
  // Counts the started minute as a whole one: 59 seconds show as 00:01, and 3599 seconds give 59 +
  // 1 = 60 minutes, shown as 01:00.
  const int32_t minutes = seconds / 60 + 1;
  const std::u16string count =
      area.ownerCount > 1 ? FormatText(u"(x%d) ", {static_cast<int32_t>(area.ownerCount)}) : std::u16string();
  const IntrusivePtr<ClanTag> owner =
      tags != nullptr && area.ownerClanId != 0 ? tags->Find(area.ownerClanId) : nullptr;
  return FormatText(u"%s%s#{^260}%d-%d#{^360}%02d:%02d#{^420}%s%s#{^625}%s",
                    {colour, area.GetTitle(), static_cast<int32_t>(settings.levelMin),
                     static_cast<int32_t>(settings.levelMax), minutes / 60, minutes % 60, count,
                     owner ? owner->GetDisplayName() : std::u16string(), MapBonusText(settings.bonusId)},
                    kMapRowLimit);
}

// Replaces all items of a grid. Selection and scroll offset are read before Clear and put back
// after the new items are in; the selection is kept as a row index, not as an area.
void FillMapGrid(GUIGrid& grid, const std::vector<MapRow>& rows, float textY) {
  const int32_t selected = grid.GetSelectedIndex();
  const int32_t scroll = grid.GetScrollOffset();
  grid.BeginUpdate();
  grid.Clear();
  for (const MapRow& row : rows) {
    auto node = MakeIntrusive<SceneNode>();
    auto text = MakeIntrusive<SceneNode>();
    BuildRichText(row.text, text, 0, kMapTextColor, 0, kMapShadowColor);
    // Moves the text from the middle of the cell to 3 units inside its left edge: with a width of
    // 680, x is 3 - 340 = -337.
    text->SetPositionXYZ(3.0f - grid.GetCellWidth() / 2.0f, textY, -0.2f);
    node->AddChild(text);
    // The area id travels as the item's value, and OnMapListDoubleClick reads it back from there.
    auto item = MakeIntrusive<GUIGridItem>(node, std::u16string(), row.areaId);
    item->SetText(row.text);
    grid.AddItem(item);
  }
  grid.SetScrollOffset(static_cast<float>(scroll));
  grid.Select(selected);
  grid.EndUpdate();
}

}  // namespace

// Splits the areas by whether they have a blockpost, sorts both groups and formats them. Null
// entries are skipped.
MapRows BuildMapRows(const std::map<int16_t, IntrusivePtr<LocationArea>>& areas, int64_t serverNow,
                     int16_t ownClanId, const ClanTagBlock* tags) {
  // The tuple order is the sort order: level or seconds first, then the area id for ties. The raw
  // pointers stay valid because the map holds the areas during the call.
  std::vector<std::tuple<int32_t, uint16_t, const LocationArea*>> plain;
  std::vector<std::tuple<int32_t, uint16_t, const LocationArea*>> outposts;
  for (const auto& [id, area] : areas) {
    if (!area) continue;
    if (area->blockpost)
      outposts.emplace_back(area->blockpost->SecondsUntilStart(serverNow), area->id, area.get());
    else
      plain.emplace_back(area->requiredLevelMin, area->id, area.get());
  }
  std::sort(plain.begin(), plain.end());
  std::sort(outposts.begin(), outposts.end());
  MapRows rows;
  for (const auto& [level, id, area] : plain) {
    rows.areas.push_back(
        {FormatText(u"%s#{^260}%d-%d#{^500}%d",
                    {area->GetTitle(), static_cast<int32_t>(area->requiredLevelMin),
                     static_cast<int32_t>(area->requiredLevelMax), static_cast<int32_t>(area->players)},
                    kMapRowLimit),
         id});
  }
  // Uses the seconds from the sort, so the order and the times shown cannot disagree.
  for (const auto& [seconds, id, area] : outposts)
    rows.outposts.push_back({MapOutpostText(*area, seconds, ownClanId, tags), id});
  return rows;
}

bool MayEnterFromMapScreen(const LocationArea& area, const IntrusivePtr<Player>& player, int64_t serverNow) {
  // These conditions bind moderators too, since the flag is looked at only afterwards.
  if (!player || static_cast<int16_t>(area.id) == player->area || !area.CanEnter(player)) return false;
  // Any one of the mask's bits is enough to skip the level and time limits.
  if ((player->flags & kMapModerators) != 0) return true;
  // Both limits are inclusive: a range of 5 to 10 admits levels 5 and 10.
  if (player->level > static_cast<int32_t>(area.requiredLevelMax) ||
      player->level < static_cast<int32_t>(area.requiredLevelMin))
    return false;
  return !area.blockpost || area.blockpost->SecondsUntilStart(serverNow) < kMapOutpostWindow;
}

MapScreen::MapScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "MapScreen::MapScreen: cannot load " << layout;
    // Both grids stay null, and BuildList then builds no rows.
    return;
  }
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("cancelbutton", kEventClick, &CloseOwnerScreen);
  areaGrid_ = MakeGrid("grid1", "arealist", kMapAreaRows, kMapAreaCellHeight);
  outpostGrid_ = MakeGrid("grid2", "outpostlist", kMapOutpostRows, kMapOutpostCellHeight);
  BuildList();
}

MapScreen::~MapScreen() = default;

// Creates a one-column grid inside the named holder. A missing holder gives null, and the other
// list works without it.
IntrusivePtr<GUIGrid> MapScreen::MakeGrid(const std::string& holder, const std::string& name, int32_t rows,
                                          float cellHeight) {
  const IntrusivePtr<GUIComponent> owner = GetComponent(holder);
  if (!owner) return nullptr;
  auto grid = MakeIntrusive<GUIGrid>(*owner, 1, rows, kMapCellWidth, cellHeight);
  grid->SetName(name);
  grid->SetViewSize(grid->GetWidth(), grid->GetHeight());
  // Rows are picked by a press.
  grid->SetMultiSelect(true);
  grid->SetPosition(-6.0f, 10.0f, -1.0f);
  // The double click handler is static and gets back to the screen through the grid.
  grid->SetScreen(this);
  grid->SetColor(kMapGridColor);
  grid->SetSelectorColor(kMapSelectorColor);
  grid->SetHandler(kEventDoubleClick, &MapScreen::OnMapListDoubleClick);
  grid->SetCellSpacing(0, 0);
  grid->SetItemCursors(0, 0);
  return grid;
}

void MapScreen::BuildList() {
  // Noted before the early return, so that Update waits the full interval even when there are no
  // grids.
  lastBuildTime_ = MapNowMs();
  // Stored for the rest of the lobby as well, and the rows below are built from this same value.
  LobbyState::Instance().mapServerTime = MapServerNow();
  if (!areaGrid_ && !outpostGrid_) return;
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // Without a player the clan id is 0, which matches no owner in MapOutpostText.
  const MapRows rows =
      BuildMapRows(LocationManager::Instance().GetAreas(), LobbyState::Instance().mapServerTime,
                   player ? player->clanId : 0, client.GetClanTags().get());
  if (areaGrid_) FillMapGrid(*areaGrid_, rows.areas, -8.0f);
  if (outpostGrid_) FillMapGrid(*outpostGrid_, rows.outposts, -17.0f);
}

void MapScreen::Update() {
  GUIScreen::Update();
  if (MapNowMs() - lastBuildTime_ > kRebuildMs) BuildList();
}

void MapScreen::OnMapListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (!grid) return;
  auto* screen = dynamic_cast<MapScreen*>(grid->GetScreen());
  const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
  if (screen == nullptr || !item) return;
  // The area is looked up anew and the entry rules use the current server time, because the rows
  // may be about a minute old.
  const IntrusivePtr<LocationArea> area =
      LocationManager::Instance().Find(static_cast<int16_t>(item->GetValue()), false);
  if (!area || !MayEnterFromMapScreen(*area, GameClient::Instance().GetPlayer(), MapServerNow())) return;
  SendChangeArea(static_cast<int16_t>(area->id));
  screen->Close(nullptr);
}

// Gives null when there is no GUI manager, no screen of that name, or one of another type.
IntrusivePtr<MapScreen> FindMapScreen() {
  GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr) return nullptr;
  const IntrusivePtr<Screen> found = manager->FindScreen(MapScreen::kName);
  return IntrusivePtr<MapScreen>(dynamic_cast<MapScreen*>(found.get()));
}

}  // namespace qlx
