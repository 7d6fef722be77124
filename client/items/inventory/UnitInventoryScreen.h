#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/items/inventory/InventoryEditModel.h"
#include "client/items/inventory/InventoryEditRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/UnitStats.h"

namespace qlx {

class GUIComponent;
class GUIGrid;
class SceneNode;
class Stuff;
class UnitFaceComposer;
struct StorageEditResult;

// The battle's equipment screen of one of the three squad units: its slots, backpack, weight and count,
// edited on a working copy. The copy is committed, and in a battle sent as request 518, when the player
// switches units or closes the screen.
class UnitInventoryScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "UnitInventoryScreen";
  static constexpr const char* kLayout = "/-gui/unitinventoryscreen.xml";
  static constexpr int32_t kInventoryKey = 23;
  static constexpr int32_t kGridColumns = 2;
  static constexpr int32_t kGridRows = 6;

  explicit UnitInventoryScreen(int32_t unitIndex, const std::string& layout = kLayout);
  // Locks the battle's input for 500 ms, lets go of the held item and commits; while the battle still
  // runs it shows its selected unit again.
  ~UnitInventoryScreen() override;

  // The open screen, or null.
  static UnitInventoryScreen* FindOpen();
  // The pressed slot and cell, the tutorial flag and the right button back at their start values.
  static void ResetStateForTest();

  // Binds a unit 0..2 and rebuilds; false, keeping the shown unit, for another index or a unit or
  // container that is missing. A call made while one runs returns at once.
  bool SelectUnit(int32_t index);
  // Commits the working copy and, in a battle, sends it; false when nothing was committed.
  bool SendInventory();
  void Rebuild();
  // Dresses the shown unit's portrait in the working slots.
  void RefreshFace();

  void ProcessInput() override;

  // Item handling; slot -1 is the grid.
  void PickOrPlace(int32_t slot, int32_t cell);
  void EquipItem(int32_t slot, int32_t cell);
  // False when the slot refuses the item.
  bool SetSlotItem(int32_t slot, const IntrusivePtr<Stuff>& item);
  // The drag icon, the slot highlights and the drop button follow the item (null: none).
  void SetHeldItem(const IntrusivePtr<Stuff>& item);
  void CancelHold();
  void DropItem();

  static void OnSlotPressed(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSlotReleased(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSlotRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t cell);
  static void OnDropButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropQueryYes(const IntrusivePtr<GUIScreen>& screen);
  static void OnUpgrade(const IntrusivePtr<GUIScreen>& screen);
  static void OnNextUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPackAmmoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIconClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void ShowMoveError(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIconLeave(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  const InventoryEditModel& GetModel() const { return model_; }
  const IntrusivePtr<GUIGrid>& GetGrid() const { return grid_; }
  const IntrusivePtr<SceneNode>& GetDragIcon() const { return dragIcon_; }
  const IntrusivePtr<SceneNode>& GetHintBubble() const { return hintBubble_; }
  const IntrusivePtr<SceneNode>& GetFaceNode(int32_t unit) const { return faceNodes_.at(unit); }
  int32_t GetUnitIndex() const { return unitIndex_; }
  int32_t GetWeightLimit() const { return weightLimit_; }
  bool IsEditable() const { return editable_; }
  bool IsOverloadedShown() const { return overloadedShown_; }

 private:
  class Facts;

  static UnitInventoryScreen* ScreenOf(GUIScreen* screen);
  void BuildPortraits();
  void BindHandlers();
  void Apply(const StorageEditResult& result);
  void ShowPopup(const StorageEditResult& result);
  IntrusivePtr<SceneNode> BuildItemIcon(const IntrusivePtr<Stuff>& item, int32_t flags) const;
  std::optional<int64_t> FindSuggestedWeapon() const;
  // Null: the suggested weapon is held and the bubble points at the first weapon slot.
  void ShowHintBubble(const IntrusivePtr<SceneNode>& icon);
  void HandOver(int32_t other);
  // The item the grid shows in the cell, or null.
  IntrusivePtr<Stuff> CellItem(int32_t cell) const;

  std::unique_ptr<Facts> facts_;
  InventoryEditModel model_;
  IntrusivePtr<GUIGrid> grid_;
  // The item of each cell of the grid as last built.
  std::vector<IntrusivePtr<Stuff>> cellItems_;
  std::array<IntrusivePtr<UnitFaceComposer>, 3> faces_;
  std::array<IntrusivePtr<SceneNode>, 3> faceNodes_;
  std::array<bool, 3> alive_{true, true, true};
  IntrusivePtr<SceneNode> dragIcon_;
  IntrusivePtr<SceneNode> hintBubble_;
  InventoryUnitFacts unitFacts_;
  UnitStats stats_{};
  int32_t unitIndex_ = -1;
  int32_t weightLimit_ = 0;
  int16_t playerLevel_ = 0;
  int32_t mouseX_ = 0;
  int32_t mouseY_ = 0;
  bool editable_ = true;
  bool overloadedShown_ = false;
  bool keyAtOpening_ = false;
  bool keyArmed_ = false;
  bool closing_ = false;
  bool selecting_ = false;
};

}  // namespace qlx
