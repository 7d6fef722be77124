/*
 * Lets the player rearrange a clan's medals between a holder, where they stand in rows, and a
 * one-row list. Edits go to editedList_, a copy of the clan's list: a medal with an order of 0 or
 * more belongs on the holder, one with a negative order in the list. A press makes a medal
 * draggedMedal_, a release changes its order, and BuildAwardGrid recreates both views from the
 * copy. Components and grid items carry the medal id, which leads from a click back to the medal.
 * Applying writes the orders to clanList_ and sends them.
 */
#include "client/items/AwardArrangeScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/net/ScreenPort.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/input/CheckKeyPress.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"

namespace qlx {

namespace {

constexpr int32_t kArrangeLabelKind = 2;
// One row of 18 cells, 40 wide and set without spacing, spans 720 units.
constexpr int32_t kArrangeListColumns = 18;
constexpr float kArrangeCellWidth = 40.0f;
constexpr float kArrangeCellHeight = 72.0f;
constexpr uint32_t kArrangeSelectorColour = 0xFF999999u;
constexpr uint32_t kArrangeFrameColour = 0xFFFFFF22u;
constexpr int32_t kArrangeScrollStep = 32;
constexpr float kArrangeWheelStep = 50.0f;
constexpr char kArrangeScrollStyle[] = "grid_shown";
constexpr char kArrangeGetSound[] = "/sound/stuffget.ogg";
constexpr char kArrangePutSound[] = "/sound/stuffput.ogg";

// The static handlers reach their screen through this cast; it gives null for a screen of another
// type, and they then do nothing.
AwardArrangeScreen* ArrangeScreenOf(GUIScreen* screen) { return dynamic_cast<AwardArrangeScreen*>(screen); }

// The icon named by a "#{name}" markup, or null.
IntrusivePtr<Icon> ArrangeIconOf(const std::u16string& markup) {
  // A view into markup, so the cutting copies nothing. "#{abc}" has 6 characters, which leaves the
  // 3 from index 2; "#{}" passes the length check and gives an empty name.
  std::u16string_view name(markup);
  if (name.size() < 3 || name.substr(0, 2) != u"#{" || name.back() != u'}') return nullptr;
  name = name.substr(2, name.size() - 3);
  return IconManager::Instance().FindIcon(WideToUtf8(std::u16string(name)));
}

void ArrangePlay(const char* sound) { SoundPlayerRegistry::Get().play(sound); }

}  // namespace

AwardArrangeScreen::AwardArrangeScreen(const IntrusivePtr<ClanMedalList>& clanList, const std::string& layout)
    : clanList_(clanList) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "AwardArrangeScreen::AwardArrangeScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  if (!clanList_) {
    LogLine(LogLevel::Warning) << "AwardArrangeScreen::AwardArrangeScreen: no medal list";
    return;
  }
  // Kept from the opening, because the clan screen may show another clan by the time the player
  // applies; Apply compares the two.
  clanId_ = ScreenPortRegistry::Get().GetShownClanId();
  // Both buttons share one handler, which tells them apart by tag: kApplyTag applies first,
  // another tag just closes.
  SetHandler("applybutton", kEventClick, &AwardArrangeScreen::OnApplyButton);
  SetHandler("cancelbutton", kEventClick, &AwardArrangeScreen::OnApplyButton);
  // The early returns above leave editedList_ null, so the methods that build, drop or read input
  // test it first.
  editedList_ = MakeIntrusive<ClanMedalList>();
  editedList_->CopyFrom(*clanList_);
  holder_ = GetComponent("awardholder");
  listRoot_ = GetComponent("awardlistroot");
  if (const IntrusivePtr<GUIComponent> owner = GetComponent("scrollbar")) {
    scrollBar_ = MakeIntrusive<GUIScrollBar>(*owner, kArrangeScrollStyle, true, kAwardHolderHeight,
                                             &AwardArrangeScreen::OnAwardScrollBar);
    scrollBar_->SetPosition(350.0f, 0.0f, -100.0f);
    scrollBar_->SetScreen(this);
    scrollBar_->SetStep(kArrangeScrollStep);
    // Hidden until BuildPlacedAwards has measured the medals and knows whether the holder needs a
    // bar.
    scrollBar_->SetVisible(false);
  }
  if (const IntrusivePtr<GUIComponent> owner = GetComponent("grid_hidden")) {
    listGrid_ = MakeIntrusive<GUIGrid>(*owner, kArrangeListColumns, 1, kArrangeCellWidth, kArrangeCellHeight);
    listGrid_->SetViewSize(listGrid_->GetWidth(), listGrid_->GetHeight());
    listGrid_->SetPosition(0.0f, 0.0f, -100.0f);
    listGrid_->SetScreen(this);
    listGrid_->SetMultiSelect(true);
    listGrid_->SetColor(0);
    listGrid_->SetSelectorColor(kArrangeSelectorColour);
    listGrid_->SetCellSpacing(0, 0);
    listGrid_->SetHandler(kEventMouseLeftPressed, &AwardArrangeScreen::OnAwardListPressed);
    listGrid_->SetHandler(kEventMouseLeftReleased, &AwardArrangeScreen::OnAwardListReleased);
    listGrid_->SetHandler(kEventRightClick, &AwardArrangeScreen::OnAwardListRightClick);
  }
  BuildAwardGrid();
}

