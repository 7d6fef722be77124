/*
 * Holds the state of a battle map and answers what blocks, what can be walked and what can be
 * seen. Items and flags feed one obstacle matrix, which is rebuilt lazily: changes only set the
 * dirty flag, and the queries call UpdateObstacleMatrix before they read. Passability is a
 * filtered copy of that matrix, and visibility is built from many IsVisible lines over it. A
 * change to an item's state from outside must be followed by SetDirty, or these answers stay old.
 */
#include "game/battle/Map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/LogLine.h"
#include "game/battle/MapItem.h"
#include "game/battle/StraightLine.h"

namespace qlx {

namespace {

int16_t NonNegative(int16_t value) { return value < 0 ? int16_t{0} : value; }

// The Euclidean distance between two cells, without int16 wrap-around.
float Distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return Vector2f(static_cast<float>(ax - bx), static_cast<float>(ay - by)).Length();
}

// The square of half-side r around a centre, clipped to 0 .. size - 1 on each axis.
struct ClippedSquare {
  // The bounds are inclusive, and a square wholly off the map ends up with a lower bound above the
  // upper one, so loops over it do nothing. Centre 1 with r 3 on a width of 10 gives 0 .. 4.
  int32_t x0, x1, y0, y1;
  ClippedSquare(int32_t cx, int32_t cy, int32_t r, int32_t width, int32_t height)
      : x0(std::max(cx - r, 0)),
        x1(std::min(cx + r, width - 1)),
        y0(std::max(cy - r, 0)),
        y1(std::min(cy + r, height - 1)) {}
};

}  // namespace

// The matrix is declared before the two sizes and so is built first; it must take the clamped
// arguments, not the members, which are not set yet.
Map::Map(int16_t width, int16_t height)
    : ground_(NonNegative(width), NonNegative(height)),
      width_(NonNegative(width)),
      height_(NonNegative(height)) {}

Map::~Map() = default;

void Map::AddItem(const IntrusivePtr<MapItem>& item, int32_t fade) {
  if (item == nullptr) {
    LogLine(LogLevel::Warning) << "Map::AddItem: no item";
    return;
  }
  dirty_ = true;
  item->EnableVisuals();
  item->SetState(item->GetStateByte(), fade);
  items_.push_back(item);
}

void Map::RemoveItem(const IntrusivePtr<MapItem>& item) {
  dirty_ = true;
  std::erase(items_, item);
}

IntrusivePtr<MapItem> Map::FindItem(int64_t id) const {
  for (const auto& item : items_) {
    if (item->GetId() == id) return item;
  }
  return nullptr;
}

Map::ItemList Map::FindItemsOfType(int32_t type) const {
  ItemList found;
  for (const auto& item : items_) {
    if (item->HasPrototype() && item->GetType() == type) found.push_back(item);
  }
  return found;
}

Map::ItemList Map::FindItemsAt(CellPoint cell) const {
  ItemList found;
  for (const auto& item : items_) {
    // Covers takes the cell relative to the item's anchor: cell (5, 7) with the anchor at (4, 5)
    // asks for (1, 2).
    if (item->Covers(cell.x - item->GetCell().x, cell.y - item->GetCell().y)) found.push_back(item);
  }
  return found;
}

IntrusivePtr<MapItem> Map::GetItemAt(CellPoint cell, int32_t type, bool useZoneOffset) const {
  for (const auto& item : items_) {
    if (!item->HasPrototype() || item->GetType() != type) continue;
    int32_t ax = item->GetCell().x;
    int32_t ay = item->GetCell().y;
    if (type == 1 && useZoneOffset) {
      const CellPoint offset = item->GetZoneOffset();
      ax += offset.x;
      ay += offset.y;
    }
    if (item->Covers(cell.x - ax, cell.y - ay)) return item;
  }
  return nullptr;
}

Map::ItemList Map::FindItemsInRadius(const ItemList& items, CellPoint centre, float radius) {
  ItemList found;
  for (const auto& item : items) {
    if (item == nullptr) continue;
    if (Distance(item->GetCell().x, item->GetCell().y, centre.x, centre.y) <= radius) found.push_back(item);
  }
  return found;
}

void Map::SetReserveFlag(bool on) {
  reserve_ = on;
  dirty_ = true;
}

void Map::SetBlockerFlag(bool on) {
  blocker_ = on;
  dirty_ = true;
}

void Map::UpdateObstacleMatrix() {
  if (!dirty_ && obstacles_ != nullptr) return;
  auto obstacles = MakeIntrusive<Matrix<int>>(width_, height_);
  obstacles->Fill(0);
  for (const auto& item : items_) {
    const Matrix<int>* footprint = item->GetFootprint();
    if (footprint == nullptr) continue;
    const int32_t type = item->GetType();
    // With the reserve flag clear, an item of type 2 or 5 in state 0 adds no positive obstacle;
    // its -1 cells are still written below.
    const bool idle = (type == 2 || type == 5) && !reserve_ && item->GetStateByte() == 0;
    for (int32_t i = 0; i < footprint->GetWidth(); ++i) {
      for (int32_t j = 0; j < footprint->GetHeight(); ++j) {
        const int32_t x = item->GetCell().x + i;
        const int32_t y = item->GetCell().y + j;
        if (!IsValid(x, y)) continue;
        const int32_t v = footprint->At(i, j);
        int& cell = obstacles->At(x, y);
        // Overlapping items leave the highest value. A -1 can't pass this test on a cell that
        // starts at 0, so it gets its own rule below, which overrides what earlier items wrote; a
        // later item with a higher value replaces it again. List order therefore matters: 3 then
        // -1 gives -1, but -1 then 3 gives 3.
        if (cell < v && !idle) cell = v;
        if (v == -1 && blocker_) cell = -1;
      }
    }
  }
  obstacles_ = obstacles;
  dirty_ = false;
}

