/*
 * Edits a unit's equipment on a working copy and reports, after each action, which sounds, popup
 * and redraw the screen owes the player. Bind makes the copy and the three working slot ids;
 * presses then move one item at a time through held_. A held item stays in the working container
 * until it is handed over, dropped or used up as an upgrade. CommitSlots checks the slots and
 * writes them to the unit, while its caller copies the items back. HandOver is the exception, as
 * it changes the real containers at once.
 */
#include "client/items/inventory/InventoryEditModel.h"

#include <algorithm>

#include "client/items/inventory/InventoryEditFacts.h"
#include "engine/core/log/LogLine.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

constexpr char kInventoryGetSound[] = "/sound/stuffget.ogg";
constexpr char kInventoryPutSound[] = "/sound/stuffput.ogg";
constexpr char kInventoryArmorSound[] = "/sound/usearmor.ogg";
constexpr char kInventoryWeaponSound[] = "/sound/useweapon.ogg";
constexpr char kInventoryUpgradeSound[] = "/sound/upgradestuff.ogg";
constexpr char kInventoryDropSound[] = "/sound/stuffdropped.ogg";
constexpr int32_t kInventoryUpgradeKind = 7;

// Answers -1 for a null item or one without a prototype, so neither can match
// kInventoryUpgradeKind.
int32_t InventoryKindOf(const IntrusivePtr<Stuff>& item) {
  return item && item->prototype ? item->prototype->GetKind() : -1;
}

bool InventorySlotValid(int32_t slot) { return slot >= 0 && slot <= 2; }

InventoryEditModel::Result InventoryRebuild() {
  InventoryEditModel::Result result;
  result.rebuild = true;
  return result;
}

}  // namespace

// Only a reference is kept, so the facts must outlive the model.
InventoryEditModel::InventoryEditModel(const InventoryEditFacts& facts) : facts_(facts) {}

InventoryEditModel::Result InventoryEditModel::Bind(const IntrusivePtr<Unit>& unit,
                                                    const IntrusivePtr<GameContainer>& container) {
  unit_ = unit;
  workingContainer_ = container ? MakeIntrusive<GameContainer>(*container) : nullptr;
  copiedFrom_.clear();
  if (workingContainer_) {
    // The copy keeps the order of the container's items.
    const std::vector<IntrusivePtr<Stuff>>& copies = workingContainer_->GetItems();
    const std::vector<IntrusivePtr<Stuff>>& originals = container->GetItems();
    // Copy and original are paired by index. HandOver needs the pairs to find the original behind
    // a held copy.
    for (size_t i = 0; i < copies.size() && i < originals.size(); ++i)
      copiedFrom_.emplace_back(copies[i], originals[i]);
  }
  // The drop container is replaced as well, so drops made before this call must be sent before the
  // model is bound again.
  drop_ = MakeIntrusive<GameContainer>(0, kDropCapacity);
  working_ = unit ? unit->slotStuffIds : std::array<int64_t, 3>{};
  // A pending upgrade question pointed into the old copy. With the target cleared, a late yes
  // makes InstallUpgrade do nothing.
  target_ = nullptr;
  Result result;
  if (!held_) return result;
  // held_ still points into the old copy, so the item is looked up by id and exchanged for its
  // counterpart in the new one.
  const IntrusivePtr<Stuff> again = workingContainer_ ? workingContainer_->FindById(held_->id) : nullptr;
  if (!again) {
    LogLine(LogLevel::Info) << "InventoryEditModel::Bind: held item " << held_->id << " left the unit";
    held_ = nullptr;
    heldSource_ = -1;
    ShowHeld(nullptr, result);
    result.rebuild = true;
    return result;
  }
  held_ = again;
  // The item stays on the mouse: it is in no slot until it is put down.
  for (int64_t& id : working_) {
    if (id == held_->id) id = 0;
  }
  if (InventorySlotValid(heldSource_) && !unit) heldSource_ = -1;
  // The source slot is kept only while the unit's own slot names the item, because CancelHold
  // writes the item back there. With item 42 held from slot 1, unit slots {7, 42, 0} keep source
  // 1, while {7, 0, 42} turn it into -1, the grid.
  if (InventorySlotValid(heldSource_) && unit->slotStuffIds[static_cast<size_t>(heldSource_)] != held_->id)
    heldSource_ = -1;
  return result;
}