AwardArrangeScreen::~AwardArrangeScreen() {
  // The bar is reference-counted and could outlive the screen; without its callback it no longer
  // calls OnAwardScrollBar.
  if (scrollBar_) scrollBar_->SetCallback(nullptr);
  // The screen can close in the middle of a drag. SetCursorAward registered this node with the
  // node graph itself, so it has to be taken out here.
  if (cursorAward_) NodeGraphRegistry::Get().Unregister(cursorAward_.get(), true, true, false);
}

std::vector<IntrusivePtr<ClanMedal>> AwardArrangeScreen::MedalsInHolderOrder() const {
  std::vector<IntrusivePtr<ClanMedal>> medals;
  if (!editedList_) return medals;
  // Null entries are dropped before the sort because the comparison dereferences both sides.
  for (const IntrusivePtr<ClanMedal>& medal : editedList_->medals) {
    if (medal) medals.push_back(medal);
  }
  // A stable sort keeps medals that compare equal in list order, so they don't swap places from
  // one rebuild to the next.
  std::stable_sort(medals.begin(), medals.end(),
                   [](const IntrusivePtr<ClanMedal>& a, const IntrusivePtr<ClanMedal>& b) {
                     return AwardArrangeOrderLess(*a, *b);
                   });
  return medals;
}

// Must run after each change to an order or to draggedMedal_, since both views are snapshots. The
// selection frame is a child of listRoot_, whose children BuildPlacedAwards removes; its tag is
// therefore carried over to a new frame.
void AwardArrangeScreen::BuildAwardGrid() {
  if (!IsLoaded() || !editedList_) return;
  BuildPlacedAwards();
  BuildAwardList();
  const int64_t selected = selectionFrame_ ? selectionFrame_->GetTag() : -1;
  selectionFrame_ = nullptr;
  if (listRoot_) {
    selectionFrame_ = MakeIntrusive<GUIComponent>(listRoot_.get(), nullptr, kArrangeLabelKind);
    selectionFrame_->SetName("awardcursor");
    selectionFrame_->SetCursor(0);
    selectionFrame_->SetVisible(false);
    selectionFrame_->SetTag(selected);
  }
  // Finds the selected medal's new place by id. If it is no longer placed, or is being dragged,
  // SelectAward hides the frame and the selection is gone.
  SelectAward(static_cast<int32_t>(std::clamp<int64_t>(selected, -1, INT32_MAX)), 0);
}