int32_t Map::GetObstacleAt(CellPoint cell) {
  if (!IsValidCell(cell)) return kOutsideObstacle;
  UpdateObstacleMatrix();
  return obstacles_->AtCell(cell);
}

IntrusivePtr<Matrix<int>> Map::MakePassabilityMatrix(int32_t limit) {
  UpdateObstacleMatrix();
  auto passability = MakeIntrusive<Matrix<int>>(*obstacles_);
  int* cells = passability->GetData();
  const size_t count = size_t(width_) * size_t(height_);
  for (size_t k = 0; k < count; ++k) {
    // With a limit of 2, a 1 becomes 0 while 2 and 3 stay. A kept -1 is nonzero, so callers that
    // test for 0 treat it as blocked.
    if (cells[k] < limit && !(cells[k] == -1 && blocker_)) cells[k] = 0;
  }
  return passability;
}

bool Map::IsVisible(CellPoint from, CellPoint to, float range, int32_t limit, CellPoint* stop,
                    bool stopAtLastFree) {
  if (!IsValidCell(from) || !IsValidCell(to)) return false;
  // A range that is not a number sees nothing.
  if (!(Distance(from.x, from.y, to.x, to.y) <= range)) return false;
  UpdateObstacleMatrix();
  // The line goes into the shared member buffer, so nothing inside the loop may start another
  // trace.
  StraightLine(from, to, line_);
  CellPoint last = from;
  for (const CellPoint c : line_) {
    if (obstacles_->AtCell(c) <= limit) {
      last = c;
      continue;
    }
    // Asking for a stop cell also changes the rule for the target: a solid target then ends as
    // false, whereas without one it is skipped below and counts as seen. If no cell was passable
    // before the block, the last free cell is the start.
    if (stop != nullptr) {
      *stop = stopAtLastFree ? last : c;
      return false;
    }
    if (c == to) continue;
    return false;
  }
  return true;
}

std::vector<CellPoint> Map::TraceLine(CellPoint from, CellPoint to, int32_t limit) {
  std::vector<CellPoint> blocked;
  if (!IsValidCell(from) || !IsValidCell(to)) return blocked;
  UpdateObstacleMatrix();
  StraightLine(from, to, line_);
  for (const CellPoint c : line_) {
    if (c != to && obstacles_->AtCell(c) > limit) blocked.push_back(c);
  }
  return blocked;
}

void Map::AddCellMark(CellPoint cell, float radius, int16_t level) {
  // A negative radius serves as a key and is compared exactly; every mark with that key moves. If
  // none has it, the code falls through and adds a new mark, provided the cell is valid.
  if (radius < 0.0f) {
    bool moved = false;
    for (CellMark& mark : cellMarks_) {
      if (mark.radius == radius) {
        mark.cell = cell;
        moved = true;
      }
    }
    if (moved) return;
  }
  if (!IsValidCell(cell)) return;
  cellMarks_.push_back(CellMark{cell, radius, level});
}

bool Map::MarkVisibleCells(const ViewZone& viewer, Matrix<int>& matrix) {
  const int32_t r = viewer.radius;
  if (r < 0) return false;
  const float radius = static_cast<float>(r);
  const ClippedSquare square(viewer.centre.x, viewer.centre.y, r, width_, height_);
  bool marked = false;
  for (int32_t i = square.x0; i <= square.x1; ++i) {
    for (int32_t j = square.y0; j <= square.y1; ++j) {
      if (Distance(i, j, viewer.centre.x, viewer.centre.y) > radius) continue;
      // Skipping cells already at 1 or more saves a line trace and keeps a higher level set by a
      // cell mark.
      if (!matrix.IsInside(i, j) || matrix.At(i, j) >= 1) continue;
      const CellPoint cell(static_cast<int16_t>(i), static_cast<int16_t>(j));
      // The circle was measured from the centre, while sight starts at the eye, which may be
      // another cell; hence the wide range here instead of the viewer's radius.
      if (IsVisible(viewer.eye, cell, 10000.0f, 1, nullptr, false)) {
        matrix.At(i, j) = 1;
        marked = true;
      }
    }
  }
  return marked;
}

IntrusivePtr<Matrix<int>> Map::MakeVisibilityMatrix(const std::vector<ViewZone>& viewers) {
  UpdateObstacleMatrix();
  auto visible = MakeIntrusive<Matrix<int>>(width_, height_);
  visible->Fill(0);
  const int32_t widest = std::max<int32_t>(width_, height_);
  for (const CellMark& mark : cellMarks_) {
    // Keys and radii that are not numbers add nothing; a radius past the map is clipped before it
    // becomes an integer.
    if (!std::isfinite(mark.radius) || mark.radius < 0.0f) continue;
    const int32_t r = static_cast<int32_t>(std::min(mark.radius, static_cast<float>(widest)));
    const ClippedSquare square(mark.cell.x, mark.cell.y, r, width_, height_);
    for (int32_t i = square.x0; i <= square.x1; ++i) {
      for (int32_t j = square.y0; j <= square.y1; ++j) {
        // Where marks overlap, the highest level wins whatever their order, since a cell is only
        // ever raised.
        if (visible->At(i, j) >= mark.level) continue;
        const CellPoint cell(static_cast<int16_t>(i), static_cast<int16_t>(j));
        if (IsVisible(mark.cell, cell, mark.radius, 1, nullptr, false)) visible->At(i, j) = mark.level;
      }
    }
  }
  for (const ViewZone& viewer : viewers) MarkVisibleCells(viewer, *visible);
  return visible;
}

}  // namespace qlx
