#pragma once

#include <array>
#include <cstdint>

#include "client/items/storage/StorageEditResult.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameContainer;
class StorageEditFacts;
class Stuff;
class Unit;

// The storage screen's edit as data: the selected unit's inventory and the account storage (the game
// client's own containers, changed in place), the three working slot ids, the item on the mouse and the
// changed flag. Each action answers what the screen must show; nothing is sent here.
class StorageEditModel {
 public:
  // Where the held item was taken from.
  static constexpr int32_t kSourceInventory = 0;
  static constexpr int32_t kSourceStorage = 1;
  static constexpr int32_t kSourceSlot0 = 2;  // 2..4: unit slots 0..2
  static constexpr int32_t kSourceArt = 5;
  static constexpr int32_t kCursorMoveRefused = 21;
  static constexpr int32_t kCursorMove = 22;

  // The art item id lives outside (it outlasts the screen).
  StorageEditModel(const StorageEditFacts& facts, int64_t& artItemId);

  // Takes the unit's slot ids as the working slots and forgets the held item.
  void Bind(const IntrusivePtr<Unit>& unit, const IntrusivePtr<GameContainer>& inventory,
            const IntrusivePtr<GameContainer>& storage);
  // New container objects after a refresh; the unit and the working slots stay. The hold survives only
  // when its item is still in its source container.
  StorageEditResult Rebind(const IntrusivePtr<GameContainer>& inventory,
                           const IntrusivePtr<GameContainer>& storage);
  // Ends the hold when its item has left its source container (a refresh removed or moved it).
  StorageEditResult CheckHold();

  // A press (or a release elsewhere) on a place: picks up with nothing held, else puts down. The cell item
  // is the item the grid shows in that cell (null for slots or an empty cell); it is taken, or swapped
  // with the held item when its container is full, only while it is in its container.
  StorageEditResult ClickCell(int32_t kind, int32_t cell, const IntrusivePtr<Stuff>& cellItem);
  StorageEditResult ReturnHeldItem();
  // The right-button quick move; page 1 marks the art item instead.
  StorageEditResult MoveItem(int32_t kind, const IntrusivePtr<Stuff>& cellItem, int32_t page);
  // Tag 0 moves the inventory into the storage, any other tag the reverse, while there is room.
  StorageEditResult MoveAll(int32_t tag);
  // Tag 0 the inventory, 1 the storage; any other tag does nothing.
  StorageEditResult Sort(int32_t tag);
  StorageEditResult Pack(int32_t tag);
  // The drop button: which question to ask, if any.
  StorageEditResult AskDrop() const;
  StorageEditResult DropConfirmed();
  StorageEditResult DropItem();
  // Drops the inventory except the items on the market.
  StorageEditResult DropAll();
  // Installs the held upgrade into the item of the slot it was put on.
  StorageEditResult InstallUpgrade();
  // The held item released on the portrait of another unit: given to that unit when it has room.
  // Anything else selects that unit.
  StorageEditResult HandOver(int32_t unit, int32_t selectedUnit);
  // The cursor over a portrait; -1 for none.
  int32_t PortraitCursor(int32_t unit, int32_t selectedUnit) const;

  bool CanPutInArtSlot(const IntrusivePtr<Stuff>& item) const;
  // Whether putting the held item on a grid cell that shows the cell item would place it: a full container
  // takes it only in exchange for the item of that cell, and neither may be offered on the market.
  bool CanPutInGrid(int32_t kind, const IntrusivePtr<Stuff>& cellItem) const;
  // Whether the item may go into slot 0..2 now: kind and requirements. A requirement failure is reported.
  bool AcceptsInSlot(int32_t slot, const IntrusivePtr<Stuff>& item, StorageEditResult* result) const;
  // A rebuild could not show the slot's item: the slot is emptied.
  void ClearWorkingSlot(int32_t slot);
  // Copies the working slots into the unit, clears slot ids naming a missing or misfitting item, and
  // answers whether a send is due (send asked and something changed; changed is then cleared).
  bool CommitSlots(bool send);
  // The unit's slots were set from outside (a preset): the working slots take them and changed is set.
  void TakeUnitSlots();
  // Forgets the held item without putting it back.
  void LetGo();
  // The drag icon shows the item, or goes; holding one sets changed and may switch the filter.
  StorageEditResult ShowHeldItem(const IntrusivePtr<Stuff>& item);

  const IntrusivePtr<Stuff>& GetHeld() const { return held_; }
  // The item the drag icon shows; it outlives a let-go until the screen is told.
  const IntrusivePtr<Stuff>& GetDragItem() const { return dragItem_; }
  int32_t GetHeldSource() const { return heldSource_; }
  int32_t GetHeldCell() const { return heldCell_; }
  const std::array<int64_t, 3>& GetWorkingSlots() const { return working_; }
  int64_t GetArtItemId() const { return artItemId_; }
  void SetArtItemId(int64_t id) { artItemId_ = id; }
  bool IsChanged() const { return changed_; }
  void SetChanged() { changed_ = true; }
  const IntrusivePtr<GameContainer>& GetInventory() const { return inventory_; }
  const IntrusivePtr<GameContainer>& GetStorage() const { return storage_; }
  const IntrusivePtr<Unit>& GetUnit() const { return unit_; }
  // Null for a kind other than 0 and 1.
  const IntrusivePtr<GameContainer>& ContainerOf(int32_t kind) const;
  // The container the held item lives in: the storage for source 1, else the inventory.
  const IntrusivePtr<GameContainer>& HeldContainer() const;

 private:
  void ShowHeld(const IntrusivePtr<Stuff>& item, StorageEditResult& result);
  void ReleaseHeld(StorageEditResult& result);
  StorageEditResult PickUp(int32_t kind, int32_t cell, const IntrusivePtr<Stuff>& cellItem);
  // The cell item when it is in the container of grid kind 0 or 1, else null.
  IntrusivePtr<Stuff> ItemInGrid(int32_t kind, const IntrusivePtr<Stuff>& cellItem) const;
  StorageEditResult PutInSlot(int32_t slot);
  StorageEditResult PutInGrid(int32_t kind, int32_t cell, const IntrusivePtr<Stuff>& cellItem);

  const StorageEditFacts& facts_;
  int64_t& artItemId_;
  IntrusivePtr<Unit> unit_;
  IntrusivePtr<GameContainer> inventory_;
  IntrusivePtr<GameContainer> storage_;
  std::array<int64_t, 3> working_{};
  IntrusivePtr<Stuff> held_;
  IntrusivePtr<Stuff> target_;
  IntrusivePtr<Stuff> dragItem_;
  int32_t heldSource_ = -1;
  int32_t heldCell_ = -1;
  bool changed_ = false;
};

}  // namespace qlx