void AwardArrangeScreen::BuildPlacedAwards() {
  if (holder_) {
    if (const IntrusivePtr<KeyframeNode>& node = holder_->GetNode())
      node->SetClipRegion(-kAwardHolderHalfWidth, -kAwardHolderHalfHeight, kAwardHolderHalfWidth,
                          kAwardHolderHalfHeight);
  }
  placed_.clear();
  if (!listRoot_) return;
  listRoot_->RemoveAllChildren();
  std::vector<AwardRowItem> items;
  int32_t number = 0;
  for (const IntrusivePtr<ClanMedal>& medal : MedalsInHolderOrder()) {
    // BuildAwardList tests the opposite sign, so a medal shows in one of the two views, and the
    // dragged one in neither.
    if (medal->order < 0 || medal == draggedMedal_) continue;
    const std::u16string markup = medal->GetIconMarkup(true);
    const IntrusivePtr<Icon> icon = ArrangeIconOf(markup);
    // Skipping here, before either push_back, keeps placed_ and items the same length and in the
    // same order; the positions are matched by index below.
    if (!icon) continue;
    const Vector2f size = icon->GetSize();
    auto component = MakeIntrusive<GUIComponent>(listRoot_.get(), nullptr, kArrangeLabelKind);
    component->SetName("award" + std::to_string(number++));
    // The id is what the press and right-click handlers use to find the medal, and what
    // SelectAward searches for.
    component->SetTag(medal->id);
    component->SetHintText(medal->BuildHint());
    // SelectAward adds 4 and 6 back for its outline: an icon of 40 by 70 gives a component of 38
    // by 66 and a frame of 42 by 72.
    component->SetWidth(static_cast<int32_t>(size.x) - 2);
    component->SetHeight(static_cast<int32_t>(size.y) - 4);
    component->SetCaptionText(markup);
    component->SetHandler(kEventMouseLeftPressed, &AwardArrangeScreen::OnPlacedAwardPressed);
    component->SetHandler(kEventRightClick, &AwardArrangeScreen::OnPlacedAwardRightClick);
    placed_.push_back(component);
    items.push_back(AwardRowItem{medal->order, size.x, size.y});
  }
  const std::vector<AwardRowPlace> places = LayoutAwardRows(items);
  for (size_t i = 0; i < placed_.size(); ++i) placed_[i]->SetPosition(places[i].x, places[i].y, -1.0f);

  // The bounds serve later as offsets from the root's origin, so an earlier scroll position is
  // cleared before measuring.
  listRoot_->SetPosition(0.0f, 0.0f, -2.0f);
  contentMin_ = Vector2f();
  contentMax_ = Vector2f();
  if (const IntrusivePtr<KeyframeNode>& node = listRoot_->GetNode())
    node->GetBounds(contentMin_, contentMax_, true, false);
  contentHeight_ = contentMax_.y - contentMin_.y;
  const AwardHolderBar bar = AwardHolderBarFor(contentHeight_);
  if (scrollBar_) {
    scrollBar_->SetVisible(bar.shown);
    scrollBar_->SetRange(bar.range);
    scrollBar_->SetThumbRatio(bar.thumbRatio);
  }
  if (bar.shown) {
    // Puts the content's lowest y on the holder's edge. With a half height of 100 and a minimum of
    // -30 the root goes to -70, and -70 - 30 = -100.
    listRoot_->SetPosition(0.0f, -kAwardHolderHalfHeight - contentMin_.y, -2.0f);
  } else if (const IntrusivePtr<KeyframeNode>& node = listRoot_->GetNode()) {
    node->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, false);
  }
}

void AwardArrangeScreen::BuildAwardList() {
  if (!listGrid_) return;
  // Clear loses the selection and the scroll position. The selection is kept as a medal id,
  // because a medal's index can change between rebuilds.
  const IntrusivePtr<GUIGridItem> selectedItem = listGrid_->GetItem(listGrid_->GetSelectedIndex());
  const int64_t selected = selectedItem ? selectedItem->GetValue() : -1;
  const int32_t offset = listGrid_->GetScrollOffset();
  listGrid_->BeginUpdate();
  listGrid_->Clear();
  int32_t reselect = -1;
  for (const IntrusivePtr<ClanMedal>& medal : MedalsInHolderOrder()) {
    if (medal->order >= 0 || medal == draggedMedal_) continue;
    const IntrusivePtr<Icon> icon = ArrangeIconOf(medal->GetIconMarkup(true));
    if (!icon) continue;
    const IntrusivePtr<SceneNode> node = icon->CreateNode(true);
    if (node) node->SetPosition(Vector3f(0.0f, 0.0f, -10.0f), true);
    // The count before AddItem is the index the new item gets.
    if (medal->id == selected) reselect = listGrid_->GetItemCount();
    listGrid_->AddItem(MakeIntrusive<GUIGridItem>(node, medal->BuildHint(), medal->id));
  }
  listGrid_->EndUpdate();
  listGrid_->SetScrollOffset(static_cast<float>(offset));
  if (reselect >= 0) listGrid_->Select(reselect);
}

