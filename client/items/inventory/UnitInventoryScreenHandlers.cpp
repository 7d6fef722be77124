/*
 * Turns mouse events on the slots, the grid, the buttons and the portraits into edits of the
 * working copy, and shows their outcome. The static handlers find their screen through the sender
 * and call the edit model, whose StorageEditResult goes through Apply: sounds, held item, popup,
 * rebuild. Press and release handlers share the pressed slot and cell in UnitInventoryState, so
 * one PickOrPlace serves both clicking and dragging. Handlers that switch units let go of the held
 * item, send the inventory and then select, in that order, because SelectUnit binds the screen to
 * another unit.
 */
#include "client/items/ReleaseItemNode.h"
#include "client/items/inventory/InventoryEditFacts.h"
#include "client/items/inventory/UnitInventoryFileState.h"
#include "client/items/inventory/UnitInventoryScreen.h"
#include "client/items/inventory/UnitInventoryScreenFacts.h"
#include "client/items/storage/StorageEditResult.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"
#include "game/model/Unit.h"

namespace qlx {

// The item handling of the inventory screen: carrying, slots, dropping, the buttons and the portraits.

namespace {

constexpr int32_t kInventorySlotIconFlags = 5;
constexpr int32_t kInventoryDragIconFlags = 0;
constexpr int32_t kInventoryPopupFont = 1;
constexpr int32_t kInventoryCursorRefused = 21;
constexpr int32_t kInventoryCursorHandOver = 22;
constexpr uint8_t kInventoryViewOnlyAlpha = 170;
// These three tables are indexed by slot number, the same number the slot components carry as
// their tag: 0 is the armor, 1 and 2 are the weapons. Their order must stay in step.
constexpr const char* kInventoryHandlerSlots[3] = {"armorslot", "weaponslot1", "weaponslot2"};
constexpr const char* kInventoryHandlerFrames[3] = {"armorframe", "weaponframe1", "weaponframe2"};
constexpr const char* kInventoryPlaceholders[3] = {"armorsloticon", "weaponslot1icon", "weaponslot2icon"};

// Null for a null sender and for a component of another kind of screen. The handlers test this
// result before they touch the sender, so the tag helpers below need no null check of their own.
UnitInventoryScreen* InventoryScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<UnitInventoryScreen*>(sender->GetScreen()) : nullptr;
}

// The slot number 0..2 of a slot component's tag; -1 for any other.
int32_t InventorySlotTag(const IntrusivePtr<GUIComponent>& sender) {
  // The range is tested on the 64-bit tag before it is narrowed. Narrowed first, a tag of
  // 4294967297 would turn into 1 and pass for the first weapon slot.
  const int64_t tag = sender->GetTag();
  return tag >= 0 && tag <= 2 ? static_cast<int32_t>(tag) : -1;
}

// The portrait's unit index 0..2; -1 for any other tag.
int32_t InventoryPortraitTag(const IntrusivePtr<GUIComponent>& sender) {
  const int64_t tag = sender->GetTag();
  if (tag >= 0 && tag <= 2) return static_cast<int32_t>(tag);
  LogLine(LogLevel::Warning) << "UnitInventoryScreen: refused portrait tag " << tag;
  return -1;
}

}  // namespace

// Shows what a model call has already done, so the model must have changed before this runs:
// SetHeldItem takes the held item from the model, not from the result. Each step is optional, and
// a result with no sounds, no flags and no popup leaves the screen as it is.
void UnitInventoryScreen::Apply(const StorageEditResult& result) {
  for (const std::string& sound : result.sounds) SoundPlayerRegistry::Get().play(sound);
  if (result.heldChanged) SetHeldItem(model_.GetHeld());
  ShowPopup(result);
  if (result.rebuild) Rebuild();
}

