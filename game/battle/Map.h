#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/CellMark.h"
#include "game/battle/Matrix.h"
#include "game/battle/ViewZone.h"

namespace qlx {

class MapItem;

// One battle map: the ground kind of every cell, the placed items, the cell marks, and the matrices
// derived from them (obstacles, passability, visibility, lines of sight). Needs no view.
class Map : public Counted {
 public:
  using ItemList = std::vector<IntrusivePtr<MapItem>>;

  // What GetObstacleAt answers for a cell outside the map.
  static constexpr int32_t kOutsideObstacle = 4;

  // The ground matrix is left for the generator to fill. A negative size counts as 0.
  Map(int16_t width, int16_t height);
  ~Map() override;

  // Items.
  // Marks the map dirty, lets the item build its visuals, re-applies its state with the fade (ms) and
  // appends it. A null item is ignored.
  void AddItem(const IntrusivePtr<MapItem>& item, int32_t fade);
  // Marks the map dirty and removes every entry equal to the item.
  void RemoveItem(const IntrusivePtr<MapItem>& item);
  // The first item with the id, or null.
  IntrusivePtr<MapItem> FindItem(int64_t id) const;
  // The items of that prototype type, in list order.
  ItemList FindItemsOfType(int32_t type) const;
  // The items whose footprint contains the cell.
  ItemList FindItemsAt(CellPoint cell) const;
  // The first item of the type whose footprint contains the cell; a door (type 1) looked up with the zone
  // offset is found where its current state draws it.
  IntrusivePtr<MapItem> GetItemAt(CellPoint cell, int32_t type, bool useZoneOffset) const;
  // The items of the list whose anchor lies within radius (Euclidean, included) of the centre.
  static ItemList FindItemsInRadius(const ItemList& items, CellPoint centre, float radius);
  const ItemList& GetItems() const { return items_; }

  bool IsValidCell(CellPoint cell) const { return IsValid(cell.x, cell.y); }

  // Matrices.
  // kOutsideObstacle outside the map, otherwise the obstacle type of the cell.
  int32_t GetObstacleAt(CellPoint cell);
  // A copy of the obstacles in which every value below the limit is 0, except -1 while the blocker flag
  // is set; the other values stay.
  IntrusivePtr<Matrix<int>> MakePassabilityMatrix(int32_t limit);
  // 0 for cells nobody sees; the mark's level for cells a cell mark sees; at least 1 for cells a viewer
  // sees.
  IntrusivePtr<Matrix<int>> MakeVisibilityMatrix(const std::vector<ViewZone>& viewers);
  // Sets to 1 each cell of the viewer's circle that is below 1 and visible from its eye; true when any.
  bool MarkVisibleCells(const ViewZone& viewer, Matrix<int>& matrix);
  // Rebuilds the obstacle matrix when the map is dirty.
  void UpdateObstacleMatrix();

  // Line of sight.
  // True when the line from `from` to `to` passes no cell above the limit before the target (the target
  // itself may be solid), within range. With a stop cell asked for, the first cell above the limit ends
  // the answer as false and the stop receives the last passable cell (stopAtLastFree) or that cell.
  bool IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                 bool stopAtLastFree);
  // The cells of the line other than the target whose obstacle type exceeds the limit; empty when
  // either cell is invalid.
  std::vector<CellPoint> TraceLine(CellPoint from, CellPoint to, int32_t limit);

  // Cell marks.
  // A negative radius naming existing marks moves them to the cell (also to an invalid one, which takes
  // them out of use); otherwise a valid cell gets a new mark.
  void AddCellMark(CellPoint cell, float radius, int16_t level);
  void ClearCellMarks() { cellMarks_.clear(); }
  const std::vector<CellMark>& GetCellMarks() const { return cellMarks_; }

  // State.
  // The obstacles are rebuilt before they are next read (item states changed during play).
  void SetDirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }
  // Set: doors, containers and destructible objects block in every state.
  bool GetReserveFlag() const { return reserve_; }
  void SetReserveFlag(bool on);
  // Set: obstacle type -1 blocks (during generation).
  bool GetBlockerFlag() const { return blocker_; }
  void SetBlockerFlag(bool on);
  // The generator's final state.
  uint32_t GetCheckValue() const { return checkValue_; }
  void SetCheckValue(uint32_t value) { checkValue_ = value; }

  int16_t GetWidth() const { return width_; }
  int16_t GetHeight() const { return height_; }
  Matrix<int>& GetGround() { return ground_; }
  const Matrix<int>& GetGround() const { return ground_; }

 private:
  bool IsValid(int32_t x, int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

  bool dirty_ = true;
  uint32_t checkValue_ = 0;
  bool reserve_ = true;
  bool blocker_ = true;
  ItemList items_;
  Matrix<int> ground_;
  int16_t width_;
  int16_t height_;
  std::vector<CellMark> cellMarks_;
  IntrusivePtr<Matrix<int>> obstacles_;
  std::vector<CellPoint> line_;  // scratch of IsVisible
};

}  // namespace qlx
