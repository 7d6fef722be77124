#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class PlayerItem;
class SceneNode;
class VisualMark;

// The players' marks on the battle map, one per player that marked a cell at least once.
class MarkManager : public Counted {
 public:
  explicit MarkManager(bool showAll = true);
  ~MarkManager() override;

  // Shows every mark when on, else only the own player's.
  void SetShowAll(bool showAll);
  bool GetShowAll() const { return showAll_; }
  // Creates or moves the player's mark from its record; null for a colour byte outside the team colours.
  IntrusivePtr<VisualMark> SetPlayerMark(const PlayerItem& item);
  // The shown mark on the cell of the lowest player id; null when none.
  IntrusivePtr<VisualMark> FindShownMarkAt(CellPoint cell) const;
  // The battle screen's mini map: every square made so far moves under it, later ones go there at once.
  void AttachMiniMap(const IntrusivePtr<SceneNode>& miniMap);

  const std::map<int64_t, IntrusivePtr<VisualMark>>& GetMarks() const { return marks_; }

 private:
  bool showAll_ = true;
  std::map<int64_t, IntrusivePtr<VisualMark>> marks_;
  IntrusivePtr<SceneNode> miniMap_;
  std::set<int32_t> reportedColours_;
};

}  // namespace qlx