// The two question popups get the screen's name and a static callback instead of this object. The
// answer comes in a later call, and the callback does nothing if the screen it is handed is not an
// inventory screen.
void UnitInventoryScreen::ShowPopup(const StorageEditResult& result) {
  ScreenPort& screens = ScreenPortRegistry::Get();
  switch (result.popup) {
    case StorageEditResult::Popup::kUpgradeQuery:
      screens.ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.UpgradeQuery"), kName,
                                &UnitInventoryScreen::OnUpgrade);
      break;
    case StorageEditResult::Popup::kUpgradeError:
      screens.ShowInfoPopup(Localize(u"$hierarchy.Screen.Inventory.UpgradeError"), kInventoryPopupFont,
                            nullptr);
      break;
    case StorageEditResult::Popup::kRequirements: {
      const IntrusivePtr<GameContainer>& working = model_.GetWorking();
      // The result carries only an id, which is looked up in the working copy. If the item is not
      // there, or this is not the open screen, no popup appears.
      const IntrusivePtr<Stuff> item = working ? working->FindById(result.requirementItem) : nullptr;
      if (item && FindOpen() == this)
        screens.ShowInfoPopup(BuildStuffRequirementText(*item, &stats_, playerLevel_, nullptr, false),
                              kInventoryPopupFont, nullptr);
      break;
    }
    case StorageEditResult::Popup::kDropQuery:
      screens.ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.DropQuery"), kName,
                                &UnitInventoryScreen::OnDropQueryYes);
      break;
    // kDropQueryAll is accepted but shows nothing on this screen, just like kNone.
    case StorageEditResult::Popup::kNone:
    case StorageEditResult::Popup::kDropQueryAll:
      break;
  }
}

// Null for a negative cell and for cells past the last item of the latest build. The sign is
// tested before the cast to size_t, which would turn -1 into a huge index.
IntrusivePtr<Stuff> UnitInventoryScreen::CellItem(int32_t cell) const {
  return cell >= 0 && static_cast<size_t>(cell) < cellItems_.size() ? cellItems_[static_cast<size_t>(cell)]
                                                                    : nullptr;
}

// Slot and cell go to the model as they are. An invalid grid cell still reaches it, with a null
// item, whereas EquipItem returns early in that case. For a real slot the item stays null too, and
// the model has only the slot number to go by.
void UnitInventoryScreen::PickOrPlace(int32_t slot, int32_t cell) {
  IntrusivePtr<Stuff> cellItem;
  if (slot == InventoryEditModel::kGrid && grid_ && grid_->IsValidIndex(cell)) cellItem = CellItem(cell);
  Apply(model_.PickOrPlace(slot, cell, cellItem));
}

void UnitInventoryScreen::EquipItem(int32_t slot, int32_t cell) {
  IntrusivePtr<Stuff> cellItem;
  if (slot == InventoryEditModel::kGrid) {
    if (!grid_ || !grid_->IsValidIndex(cell)) return;
    cellItem = CellItem(cell);
  }
  Apply(model_.EquipItem(slot, cellItem));
}

// Changes only what the slot displays, not the model's slots. Both checks come before the first
// change, so a refused item leaves the old icon and hint in place. A null item skips the checks
// and empties the slot. True means the item was accepted, even if the layout lacks the slot's
// component and nothing could be drawn.
bool UnitInventoryScreen::SetSlotItem(int32_t slot, const IntrusivePtr<Stuff>& item) {
  if (slot < 0 || slot > 2) return false;
  if (item) {
    if (!CanPutStuffInSlot(item, slot)) return false;
    if (!item->MeetsRequirements(&stats_, playerLevel_, false)) {
      if (FindOpen() == this)
        ScreenPortRegistry::Get().ShowInfoPopup(
            BuildStuffRequirementText(*item, &stats_, playerLevel_, nullptr, false), kInventoryPopupFont,
            nullptr);
      return false;
    }
  }
  const IntrusivePtr<GUIComponent> component = GetComponent(kInventoryHandlerSlots[slot]);
  if (component) {
    // The old icon goes first; otherwise each refresh would stack another child on the slot's
    // node.
    if (component->GetNode()) component->GetNode()->RemoveAllChildren();
    component->SetHintText(std::u16string());
  }
  if (item && component) {
    IntrusivePtr<SceneNode> icon = BuildItemIcon(item, kInventorySlotIconFlags);
    if (icon && component->GetNode()) {
      icon->SetLayer(GetLayer(), true);
      icon->SetPosition(Vector3f(0.0f, 0.0f, -0.1f), true);
      // An inventory that cannot be edited shows its icons at 170 of 255, two thirds of full
      // opacity.
      icon->SetAlpha(IsEditable() ? 255 : kInventoryViewOnlyAlpha);
      component->GetNode()->AddChild(icon);
    }
    component->SetHintText(
        BuildStuffHint(*item, &stats_, nullptr, playerLevel_, model_.GetWorking().get(), true, false));
  }
  if (const IntrusivePtr<GUIComponent> placeholder = GetComponent(kInventoryPlaceholders[slot]))
    placeholder->SetVisible(!item);
  return true;
}