void InventoryEditModel::ShowHeld(const IntrusivePtr<Stuff>& item, Result& result) {
  result.heldChanged = true;
  result.sounds.emplace_back(item ? kInventoryGetSound : kInventoryPutSound);
}

// Tests the fit first and the requirements second. Only the second failure asks for a popup, and
// only if the caller passes a result; EquipItem passes null to try slots silently.
bool InventoryEditModel::Accepts(int32_t slot, const IntrusivePtr<Stuff>& item, Result* result) const {
  if (!CanPutStuffInSlot(item, slot)) return false;
  if (!facts_.MeetsRequirements(*item)) {
    if (result) {
      result->popup = Result::Popup::kRequirements;
      result->requirementItem = item->id;
    }
    return false;
  }
  return true;
}

// The hold decides the action: with nothing held the call picks up, otherwise it puts down. The
// slot is checked here because PickUp and PutInSlot use it as an index into working_ without a
// check of their own.
InventoryEditModel::Result InventoryEditModel::PickOrPlace(int32_t slot, int32_t cell,
                                                           const IntrusivePtr<Stuff>& cellItem) {
  if (!workingContainer_ || (slot != kGrid && !InventorySlotValid(slot))) {
    LogLine(LogLevel::Warning) << "InventoryEditModel::PickOrPlace: refused place " << slot;
    return {};
  }
  if (!held_) return PickUp(slot, cell, cellItem);
  if (slot == kGrid) return PutInGrid(cell);
  return PutInSlot(slot);
}

InventoryEditModel::Result InventoryEditModel::PickUp(int32_t slot, int32_t cell,
                                                      const IntrusivePtr<Stuff>& cellItem) {
  IntrusivePtr<Stuff> item;
  if (slot == kGrid) {
    if (workingContainer_->Contains(cellItem.get())) item = cellItem;
  } else if (const int64_t id = working_[static_cast<size_t>(slot)]; id != 0) {
    item = workingContainer_->FindById(id);
  }
  if (!item) return {};
  heldSource_ = slot;
  heldCell_ = cell;
  // Taking an item from a slot empties that slot. Taking an equipped item from the grid leaves its
  // slot id in place, and PutInSlot uses that to recognise the item's own slot.
  if (slot != kGrid) working_[static_cast<size_t>(slot)] = 0;
  held_ = item;
  Result result = InventoryRebuild();
  ShowHeld(item, result);
  return result;
}

InventoryEditModel::Result InventoryEditModel::PutInSlot(int32_t slot) {
  const int64_t slotId = working_[static_cast<size_t>(slot)];
  IntrusivePtr<Stuff> target;
  if (slotId != 0 && slot != heldSource_) target = workingContainer_->FindById(slotId);
  // held_ is not null here, so this matches only when the slot already names the held item, as
  // after picking an equipped item from the grid. Nothing has to move and the hold just ends.
  if (target == held_) return CancelHold();
  Result result;
  if (InventoryKindOf(held_) == kInventoryUpgradeKind && target) {
    if (target->CanInstallUpgrade(held_)) {
      // Nothing is installed yet: the upgrade stays on the mouse and the target is remembered
      // until InstallUpgrade is called.
      target_ = target;
      result.popup = Result::Popup::kUpgradeQuery;
    } else {
      result.popup = Result::Popup::kUpgradeError;
    }
    return result;
  }
  if (!Accepts(slot, held_, &result)) return result;
  working_[static_cast<size_t>(slot)] = held_->id;
  // One weapon must not fill both weapon slots. If item 42 sits in slot 2, is picked from the grid
  // and put in slot 1, the slots go from {0, 0, 42} to {0, 42, 42} and then to {0, 42, 0}.
  if (slot != 0 && working_[1] == working_[2]) working_[slot == 1 ? 2 : 1] = 0;
  // The displaced item goes onto the mouse; an empty slot gives null and ends the hold.
  // heldSource_ is not changed, so if the first item came from a slot, cancelling now puts the
  // displaced one there.
  held_ = target;
  ShowHeld(held_, result);
  result.sounds.emplace_back(slot == 0 ? kInventoryArmorSound : kInventoryWeaponSound);
  result.rebuild = true;
  return result;
}

