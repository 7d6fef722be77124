/*
 * Carries out the edits on the storage screen: picking items up, placing them in containers,
 * equipment slots or the art slot, and sorting, dropping, upgrading or handing them over.
 * ClickCell is the main entry: with an empty hand it picks up, otherwise it places the held item.
 * A held item stays in its container until it is placed, so CheckHold must confirm it is still
 * there after containers change. Slot edits go to working_ and reach the unit in CommitSlots. Each
 * operation returns a StorageEditResult with the sounds, popups and rebuilds the caller has to
 * carry out.
 */
#include "client/items/storage/StorageEditModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/items/storage/StorageEditFacts.h"
#include "client/items/storage/StorageRules.h"
#include "engine/core/log/LogLine.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProtoCast.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

constexpr char kStorageGetSound[] = "/sound/stuffget.ogg";
constexpr char kStoragePutSound[] = "/sound/stuffput.ogg";
constexpr char kStorageArmorSound[] = "/sound/usearmor.ogg";
constexpr char kStorageWeaponSound[] = "/sound/useweapon.ogg";
constexpr char kStorageUpgradeSound[] = "/sound/upgradestuff.ogg";
constexpr char kStorageDropSound[] = "/sound/stuffdropped.ogg";
constexpr int32_t kStorageWeaponKind = 1;
constexpr int32_t kStorageArmourKind = 0;
constexpr int32_t kStorageUpgradeKind = 7;
constexpr int32_t kStorageGrenadeType = 6;
constexpr int32_t kStorageCursorGiven = 1;

// ContainerOf returns a reference, so the answer for places without a container needs an object
// that outlives the call.
const IntrusivePtr<GameContainer> kNoStorageContainer;

// Gives -1 for a null item or one without a prototype, which matches none of the kinds above.
int32_t StorageKindOf(const IntrusivePtr<Stuff>& item) {
  return item && item->prototype ? item->prototype->GetKind() : -1;
}

StorageEditResult StorageRebuild() {
  StorageEditResult result;
  result.rebuild = true;
  return result;
}

}  // namespace

// Both arguments are kept by reference: they must outlive the model, and changes to the art item
// are written straight into the caller's variable.
StorageEditModel::StorageEditModel(const StorageEditFacts& facts, int64_t& artItemId)
    : facts_(facts), artItemId_(artItemId) {}

// Must run before clicks are handled, since ClickCell refuses to work without both containers. The
// held item is forgotten without sounds; dragItem_ and changed_ keep their values.
void StorageEditModel::Bind(const IntrusivePtr<Unit>& unit, const IntrusivePtr<GameContainer>& inventory,
                            const IntrusivePtr<GameContainer>& storage) {
  unit_ = unit;
  inventory_ = inventory;
  storage_ = storage;
  working_ = unit ? unit->slotStuffIds : std::array<int64_t, 3>{};
  held_ = nullptr;
  target_ = nullptr;
  heldSource_ = -1;
  heldCell_ = -1;
}

// Takes refreshed containers during an edit. Unlike Bind it keeps the working slots and tries to
// keep the held item.
StorageEditResult StorageEditModel::Rebind(const IntrusivePtr<GameContainer>& inventory,
                                           const IntrusivePtr<GameContainer>& storage) {
  inventory_ = inventory;
  storage_ = storage;
  return CheckHold();
}

StorageEditResult StorageEditModel::CheckHold() {
  StorageEditResult result;
  if (!held_) return result;
  const IntrusivePtr<GameContainer>& source = HeldContainer();
  // Contains looks for this very object; the search by id below covers a refresh that replaced it.
  if (source && source->Contains(held_.get())) return result;
  if (IntrusivePtr<Stuff> again = source ? source->FindById(held_->id) : nullptr) {
    // The refresh brought a new object for the same item: hold that one.
    held_ = std::move(again);
    return result;
  }
  LogLine(LogLevel::Info) << "StorageEditModel::CheckHold: item " << held_->id << " left its container";
  LetGo();
  // LetGo clears the model's hold, ReleaseHeld then ends the drag and reports it to the caller.
  ReleaseHeld(result);
  result.rebuild = true;
  return result;
}

const IntrusivePtr<GameContainer>& StorageEditModel::ContainerOf(int32_t kind) const {
  if (kind == kSourceInventory) return inventory_;
  if (kind == kSourceStorage) return storage_;
  return kNoStorageContainer;
}