// Null for a cell without an item, which the callers take as an empty cell.
IntrusivePtr<ClanMedal> AwardArrangeScreen::MedalOfCell(int32_t index) const {
  if (!listGrid_ || !editedList_) return nullptr;
  const IntrusivePtr<GUIGridItem> item = listGrid_->GetItem(index);
  // Item values have 64 bits and medal ids 32. Without the range check 4294967301 would be cut to
  // 5 and could find a different medal.
  if (!item || item->GetValue() < INT32_MIN || item->GetValue() > INT32_MAX) return nullptr;
  return editedList_->FindById(static_cast<int32_t>(item->GetValue()));
}

// The node is registered with the node graph by itself, so it must be unregistered before the
// pointer is dropped or replaced. A medal without an icon still plays the pick-up sound but leaves
// cursorAward_ null, and the later call with null is then silent.
void AwardArrangeScreen::SetCursorAward(const IntrusivePtr<ClanMedal>& medal) {
  if (medal) {
    if (cursorAward_) NodeGraphRegistry::Get().Unregister(cursorAward_.get(), true, true, false);
    cursorAward_ = nullptr;
    if (const IntrusivePtr<Icon> icon = ArrangeIconOf(medal->GetIconMarkup(true))) {
      cursorAward_ = icon->CreateNode(true);
      if (cursorAward_) {
        cursorAward_->SetLayer(GetLayer() + 1, true);
        // The position is that of the last input pass; before the first one it is -10000, far off
        // the screen.
        cursorAward_->SetPosition(
            Vector3f(static_cast<float>(cursor_.x), static_cast<float>(cursor_.y), 0.0f), true);
        NodeGraphRegistry::Get().Register(cursorAward_.get(), true, true);
      }
    }
    ArrangePlay(kArrangeGetSound);
    return;
  }
  if (!cursorAward_) return;
  ArrangePlay(kArrangePutSound);
  NodeGraphRegistry::Get().Unregister(cursorAward_.get(), true, true, false);
  cursorAward_ = nullptr;
}

// Ends a drag in either case: after a drop it shows the new orders, and without one the medal
// returns to where its unchanged order puts it. draggedMedal_ is cleared before the rebuild
// because both builders leave that medal out.
void AwardArrangeScreen::CancelDrag() {
  if (!draggedMedal_) return;
  draggedMedal_ = nullptr;
  SetCursorAward(nullptr);
  BuildAwardGrid();
}

// The positions are collected in the order of placed_, so the index in the result can be used on
// placed_ directly.
AwardDropTarget AwardArrangeScreen::FindDropTarget() const {
  std::vector<Vector2f> positions;
  positions.reserve(placed_.size());
  for (const IntrusivePtr<GUIComponent>& component : placed_) {
    const Vector3f at = component->GetWorldPosition();
    positions.emplace_back(at.x, at.y);
  }
  // The qualifier is needed, since the method's own name hides the free function.
  return qlx::FindDropTarget(positions,
                             Vector2f(static_cast<float>(cursor_.x), static_cast<float>(cursor_.y)));
}

bool AwardArrangeScreen::IsOverHolder() const {
  if (!holder_) return false;
  const Vector3f at = holder_->GetWorldPosition();
  // The comparison is strict: a cursor exactly on the border counts as outside.
  return std::fabs(static_cast<float>(cursor_.x) - at.x) < kAwardHolderHalfWidth &&
         std::fabs(static_cast<float>(cursor_.y) - at.y) < kAwardHolderHalfHeight;
}

