#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class Stuff;

// An ordered list of items with an owner and a capacity: a backpack, the storage, a chest, a trade side.
class GameContainer : public Counted {
 public:
  // The record carries the item count in 16 signed bits.
  static constexpr int32_t kMaxItems = 32767;

  explicit GameContainer(int64_t ownerId = 0, int16_t capacity = 0);
  // Read with Read; an unreadable stream leaves the container empty.
  explicit GameContainer(const IntrusivePtr<BaseFile>& file);
  // A deep copy with changed false; items without a prototype are copied by value.
  GameContainer(const GameContainer& other);
  GameContainer& operator=(const GameContainer&) = delete;
  ~GameContainer() override;

  // Replaces the list only when the header and every item were read; a failed stream reads nothing.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Writes nothing and answers false when an item has no prototype or there are more than kMaxItems.
  bool Write(const IntrusivePtr<BaseFile>& file) const;

  // Appends; an index of 0 or more then moves that item there (clamped to the list). Null changes nothing;
  // an item past kMaxItems is refused with a warning.
  void Add(IntrusivePtr<Stuff> stuff, int32_t index = -1);
  bool HasRoomFor(int16_t n) const;
  void Clear();
  int16_t GetCount() const { return static_cast<int16_t>(items_.size()); }
  // Null outside 0..count-1.
  IntrusivePtr<Stuff> GetAt(int32_t index) const;
  const std::vector<IntrusivePtr<Stuff>>& GetItems() const { return items_; }
  // Null for id 0.
  IntrusivePtr<Stuff> FindById(int64_t id) const;
  IntrusivePtr<Stuff> FindByProtoId(uint16_t protoId) const;
  // The number of items of the prototype; sum receives their counts, negative counts left out.
  int32_t CountByProtoId(int16_t protoId, int32_t& sum) const;
  // The first upgrade whose installed prototype is the given one.
  IntrusivePtr<Stuff> FindUpgradeForSlot(int16_t installedProtoId) const;
  // The same, limited to upgrades made for the weapon prototype.
  IntrusivePtr<Stuff> FindUpgradeForSlot(uint16_t weaponProtoId, int16_t installedProtoId) const;
  bool HasWeapon() const;
  // The first item the weapon accepts as ammunition; null for a weapon that uses none per shot.
  IntrusivePtr<Stuff> FindAmmoFor(const IntrusivePtr<Stuff>& weapon) const;
  // Same count and, position by position, identical items.
  bool Equals(const IntrusivePtr<GameContainer>& other) const;
  bool MoveToIndex(int64_t id, int32_t index);
  bool RemoveById(int64_t id);
  // Removes that very item, not another of its id; false when it is not in the list.
  bool RemoveItem(const Stuff* stuff);
  // Whether that very item is in the list (another of its id does not count).
  bool Contains(const Stuff* stuff) const;
  // Orders the items by StuffOrderLess; logs and keeps the order when items would be lost.
  void Sort();
  // Merges the stacks of the prototype (0: of every stackable prototype); removed ids go to the set.
  bool CollectStacks(int16_t protoId, std::set<int64_t>* removedIds);
  int32_t GetTotalWeight() const;
  // Wraps in 64 bits.
  int64_t GetIdSum() const;
  uint16_t CountArtifacts() const;
  float GetEquipmentFactor() const;
  int32_t GetArtifactFee(int32_t n) const;

  int64_t ownerId = 0;
  int16_t capacity = 0;
  bool changed = false;

 private:
  bool CollectStacksOf(uint16_t protoId, std::set<int64_t>* removedIds);

  std::vector<IntrusivePtr<Stuff>> items_;
};

// Logs duplicate ids and answers false at the first one.
bool ValidContainer(const GameContainer& container);

// Kind up, prototype id up, durability down, count down, id down.
bool StuffOrderLess(const IntrusivePtr<Stuff>& a, const IntrusivePtr<Stuff>& b);

}  // namespace qlx