// Equipped items stay in the inventory, the slots hold only their ids, so every source except the
// storage leads to the inventory.
const IntrusivePtr<GameContainer>& StorageEditModel::HeldContainer() const {
  return heldSource_ == kSourceStorage ? storage_ : inventory_;
}

// heldSource_ and heldCell_ stay set, so a hold must be recognised by held_ and not by them.
void StorageEditModel::LetGo() {
  held_ = nullptr;
  target_ = nullptr;
}

void StorageEditModel::ShowHeld(const IntrusivePtr<Stuff>& item, StorageEditResult& result) {
  result.heldChanged = true;
  // Compares with the previously dragged item: the put sound needs something that was dragged
  // before and nothing now.
  if (dragItem_ && !item) result.sounds.emplace_back(kStoragePutSound);
  dragItem_ = item;
  if (!item) return;
  // Picking up already counts as a change, which is why later steps such as PutInGrid do not set
  // the mark themselves.
  changed_ = true;
  result.sounds.emplace_back(kStorageGetSound);
  const int32_t filter = facts_.StorageFilter();
  const int32_t category = GetStuffCategory(item);
  // An active filter that would hide the item switches to the item's own category; filter 0 shows
  // everything and stays.
  if (filter != 0 && filter != category) result.filter = category;
}

void StorageEditModel::ReleaseHeld(StorageEditResult& result) { ShowHeld(nullptr, result); }

StorageEditResult StorageEditModel::ShowHeldItem(const IntrusivePtr<Stuff>& item) {
  StorageEditResult result;
  // Nothing held before and nothing now: returning early avoids a needless heldChanged.
  if (!item && !dragItem_) return result;
  ShowHeld(item, result);
  return result;
}

bool StorageEditModel::CanPutInArtSlot(const IntrusivePtr<Stuff>& item) const {
  if (!item || !item->prototype || item->prototype->special != 0 || facts_.IsOnMarket(item->id)) return false;
  const int32_t kind = item->prototype->GetKind();
  // Weapons other than grenades and armour have the right shape; they must also be modified unless
  // the player is a moderator.
  const bool shape = (kind == kStorageWeaponKind && item->GetWeaponType() != kStorageGrenadeType) ||
                     kind == kStorageArmourKind;
  return shape && (item->IsModified() || facts_.IsModerator());
}

// The result may be null for a plain check; when given, it receives the requirements popup if the
// unit does not qualify.
bool StorageEditModel::AcceptsInSlot(int32_t slot, const IntrusivePtr<Stuff>& item,
                                     StorageEditResult* result) const {
  if (!CanPutStuffInSlot(item, slot)) return false;
  if (!facts_.MeetsRequirements(*item)) {
    if (result) {
      result->popup = StorageEditResult::Popup::kRequirements;
      result->requirementItem = item->id;
    }
    return false;
  }
  return true;
}

void StorageEditModel::ClearWorkingSlot(int32_t slot) {
  if (slot < 0 || slot > 2) return;
  working_[static_cast<size_t>(slot)] = 0;
  changed_ = true;
}

IntrusivePtr<Stuff> StorageEditModel::ItemInGrid(int32_t kind, const IntrusivePtr<Stuff>& cellItem) const {
  const IntrusivePtr<GameContainer>& container = ContainerOf(kind);
  // The cell may show an item from before a refresh, so it counts only while the container still
  // holds that object.
  return container && container->Contains(cellItem.get()) ? cellItem : nullptr;
}

StorageEditResult StorageEditModel::ClickCell(int32_t kind, int32_t cell,
                                              const IntrusivePtr<Stuff>& cellItem) {
  if (kind < kSourceInventory || kind > kSourceArt || !inventory_ || !storage_) {
    LogLine(LogLevel::Warning) << "StorageEditModel::ClickCell: refused place " << kind;
    return {};
  }
  if (held_) {
    // The hold may be outdated by now. If it had to be released, the click ends with that result
    // and does not also pick something up.
    StorageEditResult check = CheckHold();
    if (!held_) return check;
  }
  if (!held_) return PickUp(kind, cell, cellItem);
  if (kind == kSourceArt) {
    if (!CanPutInArtSlot(held_)) return {};
    // The art slot stores only an id, so the item itself goes back to where it was picked up.
    artItemId_ = held_->id;
    return ReturnHeldItem();
  }
  if (kind >= kSourceSlot0) return PutInSlot(kind - kSourceSlot0);
  return PutInGrid(kind, cell, cellItem);
}