// Works in two halves: it first undoes the display of the previous item, then builds that of the
// new one. A null item stops after the first half. The model's held item is not touched, so
// callers change the model first and then come here through Apply.
void UnitInventoryScreen::SetHeldItem(const IntrusivePtr<Stuff>& item) {
  // Must come before dragIcon_ is assigned again below, while the member still refers to the old
  // node.
  ReleaseItemNode(dragIcon_);
  for (int32_t slot = 0; slot < 3; ++slot) {
    const IntrusivePtr<GUIComponent> frame = GetComponent(kInventoryHandlerFrames[slot]);
    if (!frame || !frame->IsEnabledInTree()) continue;
    frame->RunEvent("onenable");
    if (const IntrusivePtr<GUIComponent> placeholder = GetComponent(kInventoryPlaceholders[slot]))
      placeholder->RunEvent("create");
  }
  // Stands before the early return so that letting go of an item also disables the button. An
  // inventory that cannot be edited keeps it disabled even with an item in hand.
  if (const IntrusivePtr<GUIComponent> drop = GetComponent("dropbutton")) drop->SetEnabled(item && editable_);
  if (!item) return;
  dragIcon_ = item->CreateIconNode(&stats_, playerLevel_, kInventoryDragIconFlags);
  if (dragIcon_) {
    // One layer above the screen's own, and starting at the last stored mouse position.
    dragIcon_->SetLayer(GetLayer() + 1, true);
    dragIcon_->SetPosition(Vector3f(static_cast<float>(mouseX_), static_cast<float>(mouseY_), 0.0f), true);
    NodeGraphRegistry::Get().Register(dragIcon_.get(), true, true);
  }
  const IntrusivePtr<GameContainer>& working = model_.GetWorking();
  for (int32_t slot = 0; slot < 3; ++slot) {
    const int64_t slotId = model_.GetWorkingSlots()[static_cast<size_t>(slot)];
    const IntrusivePtr<Stuff> slotItem = working && slotId != 0 ? working->FindById(slotId) : nullptr;
    // A filled slot also lights up when the item in it can take the held one as an upgrade. An
    // upgrade that fits no slot by itself thus still marks the weapon it can go into. A slot id of
    // 0 means an empty slot, where only the slot rule counts.
    const bool takes = slotItem ? slotItem->CanInstallUpgrade(item) || CanPutStuffInSlot(item, slot)
                                : CanPutStuffInSlot(item, slot);
    if (!takes) continue;
    if (const IntrusivePtr<GUIComponent> frame = GetComponent(kInventoryHandlerFrames[slot]))
      frame->RunEvent("highlight");
    if (const IntrusivePtr<GUIComponent> placeholder = GetComponent(kInventoryPlaceholders[slot]))
      placeholder->RunEvent("highlight");
  }
}

void UnitInventoryScreen::CancelHold() { Apply(model_.CancelHold()); }

void UnitInventoryScreen::DropItem() { Apply(model_.DropItem()); }

// Outside a battle the held item goes over to another unit that has room.
void UnitInventoryScreen::HandOver(int32_t other) {
  GameClient& client = GameClient::Instance();
  Apply(model_.HandOver(client.GetUnitContainer(unitIndex_), client.GetUnitContainer(other)));
}

void UnitInventoryScreen::OnSlotPressed(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  const int32_t slot = screen ? InventorySlotTag(sender) : -1;
  if (slot < 0) return;
  UnitInventoryState().pressedSlot = slot;
  UnitInventoryState().pressedCell = 0;
  screen->PickOrPlace(slot, 0);
}

void UnitInventoryScreen::OnSlotReleased(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  const int32_t slot = screen ? InventorySlotTag(sender) : -1;
  if (slot < 0) return;
  // Press slot 1 and release on slot 1: the pair (1, 0) matches and nothing more happens, so a
  // plain click acts once, on the press. Press slot 1 and release on slot 2: the pair differs and
  // PickOrPlace runs a second time, for slot 2, which completes a drag.
  const UnitInventoryFileState& state = UnitInventoryState();
  if (slot != state.pressedSlot || state.pressedCell != 0) screen->PickOrPlace(slot, 0);
  ResetUnitInventoryPressed();
}

void UnitInventoryScreen::OnSlotRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  const int32_t slot = screen ? InventorySlotTag(sender) : -1;
  if (slot < 0) return;
  screen->EquipItem(slot, 0);
  ResetUnitInventoryPressed();
}

void UnitInventoryScreen::OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitInventoryScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  UnitInventoryState().pressedSlot = InventoryEditModel::kGrid;
  UnitInventoryState().pressedCell = cell;
  screen->PickOrPlace(InventoryEditModel::kGrid, cell);
}