InventoryEditModel::Result InventoryEditModel::PutInGrid(int32_t cell) {
  // Removing and adding again moves the item to the wanted cell, with a negative cell counted as
  // 0. An item that is no longer in the container is not added back.
  if (workingContainer_->RemoveItem(held_.get())) workingContainer_->Add(held_, std::max(cell, 0));
  held_ = nullptr;
  Result result = InventoryRebuild();
  ShowHeld(nullptr, result);
  return result;
}

InventoryEditModel::Result InventoryEditModel::CancelHold() {
  if (!held_) return {};
  // Only an item taken from a slot needs restoring. One taken from the grid has source -1 and
  // never left the container.
  if (InventorySlotValid(heldSource_)) working_[static_cast<size_t>(heldSource_)] = held_->id;
  return LetGo();
}

// Ends the hold without touching slots or container. With nothing held the result still asks for a
// rebuild, so Sort and Pack get their redraw either way, but no held change is reported.
InventoryEditModel::Result InventoryEditModel::LetGo() {
  Result result = InventoryRebuild();
  if (!held_) return result;
  held_ = nullptr;
  target_ = nullptr;
  ShowHeld(nullptr, result);
  return result;
}

InventoryEditModel::Result InventoryEditModel::HandOver(const IntrusivePtr<GameContainer>& own,
                                                        const IntrusivePtr<GameContainer>& other) {
  if (!held_ || !workingContainer_ || !other || !other->HasRoomFor(1)) return {};
  // The item must leave the working copy before it is given away. If it is not there, the other
  // unit gets nothing and the hold ends.
  if (!workingContainer_->RemoveItem(held_.get())) {
    LogLine(LogLevel::Warning) << "InventoryEditModel::HandOver: item " << held_->id
                               << " left the working copy";
    return LetGo();
  }
  // The held item is a copy, so its original is found by pointer through copiedFrom_. If the
  // original stayed in the unit's own container, both units would have the item.
  const auto pair = std::find_if(copiedFrom_.begin(), copiedFrom_.end(),
                                 [this](const auto& copied) { return copied.first == held_; });
  if (own && pair != copiedFrom_.end()) own->RemoveItem(pair->second.get());
  other->Add(held_);
  return LetGo();
}

InventoryEditModel::Result InventoryEditModel::EquipItem(int32_t slot, const IntrusivePtr<Stuff>& cellItem) {
  if (held_ || !workingContainer_) return {};
  if (slot != kGrid) {
    if (!InventorySlotValid(slot) || working_[static_cast<size_t>(slot)] == 0) return {};
    working_[static_cast<size_t>(slot)] = 0;
    Result result = InventoryRebuild();
    result.sounds.emplace_back(kInventoryPutSound);
    return result;
  }
  if (!workingContainer_->Contains(cellItem.get())) return {};
  const IntrusivePtr<Stuff>& item = cellItem;
  for (int64_t id : working_) {
    if (id == item->id) return {};
  }
  // Slots are tried in the order 0, 1, 2 and the first free one that accepts the item wins. With
  // slots {0, 42, 0}, an item that fits only the weapon slots is refused by slot 0 and lands in
  // slot 2.
  for (int32_t free = 0; free < 3; ++free) {
    if (working_[static_cast<size_t>(free)] != 0 || !Accepts(free, item, nullptr)) continue;
    working_[static_cast<size_t>(free)] = item->id;
    Result result = InventoryRebuild();
    result.sounds.emplace_back(free == 0 ? kInventoryArmorSound : kInventoryWeaponSound);
    return result;
  }
  return {};
}

InventoryEditModel::Result InventoryEditModel::AskDrop() {
  if (!held_) return {};
  if (facts_.IsBattleRunning()) return DropItem();
  Result result;
  result.popup = Result::Popup::kDropQuery;
  return result;
}