StorageEditResult StorageEditModel::PickUp(int32_t kind, int32_t cell, const IntrusivePtr<Stuff>& cellItem) {
  IntrusivePtr<Stuff> item;
  int32_t source = kind;
  if (kind == kSourceInventory || kind == kSourceStorage) {
    item = ItemInGrid(kind, cellItem);
  } else if (kind == kSourceArt) {
    if (artItemId_ == 0) return {};
    // The art item lies in either container. The source is set to the one where it was found,
    // since HeldContainer later removes it from there.
    item = storage_->FindById(artItemId_);
    source = kSourceStorage;
    if (!item) {
      item = inventory_->FindById(artItemId_);
      source = kSourceInventory;
    }
    // The id points to an item in neither container, so the art slot is cleared and redrawn.
    if (!item) {
      StorageEditResult result = StorageRebuild();
      result.sounds.emplace_back(kStoragePutSound);
      artItemId_ = 0;
      return result;
    }
  } else {
    item = inventory_->FindById(working_[static_cast<size_t>(kind - kSourceSlot0)]);
  }
  // Items on the market cannot be picked up; returning here leaves all state untouched.
  if (!item || facts_.IsOnMarket(item->id)) return {};
  StorageEditResult result = StorageRebuild();
  heldSource_ = source;
  heldCell_ = cell;
  if (kind >= kSourceSlot0 && kind < kSourceArt) {
    // The slot is empty while its item is in the hand; ReturnHeldItem writes the id back.
    working_[static_cast<size_t>(kind - kSourceSlot0)] = 0;
    changed_ = true;
  }
  held_ = item;
  ShowHeld(item, result);
  return result;
}

StorageEditResult StorageEditModel::PutInSlot(int32_t slot) {
  const int32_t kind = slot + kSourceSlot0;
  const int64_t slotId = working_[static_cast<size_t>(slot)];
  IntrusivePtr<Stuff> target;
  if (kind != heldSource_ && slotId != 0) target = inventory_->FindById(slotId);
  // The held item was picked from the inventory grid and is already worn in this slot, so it only
  // needs to be let go.
  if (target == held_) return ReturnHeldItem();
  StorageEditResult result;
  if (StorageKindOf(held_) == kStorageUpgradeKind && target) {
    if (target->CanInstallUpgrade(held_)) {
      // Remembered for InstallUpgrade, which runs after the player confirms; the upgrade stays in
      // the hand until then.
      target_ = target;
      result.popup = StorageEditResult::Popup::kUpgradeQuery;
    } else {
      result.popup = StorageEditResult::Popup::kUpgradeError;
    }
    return result;
  }
  const bool fromStorage = heldSource_ == kSourceStorage;
  // A full inventory is acceptable when the slot is occupied, because the replaced item moves to
  // the storage and frees a place.
  if (fromStorage && !inventory_->HasRoomFor(1) && !target) return result;
  if (!AcceptsInSlot(slot, held_, &result)) return result;
  // Own reference, because held_ is overwritten with the replaced item before the container moves
  // below.
  const IntrusivePtr<Stuff> item = held_;
  // The item leaves the storage before any slot changes, so a failure here leaves the slots as
  // they were.
  if (fromStorage && !storage_->RemoveItem(item.get())) {
    LogLine(LogLevel::Warning) << "StorageEditModel::PutInSlot: item " << item->id << " left the storage";
    LetGo();
    ReleaseHeld(result);
    result.rebuild = true;
    return result;
  }
  working_[static_cast<size_t>(slot)] = item->id;
  // One item cannot fill both weapon slots. If item 77 sits in slot 1 and is put into slot 2, both
  // would hold 77, so slot 1 is emptied.
  if (slot != 0 && working_[1] == working_[2]) working_[slot == 1 ? 2 : 1] = 0;
  changed_ = true;
  // The replaced item is now held while heldSource_ stays the same. After moving an item from slot
  // 1 to slot 2, returning the replaced one places it in slot 1, which completes a swap.
  held_ = target;
  if (fromStorage) {
    // The replaced item goes out first to free its place, and takes the cell the new item came
    // from. The storage is then its real container, matching heldSource_.
    if (target && inventory_->RemoveItem(target.get())) storage_->Add(target, heldCell_);
    inventory_->Add(item);
  }
  ShowHeld(held_, result);
  result.sounds.emplace_back(slot == 0 ? kStorageArmorSound : kStorageWeaponSound);
  result.rebuild = true;
  return result;
}

