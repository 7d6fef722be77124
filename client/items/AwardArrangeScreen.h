#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/items/AwardArrangeRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class ClanMedal;
class ClanMedalList;
class GUIComponent;
class GUIGrid;
class GUIScrollBar;
class SceneNode;

// The arrangement of a clan's medals on its award holder: placed medals in rows on the holder, the others
// in a one-row list below. The player drags medals between them, starts or joins rows with the keyboard,
// and applies or cancels; the screen edits a copy and only "apply" writes the orders back and sends them.
class AwardArrangeScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "AwardArrangeScreen";
  static constexpr const char* kLayout = "/-gui/awardarrangescreen.xml";
  static constexpr int32_t kApplyTag = 1;

  // Without a list or a layout the screen stays empty. The clan the clan screen shows now is the one an
  // apply may write to.
  explicit AwardArrangeScreen(const IntrusivePtr<ClanMedalList>& clanList,
                              const std::string& layout = kLayout);
  ~AwardArrangeScreen() override;

  // After the input pass: drops and cancels on button releases, the dragged icon, keys and the wheel.
  void ProcessInput() override;

  // Rebuilds the holder and the list from the edited list.
  void BuildAwardGrid();
  // A medal: its icon follows the cursor; null: the icon goes away.
  void SetCursorAward(const IntrusivePtr<ClanMedal>& medal);
  void CancelDrag();
  // The placed award nearest to the cursor.
  AwardDropTarget FindDropTarget() const;
  bool IsOverHolder() const;
  // Selects the placed award with the id, moved by step places when that place exists; hides the
  // selection frame when the id is not placed.
  void SelectAward(int32_t id, int32_t step);
  // Keeps the placed awards inside the holder's window; with moveBar the scroll bar follows.
  void ClampHolderScroll(bool moveBar);

  // Handlers.
  static void OnApplyButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPlacedAwardPressed(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPlacedAwardRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAwardListPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnAwardListReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnAwardListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnAwardScrollBar(const IntrusivePtr<GUIScrollBar>& bar);

  const IntrusivePtr<ClanMedalList>& GetEditedList() const { return editedList_; }
  const IntrusivePtr<ClanMedal>& GetDraggedMedal() const { return draggedMedal_; }
  const IntrusivePtr<SceneNode>& GetCursorAward() const { return cursorAward_; }
  const IntrusivePtr<GUIGrid>& GetListGrid() const { return listGrid_; }
  const IntrusivePtr<GUIScrollBar>& GetScrollBar() const { return scrollBar_; }
  const IntrusivePtr<GUIComponent>& GetListRoot() const { return listRoot_; }
  const IntrusivePtr<GUIComponent>& GetSelectionFrame() const { return selectionFrame_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetPlacedComponents() const { return placed_; }
  float GetContentHeight() const { return contentHeight_; }

 private:
  // The medals of the edited list in holder order.
  std::vector<IntrusivePtr<ClanMedal>> MedalsInHolderOrder() const;
  IntrusivePtr<ClanMedal> MedalOfCell(int32_t index) const;
  void BuildPlacedAwards();
  void BuildAwardList();
  void DropOnHolder();
  void DropOnList(int32_t index);
  void PlaceFirst(int32_t index);
  void ApplyKeys();
  void Apply();

  IntrusivePtr<SceneNode> cursorAward_;
  IntrusivePtr<ClanMedal> draggedMedal_;
  IntrusivePtr<GUIGrid> listGrid_;
  IntrusivePtr<ClanMedalList> clanList_;
  IntrusivePtr<ClanMedalList> editedList_;
  IntrusivePtr<GUIScrollBar> scrollBar_;
  IntrusivePtr<GUIComponent> holder_;
  IntrusivePtr<GUIComponent> listRoot_;
  IntrusivePtr<GUIComponent> selectionFrame_;
  std::vector<IntrusivePtr<GUIComponent>> placed_;
  float contentHeight_ = 0.0f;
  Vector2f contentMin_;
  Vector2f contentMax_;
  Vector2i cursor_{-10000, -10000};
  // The clan the clan screen showed when this screen opened; -1 for none.
  int32_t clanId_ = -1;
  bool returnLatch_ = false;
  bool backLatch_ = false;
  bool leftLatch_ = false;
  bool upLatch_ = false;
  bool rightLatch_ = false;
  bool downLatch_ = false;
  bool deleteLatch_ = false;
};

}  // namespace qlx
