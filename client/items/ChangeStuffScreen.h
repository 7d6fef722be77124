#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/items/ExchangeModel.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/UnitStats.h"

namespace qlx {

class GUIComponent;
class GUIGrid;
class GameContainer;
class KeyframeNode;
class SceneNode;
class Stuff;
class Unit;
class UnitFaceComposer;

// The battle popup in which the acting unit's backpack (left) and an opened container or a second unit
// (right) exchange items by drag and drop, right click or all at once. Nothing is sent while it is open;
// closing it sends both containers once.
class ChangeStuffScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "ChangeStuffScreen";
  static constexpr const char* kLayout = "/-gui/changestuffscreen.xml";

  explicit ChangeStuffScreen(const std::string& layout = kLayout);
  // Locks the battle's input for 500 ms and, while a battle runs, sends both containers.
  ~ChangeStuffScreen() override;

  // Drops the carry, the pressed cell and the first-container hint state.
  static void ResetStateForTest();

  // Right release cancels a carry; the cursor item follows the mouse.
  void ProcessInput() override;

  // Binds the left team slot, the right team slot (-1: the container) and the container, and builds both
  // sides.
  void SetContainers(int32_t leftIndex, int32_t rightIndex, const IntrusivePtr<GameContainer>& container);
  void BuildGrids(int32_t side);
  void SetCursorItem(const IntrusivePtr<Stuff>& item);
  void CancelCarry();
  void OnCellPressed(int32_t side, int32_t cell);
  void QuickMove(int32_t side, int32_t cell);
  void MoveAll(int32_t side);
  void SortSide(int32_t side);
  void PackSide(int32_t side);
  // The unit slot 0..2 holding the item on that side, or -1.
  int32_t FindSlotOfItem(int64_t itemId, int32_t side) const;

  static void OnExchangeGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnExchangeGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnExchangeGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnExchangeMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnExchangeSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnExchangePackButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The unit icons and the next-unit button have nothing to do while a battle runs.
  static void OnExchangeUnitIconClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  const ExchangeModel& GetModel() const { return model_; }
  const IntrusivePtr<GUIGrid>& GetGrid(int32_t side) const { return grids_[side == 1 ? 1 : 0]; }
  const IntrusivePtr<SceneNode>& GetCursorNode() const { return cursorNode_; }
  const IntrusivePtr<SceneNode>& GetContainerPicture() const { return containerPicture_; }
  const IntrusivePtr<SceneNode>& GetHintBubble() const { return hintBubble_; }
  int32_t GetLeftIndex() const { return leftIndex_; }
  // The face composer and the node showing it of a side (0 left, 1 right); null for a container side.
  const IntrusivePtr<UnitFaceComposer>& GetFace(int32_t side) const { return faces_[side == 1 ? 1 : 0]; }
  const IntrusivePtr<SceneNode>& GetFaceNode(int32_t side) const { return faceNodes_[side == 1 ? 1 : 0]; }
  // The face node made for the unit icon of the team slot 0..2 at binding.
  const IntrusivePtr<SceneNode>& GetIconFaceNode(int32_t slot) const { return iconFaceNodes_.at(slot); }

 private:
  static ChangeStuffScreen* ScreenOf(GUIScreen* screen);
  static int32_t SideOf(int64_t tag);
  void RebuildBoth();
  void ApplyStep(ExchangeStep step, int32_t side, int32_t cell);
  void UpdateContainerHints();
  void DropContainerPicture();
  // Each side's face again, wearing what the side's unit carries in the side's container now.
  void RebuildFaces();
  // The node of the side's unit icon: the left icon's or "righticon"'s.
  IntrusivePtr<KeyframeNode> SideIconNode(int32_t side) const;
  IntrusivePtr<GUIComponent> SideComponent(const char* left, const char* right, int32_t side) const;

  ExchangeModel model_;
  std::array<IntrusivePtr<Unit>, 2> units_;
  std::array<IntrusivePtr<GUIGrid>, 2> grids_;
  std::array<UnitStats, 2> stats_{};
  std::array<std::array<int64_t, 3>, 2> slotIds_{};
  int16_t playerLevel_ = 0;
  int32_t leftIndex_ = -1;
  int32_t rightIndex_ = -1;
  IntrusivePtr<SceneNode> hintBubble_;
  Vector2i cursor_{0, 0};
  IntrusivePtr<SceneNode> cursorNode_;
  IntrusivePtr<SceneNode> containerPicture_;
  IntrusivePtr<GUIComponent> leftIcon_;
  std::array<IntrusivePtr<UnitFaceComposer>, 2> faces_;
  std::array<IntrusivePtr<SceneNode>, 2> faceNodes_;
  std::array<IntrusivePtr<SceneNode>, 3> iconFaceNodes_;
};

}  // namespace qlx
