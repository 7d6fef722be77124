#pragma once

#include <array>
#include <cstdint>

#include "client/battle/ToolbarEntry.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

class GUIList;
class GameUnit;
class SceneNode;
class Stuff;

// The battle screen's unit panels, toolbar, chat row and mini-map nodes.
struct BattleHud {
  static constexpr int32_t kToolbarSize = 20;

  BattleHud();
  ~BattleHud();
  BattleHud(const BattleHud&) = delete;
  BattleHud& operator=(const BattleHud&) = delete;

  // Keeps the toolbar and builds its buttons with the handlers.
  void CreateToolbar(const IntrusivePtr<GUIComponent>& bar, GUIComponent::Handler click,
                     GUIComponent::Handler hover);

  // The weapon slots, then the toolbar, for the unit (null: none).
  void ShowUnit(const IntrusivePtr<GameUnit>& unit);
  // The toolbar's buttons for the unit (null: none); empty without a weapon in hand.
  void RebuildToolbar(const IntrusivePtr<GameUnit>& unit);
  // Steps of the rebuild; each does nothing once all buttons are in use.
  void AddActionButton(const IntrusivePtr<GameUnit>& unit, int32_t kind, int16_t cost,
                       const IntrusivePtr<SceneNode>& icon);
  void AddItemButton(const IntrusivePtr<GameUnit>& unit, const IntrusivePtr<Stuff>& item, int32_t count,
                     bool module);
  void AddClanBonusButton();
  // {0, 0, -1} outside the buttons in use.
  ToolbarEntry GetToolbarEntry(int32_t index) const;

  IntrusivePtr<GUIComponent> toolbar;
  IntrusivePtr<GUIComponent> apIcons;
  IntrusivePtr<GUIComponent> apCounter;
  IntrusivePtr<GUIComponent> weaponSlot1;
  IntrusivePtr<GUIComponent> weaponSlot2;
  IntrusivePtr<GUIComponent> weaponSlot2Hint;
  IntrusivePtr<GUIComponent> secondWeaponIcon;
  IntrusivePtr<GUIComponent> endTurnButton;
  IntrusivePtr<GUIComponent> swapWeaponButton;
  IntrusivePtr<GUIComponent> inventoryButton;
  IntrusivePtr<GUIComponent> nextUnitButton;
  int32_t entryCount = 0;
  std::array<ToolbarEntry, kToolbarSize> entries{};
  std::array<IntrusivePtr<GUIComponent>, kToolbarSize> buttons;
  std::array<IntrusivePtr<GUIComponent>, kToolbarSize> iconHolders;
  IntrusivePtr<GUIComponent> inputBox;
  IntrusivePtr<GUIComponent> cinema;
  IntrusivePtr<GUIList> playerList;
  IntrusivePtr<SceneNode> minimapNode;
  IntrusivePtr<SceneNode> fogHolder;
  IntrusivePtr<SceneNode> viewRect;
  bool weaponOverloaded = false;
};

}  // namespace qlx
