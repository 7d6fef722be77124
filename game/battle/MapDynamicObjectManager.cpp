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

IntrusivePtr<MapDynamicObject> CopyOf(const MapDynamicObject& object) {
  return MakeIntrusive<MapDynamicObject>(object);
}

}  // namespace

MapDynamicObjectManager::MapDynamicObjectManager(int8_t team, IntrusivePtr<Map> map,
                                                 const ObjectList& initial)
    : map_(std::move(map)), team_(team) {
  objects_.reserve(initial.size());
  for (const auto& object : initial) {
    if (object != nullptr) objects_.push_back(CopyOf(*object));
  }
}

MapDynamicObjectManager::~MapDynamicObjectManager() = default;

bool MapDynamicObjectManager::IsOwn(const MapDynamicObject& object) const {
  return team_ == 0 || object.team == team_;
}

bool MapDynamicObjectManager::IsInsideVisibility(CellPoint cell) const {
  return visibility_ != nullptr && visibility_->IsInsideCell(cell);
}

bool MapDynamicObjectManager::IsVisible(const MapDynamicObject& object, bool anyDestructible) const {
  if (!IsInsideVisibility(object.cell)) return false;
  if (anyDestructible && object.kind == kKindDestructible) return true;
  return int32_t{object.detectLevel} <= visibility_->AtCell(object.cell);
}

IntrusivePtr<MapDynamicObject> MapDynamicObjectManager::FindObject(int64_t id) const {
  for (const auto& object : objects_) {
    if (object->id == id) return object;
  }
  return nullptr;
}

bool MapDynamicObjectManager::RemoveObject(int64_t id) {
  const auto found =
      std::find_if(objects_.begin(), objects_.end(), [id](const auto& object) { return object->id == id; });
  if (found == objects_.end()) return false;
  objects_.erase(found);
  return true;
}

void MapDynamicObjectManager::Replace(const IntrusivePtr<MapDynamicObject>& known,
                                      const MapDynamicObject& record) {
  for (auto& object : objects_) {
    if (object == known) {
      object = CopyOf(record);
      return;
    }
  }
}

void MapDynamicObjectManager::Add(const MapDynamicObject& record) { objects_.push_back(CopyOf(record)); }

void MapDynamicObjectManager::RecomputeVisibility() {
  ++recomputeCount_;
  dirty_ = false;
  if (map_ == nullptr) {
    visibility_ = nullptr;
    return;
  }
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
  const auto report = [changes](const IntrusivePtr<MapDynamicObject>& record) {
    if (changes != nullptr) changes->push_back(record);
  };

  // Own records.
  for (const auto& record : incoming) {
    if (record == nullptr || !IsOwn(*record)) continue;
    const IntrusivePtr<MapDynamicObject> known = FindObject(record->id);
    if (known == nullptr) {
      Add(*record);
    } else if (!known->IsSame(*record)) {
      Replace(known, *record);
    } else {
      continue;
    }
    dirty_ = true;
    report(record);
  }

  // Known foreign objects, until the view settles. Each record is taken at most once, so two differing
  // records of one id cannot keep the view dirty forever.
  std::vector<bool> taken(incoming.size(), false);
  do {
    if (dirty_) RecomputeVisibility();
    if (objects_.empty()) break;
    for (size_t i = 0; i < incoming.size(); ++i) {
      const auto& record = incoming[i];
      if (taken[i] || record == nullptr || IsOwn(*record)) continue;
      const IntrusivePtr<MapDynamicObject> known = FindObject(record->id);
      if (known == nullptr || known->IsSame(*record)) continue;
      if (!IsVisible(*record, true) && record->kind != kKindUnit) continue;
      taken[i] = true;
      Replace(known, *record);
      report(record);
      if (record->kind == kKindDoor || record->kind == kKindDestructible) dirty_ = true;
    }
  } while (dirty_);

  // Newly seen.
  for (const auto& record : incoming) {
    if (record == nullptr || IsOwn(*record) || FindObject(record->id) != nullptr) continue;
    if (!IsVisible(*record, false)) continue;
    Add(*record);
    report(record);
    if (flags != nullptr && record->kind == kKindUnit) *flags |= kForeignUnitSeen;
    if (flags != nullptr && record->kind == kKindTrap) *flags |= kForeignTrapSeen;
  }

  LoseFromSight(changes);
}

void MapDynamicObjectManager::LoseFromSight(ObjectList* changes) {
  const ObjectList snapshot = objects_;
  for (const auto& object : snapshot) {
    bool watched = object->kind == kKindUnit || object->kind == kKindTrap;
    if (object->kind == kKindContainer && map_ != nullptr) {
      const IntrusivePtr<MapItem> item = map_->FindItem(object->id);
      watched = item != nullptr && item->IsBag();
    }
    if (!watched) continue;
    const bool lost = !IsInsideVisibility(object->cell) ||
                      (visibility_->AtCell(object->cell) < int32_t{object->detectLevel} && !IsOwn(*object));
    if (!lost) continue;
    if (object->kind == kKindUnit) {
      object->cell = CellPoint(-1, -1);
    } else {
      object->state = -1;
    }
    if (changes != nullptr) changes->push_back(object);
    objects_.erase(std::find(objects_.begin(), objects_.end(), object));
  }
}

}  // namespace qlx