// Tells whether PutInGrid would accept the held item, using the same conditions but changing
// nothing.
bool StorageEditModel::CanPutInGrid(int32_t kind, const IntrusivePtr<Stuff>& cellItem) const {
  const IntrusivePtr<GameContainer>& grid = ContainerOf(kind);
  const IntrusivePtr<GameContainer>& source = HeldContainer();
  if (!held_ || !grid || !source) return false;
  if (kind == kSourceInventory && heldSource_ != kSourceStorage) return true;
  // A move within one container needs no extra place, so a full grid is no obstacle there.
  if (grid->HasRoomFor(1) || grid == source) return true;
  const IntrusivePtr<Stuff> other = ItemInGrid(kind, cellItem);
  return other && !facts_.IsOnMarket(other->id) && !facts_.IsOnMarket(held_->id);
}

StorageEditResult StorageEditModel::PutInGrid(int32_t kind, int32_t cell,
                                              const IntrusivePtr<Stuff>& cellItem) {
  const IntrusivePtr<GameContainer>& grid = ContainerOf(kind);
  const IntrusivePtr<GameContainer>& source = HeldContainer();
  const IntrusivePtr<Stuff> item = held_;
  // The item is already in the inventory, either from its grid or from a slot, so this only
  // changes its position. A negative cell becomes 0.
  if (kind == kSourceInventory && heldSource_ != kSourceStorage) {
    if (inventory_->RemoveItem(item.get())) inventory_->Add(item, std::max(cell, 0));
  } else if (!grid->HasRoomFor(1) && grid != source) {
    // The partner is the item the cell shows, not the one at the cell's index: a filter hides items.
    const IntrusivePtr<Stuff> other = ItemInGrid(kind, cellItem);
    // A full grid allows only an exchange; without a suitable partner the item stays in the hand.
    if (!other || facts_.IsOnMarket(other->id) || facts_.IsOnMarket(item->id)) return {};
    if (source->RemoveItem(item.get())) {
      const std::vector<IntrusivePtr<Stuff>>& items = grid->GetItems();
      // The partner's index must be found before it is removed, so the held item can take exactly
      // its place.
      const auto place = static_cast<int32_t>(std::find(items.begin(), items.end(), other) - items.begin());
      grid->RemoveItem(other.get());
      grid->Add(item, place);
      source->Add(other, heldCell_);
    }
  } else if (source->RemoveItem(item.get())) {
    grid->Add(item, cell);
  }
  // Comes after the moves, which still need the source and the cell.
  LetGo();
  StorageEditResult result = StorageRebuild();
  ReleaseHeld(result);
  return result;
}

StorageEditResult StorageEditModel::ReturnHeldItem() {
  // Only slots need restoring, because picking up from a container or as art item removed nothing.
  if (held_ && heldSource_ >= kSourceSlot0 && heldSource_ < kSourceArt)
    working_[static_cast<size_t>(heldSource_ - kSourceSlot0)] = held_->id;
  LetGo();
  StorageEditResult result = StorageRebuild();
  ReleaseHeld(result);
  return result;
}

// Moves an item directly without holding it, so it is refused while something is in the hand. On
// page 1 a container item is offered to the art slot, otherwise it goes to the other container.
StorageEditResult StorageEditModel::MoveItem(int32_t kind, const IntrusivePtr<Stuff>& cellItem,
                                             int32_t page) {
  if (held_ || !inventory_ || !storage_) return {};
  StorageEditResult result = StorageRebuild();
  if (kind == kSourceInventory || kind == kSourceStorage) {
    const IntrusivePtr<GameContainer>& from = ContainerOf(kind);
    const IntrusivePtr<Stuff> item = ItemInGrid(kind, cellItem);
    if (page == 1) {
      if (CanPutInArtSlot(item)) artItemId_ = item->id;
      result.sounds.emplace_back(kStoragePutSound);
      return result;
    }
    // Relies on the inventory and storage kinds being 0 and 1, so that 1 - kind names the other
    // one.
    const IntrusivePtr<GameContainer>& to = ContainerOf(1 - kind);
    // Returns an empty result instead of the prepared one, so a refused move causes neither
    // rebuild nor sound.
    if (!item || facts_.IsOnMarket(item->id) || !to->HasRoomFor(1)) return {};
    from->RemoveItem(item.get());
    to->Add(item);
    changed_ = true;
  } else if (kind == kSourceArt) {
    if (artItemId_ == 0) return {};
    artItemId_ = 0;
  } else if (kind >= kSourceSlot0 && kind < kSourceArt) {
    int64_t& slotId = working_[static_cast<size_t>(kind - kSourceSlot0)];
    if (slotId == 0) return {};
    // Unequipping clears only the id; the item is already in the inventory.
    slotId = 0;
    changed_ = true;
  } else {
    return {};
  }
  result.sounds.emplace_back(kStoragePutSound);
  return result;
}