void AwardArrangeScreen::SelectAward(int32_t id, int32_t step) {
  if (!selectionFrame_) return;
  int32_t index = -1;
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i]->GetTag() == id) index = static_cast<int32_t>(i);
  }
  if (index < 0) {
    selectionFrame_->SetVisible(false);
    selectionFrame_->SetTag(-1);
    return;
  }
  // A step past either end is ignored and the award itself stays selected: with 5 placed awards,
  // index 4 and step 1 give 5, which doesn't exist.
  const int64_t moved = static_cast<int64_t>(index) + step;
  if (step != 0 && moved >= 0 && moved < static_cast<int64_t>(placed_.size()))
    index = static_cast<int32_t>(moved);
  const IntrusivePtr<GUIComponent>& component = placed_[static_cast<size_t>(index)];
  selectionFrame_->SetTag(component->GetTag());
  const Vector3f at = component->GetPosition();
  // The small z offset keeps the frame from sharing the award's depth.
  selectionFrame_->SetPosition(at.x, at.y, at.z + 0.1f);
  if (const IntrusivePtr<KeyframeNode>& node = selectionFrame_->GetNode()) {
    // The outline is sized for one award, so the previous one is removed first.
    node->RemoveAllChildren();
    const float width = static_cast<float>(component->GetWidth() + 4);
    const float height = static_cast<float>(component->GetHeight() + 6);
    if (const IntrusivePtr<SceneNode> frame = SceneRepository::Instance().CreateRectOutline(
            Vector2f(-width / 2.0f, -height / 2.0f), Vector2f(width / 2.0f, height / 2.0f),
            kArrangeFrameColour)) {
      frame->SetLayer(node->GetLayer(), true);
      node->AddChild(frame);
    }
  }
  selectionFrame_->SetVisible(true);
}

void AwardArrangeScreen::ClampHolderScroll(bool moveBar) {
  if (!listRoot_) return;
  const Vector3f at = listRoot_->GetPosition();
  const AwardHolderScroll clamped =
      qlx::ClampHolderScroll(at.y, contentMin_.y, contentMax_.y, contentHeight_);
  listRoot_->SetPosition(at.x, clamped.y, at.z);
  // The caller passes false when the bar itself caused the move, so its value isn't written back
  // to it.
  if (moveBar && scrollBar_) scrollBar_->SetValue(clamped.barValue, false);
}

// A release outside the holder changes no order and just ends the drag. The dragged medal isn't
// among placed_, because the press rebuilt the views without it, so it can't become its own
// target.
void AwardArrangeScreen::DropOnHolder() {
  if (draggedMedal_ && editedList_ && IsOverHolder()) {
    const AwardDropTarget target = FindDropTarget();
    if (target.index >= 0) {
      const auto targetId = static_cast<int32_t>(placed_[static_cast<size_t>(target.index)]->GetTag());
      editedList_->MoveMedal(draggedMedal_->id, targetId, target.offset.x < 0.0f);
    } else {
      // No award was found to drop next to, so the medal gets the last order.
      draggedMedal_->SetOrder(kAwardLastOrder);
    }
  }
  CancelDrag();
}

// A drop on an occupied cell is made relative to that cell's medal, a drop on a free cell relative
// to the last medal in the list. The grid was rebuilt at the press: with A, B, C in the list and B
// picked from cell 1, a release on cell 1 meets C.
void AwardArrangeScreen::DropOnList(int32_t index) {
  if (!draggedMedal_ || !editedList_ || !listGrid_) return;
  if (const IntrusivePtr<ClanMedal> target = MedalOfCell(index)) {
    editedList_->MoveMedal(draggedMedal_->id, target->id, true);
  } else if (listGrid_->GetItemCount() > 0) {
    if (const IntrusivePtr<ClanMedal> last = MedalOfCell(listGrid_->GetItemCount() - 1))
      editedList_->MoveMedal(draggedMedal_->id, last->id, false);
  } else {
    // The list is empty, so there is no medal to place this one next to.
    editedList_->RemoveFromArrangement(draggedMedal_->id);
  }
  CancelDrag();
}

