#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class BaseFile;
class StatManager;
class Stuff;

// A squad unit: its ids, the ids of the items in its slots (armour, weapon 1, weapon 2; 0 = empty), its
// outfit, its skills and perks, and its name (narrow bytes).
class Unit : public Counted {
 public:
  Unit(int64_t id, int64_t owner);
  ~Unit() override;

  void ClearSlots();
  // Changes the unit only when the whole record was read; the skills manager object is kept.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The hint: the header with the name, the skills of at least 1 at the level, the perk icons.
  void BuildHint(std::u16string& out, int16_t level, bool withHeader) const;

  bool slotsCleared = false;
  int64_t unitId = 0;
  int64_t ownerId = 0;
  std::array<int64_t, 3> slotStuffIds{};
  UnitOutfit outfit;
  IntrusivePtr<StatManager> stats;  // never null
  std::string name;
};

// Three int64 in slot order; the ids change only when all three were read.
bool ReadInt64Triple(const IntrusivePtr<BaseFile>& file, std::array<int64_t, 3>& values);
void WriteInt64Triple(const IntrusivePtr<BaseFile>& file, const std::array<int64_t, 3>& values);
// Armour fits slot 0, weapons slots 1 and 2; nothing else fits.
bool CanPutStuffInSlot(const IntrusivePtr<Stuff>& stuff, int32_t slot);

}  // namespace qlx