void UnitInventoryScreen::OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitInventoryScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  const UnitInventoryFileState& state = UnitInventoryState();
  // Both parts must match for a plain click. Pressing cell 3 and releasing on cell 5 acts on cell
  // 5 as well, and so does a release on the grid after a press on a slot.
  if (state.pressedSlot != InventoryEditModel::kGrid || state.pressedCell != cell)
    screen->PickOrPlace(InventoryEditModel::kGrid, cell);
  ResetUnitInventoryPressed();
}

void UnitInventoryScreen::OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitInventoryScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  screen->EquipItem(InventoryEditModel::kGrid, cell);
  ResetUnitInventoryPressed();
}

// Only asks. The item is dropped from OnDropQueryYes, the callback of the kDropQuery popup.
void UnitInventoryScreen::OnDropButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitInventoryScreen* screen = InventoryScreenOf(sender)) screen->Apply(screen->model_.AskDrop());
}

void UnitInventoryScreen::OnDropQueryYes(const IntrusivePtr<GUIScreen>& found) {
  if (UnitInventoryScreen* screen = ScreenOf(found.get())) screen->DropItem();
}

void UnitInventoryScreen::OnUpgrade(const IntrusivePtr<GUIScreen>& found) {
  if (UnitInventoryScreen* screen = ScreenOf(found.get())) screen->Apply(screen->model_.InstallUpgrade());
}

void UnitInventoryScreen::OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  // The index is -1 until a unit has been bound, and there is no next unit to count from.
  if (!screen || screen->unitIndex_ < 0) return;
  screen->Apply(screen->model_.LetGo());
  // The result is ignored: false also means that nothing was committed, which must not stop the
  // switch.
  screen->SendInventory();
  screen->SelectUnit(NextInventoryUnit(screen->unitIndex_, *screen->facts_));
}

void UnitInventoryScreen::OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitInventoryScreen* screen = InventoryScreenOf(sender)) screen->Apply(screen->model_.Sort());
}

void UnitInventoryScreen::OnPackAmmoButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitInventoryScreen* screen = InventoryScreenOf(sender)) screen->Apply(screen->model_.Pack());
}

void UnitInventoryScreen::OnUnitIconClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  const int32_t tag = screen ? InventoryPortraitTag(sender) : -1;
  if (tag < 0) return;
  // Outside a battle, clicking another unit's portrait with an item in hand passes the item over
  // and keeps the current unit shown. With an empty hand, on the unit's own portrait or in a
  // battle, the click commits and selects instead.
  if (!BattlePortRegistry::Get().IsRunning() && screen->model_.GetHeld() && tag != screen->unitIndex_) {
    screen->HandOver(tag);
    return;
  }
  screen->Apply(screen->model_.LetGo());
  screen->SendInventory();
  screen->SelectUnit(tag);
}

// Previews what OnUnitIconClick would do with the held item, through the cursor and the hint
// alone; nothing is moved. It stays silent with an empty hand and over the shown unit's own
// portrait.
void UnitInventoryScreen::ShowMoveError(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  const int32_t tag = screen ? InventoryPortraitTag(sender) : -1;
  if (tag < 0 || !screen->model_.GetHeld() || tag == screen->unitIndex_) return;
  // In a battle the refusal does not depend on room, because the click handler hands nothing over
  // while one runs.
  if (BattlePortRegistry::Get().IsRunning()) {
    screen->SetCursor(kInventoryCursorRefused);
    screen->SetScreenHint(Localize(u"$hierarchy.Screen.ChangeStuff.movestufferror2"), 0);
    return;
  }
  const IntrusivePtr<GameContainer> other = GameClient::Instance().GetUnitContainer(tag);
  if (!other || !other->HasRoomFor(1)) {
    screen->SetCursor(kInventoryCursorRefused);
    screen->SetScreenHint(Localize(u"$hierarchy.Screen.ChangeStuff.movestufferror"), 0);
  } else {
    screen->SetCursor(kInventoryCursorHandOver);
  }
}

// Undoes whatever ShowMoveError set. It needs no tag, since cursor and hint belong to the screen
// and not to one portrait.
void UnitInventoryScreen::OnUnitIconLeave(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitInventoryScreen* screen = InventoryScreenOf(sender);
  if (!screen) return;
  screen->SetCursor(0);
  screen->SetScreenHint(std::u16string(), 0);
}

}  // namespace qlx
