/*
 * Turns clicks on the storage screen's grids, slots, portraits and buttons into calls on the
 * screen and its edit model. Each handler is static, so it first finds its screen from the sender
 * and does nothing when there is none. The sender's tag says which grid, slot, unit or page is
 * meant. Model calls return a result that goes through Apply, while presses and releases share the
 * pressed source and cell in UnitStorageState() to tell a click from a drag.
 */
#include "client/items/CheckOutScreen.h"
#include "client/items/storage/StorageEditModel.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "game/model/Stuff.h"

namespace qlx {

// The handlers of the storage screen's components and grids.

void UnitStorageScreen::OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitStorageScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  const auto tag = static_cast<int32_t>(grid->GetTag());
  // Remembers where the press happened, so that the release can tell whether the pointer has moved
  // to another cell.
  UnitStorageState().pressedSource = tag;
  UnitStorageState().pressedCell = cell;
  screen->ClickCell(tag, cell);
}

void UnitStorageScreen::OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitStorageScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  const auto tag = static_cast<int32_t>(grid->GetTag());
  const UnitStorageFileState& state = UnitStorageState();
  // A release on the pressed cell adds nothing, so a plain click counts once. Pressing cell 4 of
  // grid 0 and releasing on cell 7 of grid 1 makes two ClickCell calls, (0, 4) and (1, 7), which
  // is how a drag works.
  if (tag != state.pressedSource || cell != state.pressedCell) screen->ClickCell(tag, cell);
  // Must follow the comparison, since state refers to the shared record that this clears.
  ResetUnitStoragePressed();
}

void UnitStorageScreen::OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t cell) {
  UnitStorageScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  screen->MoveItem(static_cast<int32_t>(grid->GetTag()), cell);
  ResetUnitStoragePressed();
}

namespace {

// Null for a null sender and also for a component that sits on another kind of screen. A non-null
// result therefore proves that the sender can be used.
UnitStorageScreen* StorageScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<UnitStorageScreen*>(sender->GetScreen()) : nullptr;
}

// The slot kinds 2..5 of the slot components; -1 for any other tag.
int32_t StorageSlotKind(const IntrusivePtr<GUIComponent>& sender) {
  // Reads the sender unchecked; callers ask for the kind only once StorageScreenOf has found a
  // screen.
  const int64_t tag = sender->GetTag();
  return tag >= StorageEditModel::kSourceSlot0 && tag <= StorageEditModel::kSourceArt
             ? static_cast<int32_t>(tag)
             : -1;
}

}  // namespace

void UnitStorageScreen::OnSlotPressed(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  // The one value -1 covers both a missing screen and a tag that is no slot, so a single test
  // below rejects either.
  const int32_t kind = screen ? StorageSlotKind(sender) : -1;
  if (kind < 0) return;
  UnitStorageState().pressedSource = kind;
  // A slot has just one cell, so 0 is stored and later compared like a grid cell.
  UnitStorageState().pressedCell = 0;
  screen->ClickCell(kind, 0);
}

void UnitStorageScreen::OnSlotReleased(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  const int32_t kind = screen ? StorageSlotKind(sender) : -1;
  if (kind < 0) return;
  // The same drag rule as for grids. An item pressed in grid 0 and released on slot 3 gets
  // ClickCell(3, 0), while press and release on slot 3 leave it at the one call from the press.
  if (kind != UnitStorageState().pressedSource || UnitStorageState().pressedCell != 0)
    screen->ClickCell(kind, 0);
  ResetUnitStoragePressed();
}

void UnitStorageScreen::OnSlotRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  const int32_t kind = screen ? StorageSlotKind(sender) : -1;
  if (kind < 0) return;
  screen->MoveItem(kind, 0);
  ResetUnitStoragePressed();
}

void UnitStorageScreen::OnUnitIconReleased(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen) return;
  const int64_t tag = sender->GetTag();
  // Portrait tags are squad indices 0..2; the check is done on the 64-bit tag, before it is
  // narrowed.
  if (tag < 0 || tag > 2) return;
  screen->Apply(screen->model_.HandOver(static_cast<int32_t>(tag), screen->unitIndex_));
}