void AwardArrangeScreen::PlaceFirst(int32_t index) {
  ArrangePlay(kArrangePutSound);
  const IntrusivePtr<ClanMedal> medal = MedalOfCell(index);
  if (!medal) return;
  IntrusivePtr<ClanMedal> first;
  // The medals come sorted, so the first one with an order of 0 or more leads the holder.
  for (const IntrusivePtr<ClanMedal>& other : MedalsInHolderOrder()) {
    if (other->order >= 0) {
      first = other;
      break;
    }
  }
  if (first) {
    editedList_->MoveMedal(medal->id, first->id, true);
  } else {
    // With nothing placed yet, the last order is as good as the first.
    medal->SetOrder(kAwardLastOrder);
  }
  BuildAwardGrid();
}

void AwardArrangeScreen::ProcessInput() {
  // The pass overwrites the button states; the releases are read against the last frame's.
  const bool leftBefore = Sample().left;
  const bool rightBefore = Sample().right;
  GUIScreen::ProcessInput();
  if (!IsLoaded() || !editedList_) return;
  const PointerSample& sample = Sample();
  // Updated before the drops below, since IsOverHolder and FindDropTarget read cursor_.
  cursor_ = Vector2i(sample.mouseX, sample.mouseY);
  // The cancel comes before the drop: when both buttons are released in one frame, draggedMedal_
  // is already null at the next line and nothing moves. The same holds when a list release has
  // ended the drag during the pass.
  if (rightBefore && !sample.right && draggedMedal_) CancelDrag();
  if (leftBefore && !sample.left && draggedMedal_) DropOnHolder();
  if (cursorAward_) {
    const Vector3f to(static_cast<float>(cursor_.x), static_cast<float>(cursor_.y), 0.0f);
    if (*cursorAward_->GetPosition() != to) cursorAward_->SetPosition(to, true);
  }
  ApplyKeys();
  // The wheel scrolls while the cursor is over the holder and the bar is shown. Two notches move
  // the content by 100 units, then the clamp pulls it back into range and the bar follows.
  if (sample.wheel != 0 && scrollBar_ && scrollBar_->IsVisible() && listRoot_ && IsOverHolder()) {
    const Vector3f at = listRoot_->GetPosition();
    listRoot_->SetPosition(at.x, at.y + kArrangeWheelStep * static_cast<float>(sample.wheel), at.z);
    ClampHolderScroll(true);
  }
}

void AwardArrangeScreen::ApplyKeys() {
  const bool enter = CheckKeyPress(kKeyReturn, returnLatch_);
  const bool back = CheckKeyPress(kKeyBack, backLatch_);
  // Every latch is sampled each frame, so no key is read twice.
  const bool leftKey = CheckKeyPress(kKeyLeft, leftLatch_);
  const bool upKey = CheckKeyPress(kKeyUp, upLatch_);
  const bool rightKey = CheckKeyPress(kKeyRight, rightLatch_);
  const bool downKey = CheckKeyPress(kKeyDown, downLatch_);
  const bool previous = leftKey || upKey;
  const bool next = rightKey || downKey;
  const bool remove = CheckKeyPress(kKeyDelete, deleteLatch_);
  if (!selectionFrame_) return;
  const int64_t selected = selectionFrame_->GetTag();
  // A tag of -1 means no selection; the keys act on positive ids.
  if (selected <= 0 || selected > INT32_MAX) return;
  const auto id = static_cast<int32_t>(selected);
  // OpenGap, CloseGap and RemoveFromArrangement report whether they did something, and the views
  // are rebuilt just then.
  if (enter && editedList_->OpenGap(id, true)) BuildAwardGrid();
  if (back && editedList_->CloseGap(id, true)) BuildAwardGrid();
  // Both steps start from id, not from the new selection. With previous and next pressed together
  // at index 3, the first selects 2 and the second 4.
  if (previous) SelectAward(id, -1);
  if (next) SelectAward(id, 1);
  if (remove && editedList_->RemoveFromArrangement(id)) BuildAwardGrid();
}

