#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/Matrix.h"
#include "game/battle/ViewZone.h"

namespace qlx {

class Map;
class MapDynamicObject;

// The dynamic map objects one side of a battle knows of, and the cells that side sees from its own
// objects. Apply never changes the map: the battle applies the records itself afterwards. Known objects
// are found by id through an index, so an update costs in proportion to its records and the known list;
// the ids of known objects are the manager's to change.
class MapDynamicObjectManager : public Counted {
 public:
  using ObjectList = std::vector<IntrusivePtr<MapDynamicObject>>;

  // Flag bits of Apply.
  static constexpr uint8_t kForeignUnitSeen = 0x01;
  static constexpr uint8_t kForeignTrapSeen = 0x02;

  // Copies every object of the initial list. Team 0 sees everything.
  MapDynamicObjectManager(int8_t team, IntrusivePtr<Map> map, const ObjectList& initial);
  ~MapDynamicObjectManager() override;

  // Takes in the records of one update. `changes` (or null) receives the changes this side's view
  // implies; `flags` (or null) is cleared, then gets kForeignUnitSeen and kForeignTrapSeen.
  void Apply(const ObjectList& incoming, ObjectList* changes, uint8_t* flags);
  // Marks the cells the own objects see and rebuilds the visibility matrix.
  void RecomputeVisibility();

  // The known object with the id, or null.
  IntrusivePtr<MapDynamicObject> FindObject(int64_t id) const;
  // Removes the known object with the id; false when absent.
  bool RemoveObject(int64_t id);

  const ObjectList& GetObjects() const { return objects_; }
  bool IsDirty() const { return dirty_; }
  // Per cell the strongest sight that reaches it; null before the first recomputation.
  const IntrusivePtr<Matrix<int>>& GetVisibility() const { return visibility_; }
  // How often the visibility was rebuilt (for tests and benchmarks).
  int32_t GetRecomputeCount() const { return recomputeCount_; }

 private:
  // Position in the list of the first known object with the id.
  std::optional<size_t> FindPosition(int64_t id) const;
  // Rebuilds the index after objects left the list.
  void Reindex();
  bool IsOwn(const MapDynamicObject& object) const;
  // Inside the matrix and seen at least at the object's detect level; kind 5 inside the matrix when
  // `anyDestructible`.
  bool IsVisible(const MapDynamicObject& object, bool anyDestructible) const;
  bool IsInsideVisibility(CellPoint cell) const;
  void Replace(size_t position, const MapDynamicObject& record);
  void Add(const MapDynamicObject& record);
  void LoseFromSight(ObjectList* changes);

  bool dirty_ = true;
  ObjectList objects_;
  // Id → position in objects_ of the first object with that id.
  std::unordered_map<int64_t, size_t> index_;
  IntrusivePtr<Map> map_;
  int8_t team_;
  IntrusivePtr<Matrix<int>> visibility_;
  // Handed to the map's visibility computation; nothing fills it here.
  std::vector<ViewZone> viewers_;
  int32_t recomputeCount_ = 0;
};

}  // namespace qlx