void UnitStorageScreen::OnUnitIconEnter(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen) return;
  const int32_t cursor =
      screen->model_.PortraitCursor(static_cast<int32_t>(sender->GetTag()), screen->unitIndex_);
  // A negative cursor means that there is nothing to signal, so cursor and hint stay as they are.
  if (cursor < 0) return;
  screen->SetCursor(cursor);
  if (cursor == StorageEditModel::kCursorMoveRefused)
    screen->SetScreenHint(Localize(u"$hierarchy.Screen.ChangeStuff.movestufferror"), 0);
}

void UnitStorageScreen::OnUnitIconLeave(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen) return;
  // Clears cursor and hint without asking whether the enter handler had set them, so no refusal
  // text outlives the hover.
  screen->SetCursor(0);
  screen->SetScreenHint(std::u16string(), 0);
}

// Steps through the squad in a circle: from unit 2 it goes to (2 + 1) % 3 = 0. Nothing happens
// while no unit is selected, when the index is still -1.
void UnitStorageScreen::OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen || screen->unitIndex_ < 0) return;
  // The order matters. The held item is released in the model and on screen, then the slots are
  // committed while unitIndex_ still names the unit being left. Passing false keeps the change on
  // the client, with no request sent at each switch.
  screen->model_.LetGo();
  screen->SetHeldItem(nullptr);
  screen->SendSlotChanges(false);
  screen->SelectUnit((screen->unitIndex_ + 1) % 3);
}

void UnitStorageScreen::OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitStorageScreen* screen = StorageScreenOf(sender))
    screen->Apply(screen->model_.Sort(static_cast<int32_t>(sender->GetTag())));
}

void UnitStorageScreen::OnPackButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitStorageScreen* screen = StorageScreenOf(sender))
    screen->Apply(screen->model_.Pack(static_cast<int32_t>(sender->GetTag())));
}

void UnitStorageScreen::OnMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitStorageScreen* screen = StorageScreenOf(sender))
    screen->MoveAll(static_cast<int32_t>(sender->GetTag()));
}

void UnitStorageScreen::OnDropButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // First half of a two-step drop: this only asks, and OnDropConfirmed makes the model call that
  // carries it out.
  if (UnitStorageScreen* screen = StorageScreenOf(sender)) screen->Apply(screen->model_.AskDrop());
}

void UnitStorageScreen::OnDropConfirmed(const IntrusivePtr<GUIScreen>& found) {
  // Question handlers are given a screen and not a component, hence ScreenOf in place of
  // StorageScreenOf.
  if (UnitStorageScreen* screen = ScreenOf(found.get())) screen->Apply(screen->model_.DropConfirmed());
}

void UnitStorageScreen::OnUpgrade(const IntrusivePtr<GUIScreen>& found) {
  if (UnitStorageScreen* screen = ScreenOf(found.get())) screen->Apply(screen->model_.InstallUpgrade());
}

void UnitStorageScreen::OnKindButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitStorageScreen* screen = StorageScreenOf(sender))
    screen->SetStorageFilter(static_cast<int32_t>(sender->GetTag()));
}

void UnitStorageScreen::OnPageButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen) return;
  const int64_t page = sender->GetTag();
  // Page 1 opens only while secondPage_ is set; a click on its button is otherwise ignored.
  if (page == 1 && !screen->secondPage_) return;
  screen->ShowPage(static_cast<int32_t>(page));
}

// The shop's recharge rule: the lock popup, else the charge page.
void UnitStorageScreen::OnRechargeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  CheckOutScreen::OpenShopPage(GameClient::Instance().GetShopAddresses().charge);
}

void UnitStorageScreen::OnPaySwitch(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (UnitStorageScreen* screen = StorageScreenOf(sender))
    screen->SetGamblePayment(static_cast<int32_t>(sender->GetTag()));
}

void UnitStorageScreen::OnStartGambleButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The result is dropped because StartGamble does its own checks; a second click during a running
  // gamble simply returns false there.
  if (UnitStorageScreen* screen = StorageScreenOf(sender)) screen->StartGamble();
}

void UnitStorageScreen::OnStartGambleButton2(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  UnitStorageScreen* screen = StorageScreenOf(sender);
  if (!screen) return;
  // Goes through the real button and not straight to StartGamble, so this control acts just as a
  // click on that button would. Without the button in the layout nothing happens.
  if (const IntrusivePtr<GUIComponent> start = screen->GetComponent("startgamblebutton"))
    start->FireClick(true);
}

}  // namespace qlx