void AwardArrangeScreen::Apply() {
  if (!clanList_ || !editedList_) return;
  ScreenPort& port = ScreenPortRegistry::Get();
  const int32_t shown = port.GetShownClanId();
  if (shown < 0) return;
  // The orders belong to the clan seen at the opening; sent under another clan's id they would
  // reach the wrong one.
  if (shown != clanId_) {
    LogLine(LogLevel::Warning) << "AwardArrangeScreen::OnApplyButton: the clan screen shows clan " << shown
                               << ", not clan " << clanId_ << "; nothing sent";
    return;
  }
  // False ends the method before anything is sent or the awards page is rebuilt.
  if (!clanList_->ApplyOrdersFrom(editedList_->medals)) return;
  SendArrangeAwards(static_cast<int16_t>(shown), *editedList_);
  port.RebuildClanAwardsPage();
}

void AwardArrangeScreen::OnApplyButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  AwardArrangeScreen* screen = sender ? ArrangeScreenOf(sender->GetScreen()) : nullptr;
  if (!screen) return;
  if (sender->GetTag() == kApplyTag) screen->Apply();
  // Closes after an apply that sent nothing, too; unsaved edits go with editedList_.
  screen->Close(nullptr);
}

void AwardArrangeScreen::OnPlacedAwardPressed(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  AwardArrangeScreen* screen = sender ? ArrangeScreenOf(sender->GetScreen()) : nullptr;
  if (!screen || !screen->editedList_ || sender->GetTag() < INT32_MIN || sender->GetTag() > INT32_MAX) return;
  const IntrusivePtr<ClanMedal> medal = screen->editedList_->FindById(static_cast<int32_t>(sender->GetTag()));
  if (!medal) return;
  screen->draggedMedal_ = medal;
  screen->SetCursorAward(medal);
  // Comes last, because it removes the pressed component from the holder. draggedMedal_ must be
  // set by then, or the medal would stay visible in its old place.
  screen->BuildAwardGrid();
}

void AwardArrangeScreen::OnPlacedAwardRightClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  AwardArrangeScreen* screen = sender ? ArrangeScreenOf(sender->GetScreen()) : nullptr;
  if (!screen || sender->GetTag() < INT32_MIN || sender->GetTag() > INT32_MAX) return;
  // Step 0 selects the award itself and starts no drag.
  screen->SelectAward(static_cast<int32_t>(sender->GetTag()), 0);
}

void AwardArrangeScreen::OnAwardListPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  AwardArrangeScreen* screen = grid ? ArrangeScreenOf(grid->GetScreen()) : nullptr;
  if (!screen) return;
  const IntrusivePtr<ClanMedal> medal = screen->MedalOfCell(index);
  // A press on an empty cell starts no drag.
  if (!medal) return;
  screen->draggedMedal_ = medal;
  screen->SetCursorAward(medal);
  screen->BuildAwardGrid();
}

void AwardArrangeScreen::OnAwardListReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  // DropOnList ignores a release while no medal is dragged.
  if (AwardArrangeScreen* screen = grid ? ArrangeScreenOf(grid->GetScreen()) : nullptr)
    screen->DropOnList(index);
}

void AwardArrangeScreen::OnAwardListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (AwardArrangeScreen* screen = grid ? ArrangeScreenOf(grid->GetScreen()) : nullptr)
    screen->PlaceFirst(index);
}

void AwardArrangeScreen::OnAwardScrollBar(const IntrusivePtr<GUIScrollBar>& bar) {
  AwardArrangeScreen* screen = bar ? ArrangeScreenOf(bar->GetScreen()) : nullptr;
  // A hidden bar must not move content that BuildPlacedAwards has aligned without scrolling.
  if (!screen || !screen->listRoot_ || !bar->IsVisible()) return;
  const Vector3f at = screen->listRoot_->GetPosition();
  screen->listRoot_->SetPosition(at.x, AwardHolderScrolledY(bar->GetValue(), screen->contentMin_.y), at.z);
  screen->ClampHolderScroll(false);
}

}  // namespace qlx