InventoryEditModel::Result InventoryEditModel::DropItem() {
  // RemoveItem stands last in the condition because it already changes the working copy; the
  // checks before it must have passed.
  if (!held_ || !workingContainer_ || !workingContainer_->RemoveItem(held_.get())) return {};
  drop_->Add(held_);
  held_ = nullptr;
  target_ = nullptr;
  Result result = InventoryRebuild();
  ShowHeld(nullptr, result);
  result.sounds.emplace_back(kInventoryDropSound);
  return result;
}

InventoryEditModel::Result InventoryEditModel::InstallUpgrade() {
  // The answer comes some time after the question, so the held upgrade, the target and its place
  // in the container are checked again.
  if (!held_ || !target_ || !workingContainer_ || !workingContainer_->Contains(target_.get()) ||
      InventoryKindOf(held_) != kInventoryUpgradeKind) {
    return {};
  }
  const auto* upgrade = ProtoAs<StuffUpgradeProto>(held_->prototype, kInventoryUpgradeKind);
  // The type is an index into the target's upgrades. It is checked before the upgrade item is
  // removed, so a bad one costs the player nothing.
  if (upgrade == nullptr || upgrade->type < 0 ||
      upgrade->type >= static_cast<int32_t>(target_->upgrades.size()))
    return {};
  workingContainer_->RemoveItem(held_.get());
  target_->upgrades[static_cast<size_t>(upgrade->type)] =
      upgrade->forProtoId == target_->prototypeId ? upgrade->installedProtoId : 0;
  held_ = nullptr;
  target_ = nullptr;
  Result result = InventoryRebuild();
  result.sounds.emplace_back(kInventoryUpgradeSound);
  ShowHeld(nullptr, result);
  return result;
}

InventoryEditModel::Result InventoryEditModel::Sort() {
  // The hold ends before the container is reordered; Pack keeps the same order of steps.
  Result result = LetGo();
  if (workingContainer_) workingContainer_->Sort();
  return result;
}

InventoryEditModel::Result InventoryEditModel::Pack() {
  Result result = LetGo();
  if (workingContainer_) workingContainer_->CollectStacks(0, nullptr);
  return result;
}

bool InventoryEditModel::CommitSlots(const IntrusivePtr<GameContainer>& unitContainer) {
  if (!unit_ || !workingContainer_) return false;
  bool changed = false;
  for (int32_t slot = 0; slot < 3; ++slot) {
    int64_t& id = working_[static_cast<size_t>(slot)];
    if (id == 0) continue;
    const IntrusivePtr<Stuff> item = workingContainer_->FindById(id);
    // A slot can name an item that is gone, for instance one picked from the grid while equipped
    // and then dropped. Such a slot is emptied in the working set and in the unit, which alone
    // counts as a change.
    if (!item || !CanPutStuffInSlot(item, slot)) {
      LogLine(LogLevel::Info) << "InventoryEditModel::CommitSlots: slot " << slot << " cleared";
      id = 0;
      unit_->slotStuffIds[static_cast<size_t>(slot)] = 0;
      changed = true;
    }
  }
  if (working_ != unit_->slotStuffIds) changed = true;
  // Comparing the containers catches edits that leave the slots alone, such as dropping an
  // unequipped item.
  if (!unitContainer || !workingContainer_->Equals(unitContainer)) changed = true;
  if (changed) unit_->slotStuffIds = working_;
  return changed;
}

void InventoryEditModel::ClearWorkingSlot(int32_t slot) {
  if (InventorySlotValid(slot)) working_[static_cast<size_t>(slot)] = 0;
}

int32_t NextInventoryUnit(int32_t current, const InventoryEditFacts& facts) {
  int32_t index = current;
  // The index runs past 2 and is wrapped only when used. From 0 with only unit 0 alive it tries 1
  // and 2, then 3, which wraps to 0. With no unit alive it stops at 10 and answers 1, so the
  // result is not proof of a living unit.
  do {
    ++index;
  } while (!facts.IsUnitAlive(index % 3) && index < InventoryEditModel::kNextUnitLimit);
  return index % 3;
}

}  // namespace qlx