StorageEditResult StorageEditModel::MoveAll(int32_t tag) {
  if (!inventory_ || !storage_) return {};
  const IntrusivePtr<GameContainer>& from = tag == 0 ? inventory_ : storage_;
  const IntrusivePtr<GameContainer>& to = tag == 0 ? storage_ : inventory_;
  // Moves from the front until the source is empty or the target full: with 5 items and room for
  // 3, the first three go. The local reference keeps each item alive between adding and removing
  // it.
  while (from->GetCount() > 0 && to->HasRoomFor(1)) {
    changed_ = true;
    const IntrusivePtr<Stuff> item = from->GetAt(0);
    to->Add(item);
    from->RemoveItem(item.get());
  }
  // The held item may have been among those moved; it is then released, since it left the
  // container it was held from.
  StorageEditResult result = CheckHold();
  result.rebuild = true;
  return result;
}

StorageEditResult StorageEditModel::Sort(int32_t tag) {
  if (tag != 0 && tag != 1) return {};
  StorageEditResult result = StorageRebuild();
  // The hold ends before the order changes, because heldCell_ would no longer point to the item's
  // old place.
  LetGo();
  ReleaseHeld(result);
  changed_ = true;
  if (const IntrusivePtr<GameContainer>& container = tag == 0 ? inventory_ : storage_) container->Sort();
  return result;
}

StorageEditResult StorageEditModel::Pack(int32_t tag) {
  if (tag != 0 && tag != 1) return {};
  StorageEditResult result = StorageRebuild();
  LetGo();
  ReleaseHeld(result);
  const IntrusivePtr<GameContainer>& container = tag == 0 ? inventory_ : storage_;
  // Packing that merged nothing is no change to report.
  if (container && container->CollectStacks(0, nullptr)) changed_ = true;
  return result;
}

// Only chooses the question: one for the held item, another for the whole inventory when the hand
// is empty. Nothing is asked during a battle, for a held item on the market or for an empty
// inventory.
StorageEditResult StorageEditModel::AskDrop() const {
  StorageEditResult result;
  if (facts_.IsBattleRunning() || !inventory_) return result;
  if (!held_ && inventory_->GetCount() == 0) return result;
  if (held_ && facts_.IsOnMarket(held_->id)) return result;
  result.popup = held_ ? StorageEditResult::Popup::kDropQuery : StorageEditResult::Popup::kDropQueryAll;
  return result;
}

// The state at confirmation decides, not the question that was shown.
StorageEditResult StorageEditModel::DropConfirmed() { return held_ ? DropItem() : DropAll(); }

StorageEditResult StorageEditModel::DropItem() {
  if (!held_ || facts_.IsOnMarket(held_->id)) return {};
  StorageEditResult result = StorageRebuild();
  if (const IntrusivePtr<GameContainer>& source = HeldContainer()) source->RemoveItem(held_.get());
  LetGo();
  ReleaseHeld(result);
  result.sounds.emplace_back(kStorageDropSound);
  changed_ = true;
  return result;
}

StorageEditResult StorageEditModel::DropAll() {
  if (held_ || !inventory_ || inventory_->GetCount() == 0) return {};
  // Collected first, because removing items while walking the container's own list would disturb
  // the loop.
  std::vector<IntrusivePtr<Stuff>> dropped;
  for (const IntrusivePtr<Stuff>& item : inventory_->GetItems()) {
    if (item && !facts_.IsOnMarket(item->id)) dropped.push_back(item);
  }
  // Clearing at once is possible only if every entry may go; items on the market make the counts
  // differ and stay behind.
  if (dropped.size() == static_cast<size_t>(inventory_->GetCount())) {
    inventory_->Clear();
  } else {
    for (const IntrusivePtr<Stuff>& item : dropped) inventory_->RemoveItem(item.get());
  }
  StorageEditResult result = StorageRebuild();
  result.sounds.emplace_back(kStorageDropSound);
  changed_ = true;
  return result;
}

