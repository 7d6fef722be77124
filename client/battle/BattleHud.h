#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

class GUIList;
class SceneNode;

// What one toolbar button does; {0, 0, -1} is an empty entry.
struct ToolbarEntry {
  uint16_t protoId = 0;
  uint8_t nearAlly = 0;
  // -1 item button, 0 kamikaze, 1 trap pick-up, 2 clan bonus panel.
  int32_t kind = -1;
};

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
