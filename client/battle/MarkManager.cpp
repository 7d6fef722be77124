/*
 * Keeps one map mark per player id, creating it on the player's first mark and moving it
 * afterwards. A mark's visibility follows the show-all switch, except that the own player's mark
 * is shown either way. Marks and the mini map node are held by counted pointers, and new marks
 * receive the current mini map.
 */
#include "client/battle/MarkManager.h"

#include <optional>

#include "client/battle/VisualMark.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/TeamColors.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr uint32_t kOwnMarkColour = 0xFFFFFFFFu;

bool IsOwnMarkPlayer(int64_t playerId) { return GameClient::Instance().IsOwnPlayer(playerId); }

}  // namespace

MarkManager::MarkManager(bool showAll) { SetShowAll(showAll); }

MarkManager::~MarkManager() { marks_.clear(); }

void MarkManager::SetShowAll(bool showAll) {
  showAll_ = showAll;
  for (const auto& [playerId, mark] : marks_) mark->SetVisible(showAll || IsOwnMarkPlayer(playerId));
}

IntrusivePtr<VisualMark> MarkManager::SetPlayerMark(const PlayerItem& item) {
  const int64_t playerId = item.player ? item.player->id : 0;
  const bool own = IsOwnMarkPlayer(playerId);
  const auto found = marks_.find(playerId);
  if (found != marks_.end()) {
    // A known player's mark only moves; its colour stays as first created, and the record's colour
    // byte isn't checked again.
    found->second->SetCell(item.mapMark);
    return found->second;
  }
  const std::optional<uint32_t> teamColour = TeamColors::Find(item.colour);
  if (!teamColour) {
    // Its cell-mark key would fall among other keys; such a player gets no mark.
    if (reportedColours_.insert(item.colour).second)
      LogLine(LogLevel::Error) << "MarkManager::SetPlayerMark: invalid colour byte: " << int32_t(item.colour);
    return {};
  }
  auto mark = MakeIntrusive<VisualMark>(item.colour, item.mapMark, own ? kOwnMarkColour : *teamColour,
                                        showAll_ || own, miniMap_);
  marks_[playerId] = mark;
  return mark;
}

IntrusivePtr<VisualMark> MarkManager::FindShownMarkAt(CellPoint cell) const {
  for (const auto& [playerId, mark] : marks_) {
    if (mark->IsShown() && mark->GetCell() == cell) return mark;
  }
  return {};
}

// A null node is stored for marks made later, but existing marks stay attached where they are.
void MarkManager::AttachMiniMap(const IntrusivePtr<SceneNode>& miniMap) {
  miniMap_ = miniMap;
  if (!miniMap_) return;
  for (const auto& [playerId, mark] : marks_) mark->AttachMiniMap(miniMap_);
}

}  // namespace qlx
