#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"

namespace qlx {

// The item on the cursor: it stays in its container until it is put down; only its cell is hidden.
struct ExchangeCarry {
  IntrusivePtr<Stuff> item;
  int32_t side = -1;
  int32_t index = -1;
};

// What a press on a cell did.
enum class ExchangeStep {
  kNothing,  // an empty cell with nothing carried, or a bad side
  kPicked,   // the item now hangs on the cursor
  kMoved,    // the carried item was put down
  kSwapped,  // the carried item took the place of the item under it on the full other side
  kKept,     // no room: the item stays on the cursor
  kLost,     // the carried item had left its container meanwhile: nothing added, carry cancelled
};

// The two sides of the item exchange as data: side 0 the unit's backpack, side 1 the opened container or
// the second unit. Moves change the containers in place, taking the very item that moves (two items may
// share an id); the screen rebuilds its grids from them.
class ExchangeModel {
 public:
  static constexpr int32_t kSides = 2;
  static constexpr uint32_t kFullCountColor = 0xFFFF7711;
  static constexpr uint32_t kCountColor = 0xFFFFFFFF;

  // Drops any carry. A weight limit of 0 means none.
  void SetSides(IntrusivePtr<GameContainer> left, IntrusivePtr<GameContainer> right, int32_t leftLimit,
                int32_t rightLimit);
  // Null for a side outside 0..1.
  const IntrusivePtr<GameContainer>& GetContainer(int32_t side) const;
  int32_t GetWeightLimit(int32_t side) const;

  const ExchangeCarry& GetCarry() const { return carry_; }
  bool IsCarrying() const { return carry_.item != nullptr; }
  // Forgets the carry; the item is still in its container.
  void DropCarry() { carry_ = ExchangeCarry{}; }

  // A press on a cell: picks up, puts down or swaps.
  ExchangeStep Press(int32_t side, int32_t cell);
  // The right click: only with nothing carried, the item moves to the other side at the same index when
  // that side has room. True when it moved.
  bool QuickMove(int32_t side, int32_t cell);
  // Moves the side's items in list order to the end of the other side while it has room.
  void MoveAll(int32_t side);
  void Sort(int32_t side);
  // Merges the side's stackable items.
  void Pack(int32_t side);

  // Weight above a limit that is not 0.
  bool IsOverweight(int32_t side) const;
  // The weight, then "/" and the limit when there is one.
  std::u16string WeightText(int32_t side) const;
  // The item count, "/" and the capacity.
  std::u16string CountText(int32_t side) const;
  // kFullCountColor when the capacity is not above the count.
  uint32_t CountColor(int32_t side) const;

 private:
  static bool ValidSide(int32_t side) { return side == 0 || side == 1; }
  ExchangeStep PutDown(int32_t side, int32_t cell);
  ExchangeStep SwapOnFullSide(int32_t side, int32_t cell);

  std::array<IntrusivePtr<GameContainer>, kSides> containers_;
  std::array<int32_t, kSides> limits_{};
  ExchangeCarry carry_;
};

}  // namespace qlx
