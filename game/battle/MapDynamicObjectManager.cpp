/*
 * Maintains what one side knows of the battle's objects from batches of records. Apply takes own
 * records first, because they decide which cells are seen, then changes to known foreign objects,
 * then newly seen foreign ones, and finally drops what has left the view. The steps are linked by
 * dirty_: a change that may alter the view sets it, and RecomputeVisibility clears it while
 * rebuilding the matrix that the sight tests read. The list and its id index must agree, so
 * whatever shifts positions in the list ends with Reindex.
 */
#include "game/battle/MapDynamicObjectManager.h"

#include <algorithm>
#include <utility>

#include "game/battle/Map.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapItem.h"

namespace qlx {

namespace {

constexpr int8_t kKindDoor = 1;
constexpr int8_t kKindContainer = 2;
constexpr int8_t kKindTrap = 3;
constexpr int8_t kKindUnit = 4;
constexpr int8_t kKindDestructible = 5;
// The sight of every object when the side sees everything.
constexpr int16_t kFullSight = 1000;
constexpr float kMinViewRadius = 0.1f;

// The list holds its own copies because LoseFromSight writes to them; the caller's records must
// not change with it.
IntrusivePtr<MapDynamicObject> CopyOf(const MapDynamicObject& object) {
  return MakeIntrusive<MapDynamicObject>(object);
}

}  // namespace

MapDynamicObjectManager::MapDynamicObjectManager(int8_t team, IntrusivePtr<Map> map,
                                                 const ObjectList& initial)
    : map_(std::move(map)), team_(team) {
  // Initial objects are taken without a sight test. The matrix stays null here; dirty_ starts
  // true, so the first Apply builds it before testing any foreign record.
  objects_.reserve(initial.size());
  for (const auto& object : initial) {
    if (object != nullptr) Add(*object);
  }
}

MapDynamicObjectManager::~MapDynamicObjectManager() = default;

bool MapDynamicObjectManager::IsOwn(const MapDynamicObject& object) const {
  // For team 0 every record is own, so the foreign passes of Apply take nothing and its flags stay
  // 0.
  return team_ == 0 || object.team == team_;
}

bool MapDynamicObjectManager::IsInsideVisibility(CellPoint cell) const {
  return visibility_ != nullptr && visibility_->IsInsideCell(cell);
}

bool MapDynamicObjectManager::IsVisible(const MapDynamicObject& object, bool anyDestructible) const {
  // Also covers a null matrix, which the last line would otherwise dereference.
  if (!IsInsideVisibility(object.cell)) return false;
  if (anyDestructible && object.kind == kKindDestructible) return true;
  return int32_t{object.detectLevel} <= visibility_->AtCell(object.cell);
}

std::optional<size_t> MapDynamicObjectManager::FindPosition(int64_t id) const {
  const auto found = index_.find(id);
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

void MapDynamicObjectManager::Reindex() {
  index_.clear();
  // With duplicate ids try_emplace keeps the first position, the same choice Add makes.
  for (size_t i = 0; i < objects_.size(); ++i) index_.try_emplace(objects_[i]->id, i);
}

IntrusivePtr<MapDynamicObject> MapDynamicObjectManager::FindObject(int64_t id) const {
  const std::optional<size_t> position = FindPosition(id);
  return position ? objects_[*position] : nullptr;
}

bool MapDynamicObjectManager::RemoveObject(int64_t id) {
  const std::optional<size_t> position = FindPosition(id);
  if (!position) return false;
  // Every later object moves down one position, so the stored positions are stale until Reindex
  // has run.
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(*position));
  Reindex();
  return true;
}

// The position must come from FindPosition for the record's own id; the index is not updated here.
void MapDynamicObjectManager::Replace(size_t position, const MapDynamicObject& record) {
  objects_[position] = CopyOf(record);
}

void MapDynamicObjectManager::Add(const MapDynamicObject& record) {
  // Must run before push_back, while the size still equals the new object's position.
  index_.try_emplace(record.id, objects_.size());
  objects_.push_back(CopyOf(record));
}

void MapDynamicObjectManager::RecomputeVisibility() {
  ++recomputeCount_;
  // Cleared even without a map, since Apply repeats its loop for as long as this is set.
  dirty_ = false;
  if (map_ == nullptr) {
    visibility_ = nullptr;
    return;
  }
  // Marks of the previous computation would otherwise still count for objects that have moved or
  // gone.
  map_->ClearCellMarks();
  for (const auto& object : objects_) {
    // A NaN radius fails the comparison.
    if (!(object->viewRadius > kMinViewRadius) || object->state < 0) continue;
    if (team_ != 0 && object->team != team_) continue;
    const int16_t level = team_ == 0 ? kFullSight : static_cast<int16_t>(object->viewPower);
    map_->AddCellMark(object->cell, object->viewRadius, level);
  }
  visibility_ = map_->MakeVisibilityMatrix(viewers_);
}

void MapDynamicObjectManager::Apply(const ObjectList& incoming, ObjectList* changes, uint8_t* flags) {
  if (flags != nullptr) *flags = 0;
  // Hands out the incoming record itself, not the copy in the list.
  const auto report = [changes](const IntrusivePtr<MapDynamicObject>& record) {
    if (changes != nullptr) changes->push_back(record);
  };

  // Own records.
  for (const auto& record : incoming) {
    // Own records need no sight test. If an id occurs twice with different content, the later
    // record wins and both are reported.
    if (record == nullptr || !IsOwn(*record)) continue;
    const std::optional<size_t> known = FindPosition(record->id);
    if (!known) {
      Add(*record);
    } else if (!objects_[*known]->IsSame(*record)) {
      Replace(*known, *record);
    } else {
      continue;
    }
    dirty_ = true;
    report(record);
  }

  // Known foreign objects, until the view settles. Each record is taken at most once, so two differing
  // records of one id cannot keep the view dirty forever.
  std::vector<bool> taken(incoming.size(), false);
  // A replaced door or destructible calls for another pass with a rebuilt matrix, in which records
  // skipped before are tested again. Each extra pass needs a newly taken record, so n records give
  // at most n + 1 passes.
  do {
    if (dirty_) RecomputeVisibility();
    // Nothing known can match, but the matrix has already been rebuilt for the newly seen step.
    if (objects_.empty()) break;
    for (size_t i = 0; i < incoming.size(); ++i) {
      const auto& record = incoming[i];
      if (taken[i] || record == nullptr || IsOwn(*record)) continue;
      const std::optional<size_t> known = FindPosition(record->id);
      if (!known || objects_[*known]->IsSame(*record)) continue;
      // A known unit is updated even when its new cell is out of sight; LoseFromSight then finds
      // it there and removes it.
      if (!IsVisible(*record, true) && record->kind != kKindUnit) continue;
      taken[i] = true;
      Replace(*known, *record);
      report(record);
      if (record->kind == kKindDoor || record->kind == kKindDestructible) dirty_ = true;
    }
  } while (dirty_);

  // Newly seen.
  for (const auto& record : incoming) {
    // Looking up the id again also stops a second record of an object added earlier in this loop.
    if (record == nullptr || IsOwn(*record) || FindPosition(record->id)) continue;
    // Stricter than for known objects: an unknown destructible must meet its detect level too.
    if (!IsVisible(*record, false)) continue;
    Add(*record);
    report(record);
    if (flags != nullptr && record->kind == kKindUnit) *flags |= kForeignUnitSeen;
    if (flags != nullptr && record->kind == kKindTrap) *flags |= kForeignTrapSeen;
  }

  LoseFromSight(changes);
}

void MapDynamicObjectManager::LoseFromSight(ObjectList* changes) {
  // Whether the first map item of each id is a bag, gathered once for all known containers.
  std::optional<std::unordered_map<int64_t, bool>> bags;
  const auto isBag = [this, &bags](int64_t id) {
    // Built on the first container only. The callers must have checked that map_ is not null.
    if (!bags) {
      bags.emplace();
      for (const auto& item : map_->GetItems()) bags->try_emplace(item->GetId(), item->IsBag());
    }
    const auto found = bags->find(id);
    return found != bags->end() && found->second;
  };
  std::vector<bool> lost(objects_.size(), false);
  bool any = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    MapDynamicObject& object = *objects_[i];
    // Only units, traps and bags are forgotten when out of sight; doors, destructibles and other
    // containers stay known.
    bool watched = object.kind == kKindUnit || object.kind == kKindTrap;
    if (object.kind == kKindContainer && map_ != nullptr) watched = isBag(object.id);
    if (!watched) continue;
    // Outside the matrix even an own object is lost, and without a matrix every watched one is.
    // Inside it, only foreign objects can be: detect level 3 on a cell with sight 2 is gone, with
    // sight 3 it stays.
    const bool gone = !IsInsideVisibility(object.cell) ||
                      (visibility_->AtCell(object.cell) < int32_t{object.detectLevel} && !IsOwn(object));
    if (!gone) continue;
    if (object.kind == kKindUnit) {
      // The reported object carries the loss itself: a unit by cell (-1, -1), a trap or bag by
      // state -1.
      object.cell = CellPoint(-1, -1);
    } else {
      object.state = -1;
    }
    if (changes != nullptr) changes->push_back(objects_[i]);
    lost[i] = true;
    any = true;
  }
  if (!any) return;
  // Closes the gaps while keeping the order: if the second of three objects is lost, the third
  // moves to position 1 and the size becomes 2.
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!lost[i]) objects_[kept++] = std::move(objects_[i]);
  }
  objects_.resize(kept);
  Reindex();
}

}  // namespace qlx