StorageEditResult StorageEditModel::InstallUpgrade() {
  // The containers may have changed since the question was asked, so both hold and target are
  // checked again. If the hold was lost, the returned result carries its release to the screen.
  StorageEditResult check = CheckHold();
  if (!held_ || !target_ || !inventory_->Contains(target_.get()) ||
      StorageKindOf(held_) != kStorageUpgradeKind) {
    return check;
  }
  const auto* upgrade = ProtoAs<StuffUpgradeProto>(held_->prototype, kStorageUpgradeKind);
  // The type becomes an index into the target's upgrades, so it has to lie within that array.
  if (upgrade == nullptr || upgrade->type < 0 ||
      upgrade->type >= static_cast<int32_t>(target_->upgrades.size()))
    return check;
  // The upgrade is used up: it leaves its container and remains only as an id in the target's
  // upgrades.
  HeldContainer()->RemoveItem(held_.get());
  target_->upgrades[static_cast<size_t>(upgrade->type)] =
      upgrade->forProtoId == target_->prototypeId ? upgrade->installedProtoId : 0;
  StorageEditResult result = StorageRebuild();
  result.sounds.emplace_back(kStorageUpgradeSound);
  LetGo();
  changed_ = true;
  ReleaseHeld(result);
  return result;
}

StorageEditResult StorageEditModel::HandOver(int32_t unit, int32_t selectedUnit) {
  if (unit < 0 || unit > 2) {
    LogLine(LogLevel::Warning) << "StorageEditModel::HandOver: refused unit " << unit;
    return {};
  }
  // Gives the held item to another unit. In battle, with an empty hand or on the selected unit
  // itself, the click selects the unit instead.
  if (!facts_.IsBattleRunning() && held_ && unit != selectedUnit) {
    const IntrusivePtr<GameContainer> other = facts_.UnitContainer(unit);
    // No container or no room: the item stays in the hand.
    if (!other || !other->HasRoomFor(1)) return {};
    const IntrusivePtr<GameContainer>& source = HeldContainer();
    const IntrusivePtr<Stuff> item = held_;
    StorageEditResult result = StorageRebuild();
    // The other unit gets the item only if it really left its source, otherwise it would exist
    // twice.
    if (source && source->RemoveItem(item.get())) {
      other->Add(item);
      result.cursor = kStorageCursorGiven;
    }
    LetGo();
    changed_ = true;
    ReleaseHeld(result);
    return result;
  }
  StorageEditResult result;
  LetGo();
  ReleaseHeld(result);
  result.selectUnit = unit;
  return result;
}

// Returns -1 when the portrait needs no special cursor; otherwise the cursor shows whether the
// unit has room for the held item.
int32_t StorageEditModel::PortraitCursor(int32_t unit, int32_t selectedUnit) const {
  if (!held_ || unit == selectedUnit || unit < 0 || unit > 2) return -1;
  const IntrusivePtr<GameContainer> other = facts_.UnitContainer(unit);
  return other && other->HasRoomFor(1) ? kCursorMove : kCursorMoveRefused;
}

// Drops unsaved slot edits in favour of the unit's current slots and marks a change, so the next
// sending commit reports it.
void StorageEditModel::TakeUnitSlots() {
  changed_ = true;
  if (unit_) working_ = unit_->slotStuffIds;
}

// Writes the working slots to the unit and tells the caller whether to send them. With send false
// the change mark survives for a later call; with true it is cleared, so the same change is
// reported once.
bool StorageEditModel::CommitSlots(bool send) {
  if (unit_) {
    for (size_t slot = 0; slot < 3; ++slot) {
      int64_t& unitId = unit_->slotStuffIds[slot];
      if (working_[slot] != unitId) {
        unitId = working_[slot];
        changed_ = true;
      }
      if (unitId == 0) continue;
      const IntrusivePtr<Stuff> item = inventory_ ? inventory_->FindById(unitId) : nullptr;
      // A slot may name an item that was moved to the storage or dropped. Such an id, or one that
      // no longer fits the slot, is cleared on both sides so unit and working copy agree.
      if (!item || !CanPutStuffInSlot(item, static_cast<int32_t>(slot))) {
        unitId = 0;
        working_[slot] = 0;
        changed_ = true;
      }
    }
  }
  if (!changed_ || !send) return false;
  changed_ = false;
  return true;
}

}  // namespace qlx
