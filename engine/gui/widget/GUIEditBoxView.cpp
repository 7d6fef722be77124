// The widget parts of GUIEditBox: placing the visible lines, the caret, the selection, the hover state,
// scrolling, focus, visibility and the password wipe.

#include <algorithm>
#include <cmath>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/gui/widget/GUIEditBoxUndoRecord.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextObject.h"

namespace qlx {

namespace {

// Selections of an unfocused box are drawn with this alpha.
constexpr uint32_t kFadedSelectionAlpha = 0x30u;

// A rectangle whose top left corner sits at the node's position.
IntrusivePtr<SceneNode> CornerRectangle(float width, float height, uint32_t colour, int32_t layer) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties rectangle(width, height, -1.0f, -1.0f);
  rectangle.anchorx = 0.0f;
  rectangle.anchory = 0.0f;
  rectangle.SetColor(colour);
  node->SetVisualProperties(rectangle);
  node->SetLayer(layer, true);
  return node;
}

// Accepts an unset node, so the update methods can call it each time before they build a new one.
void DropNode(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  if (HierarchyNode* parent = node->GetParentNode()) parent->RemoveChild(node, true);
  node.reset();
}

// The scroll bars take whole numbers: 12.9 becomes 12, and an infinite or undefined width becomes
// 0.
int32_t TruncatedPixelCount(float value) { return std::isfinite(value) ? TruncToInt32(value) : 0; }

void WipeText(std::u16string& text) {
  // Writing through a volatile pointer keeps the compiler from dropping the zeroes as unused
  // before the text is cleared.
  volatile char16_t* units = text.data();
  for (size_t i = 0; i < text.size(); ++i) units[i] = 0;
  text.clear();
}

}  // namespace

// Places the lines from the first visible one downwards and brings scroll bars, caret, selection
// and hover up to date. It does nothing while the box is locked, so a group of edits can end in
// one layout.
void GUIEditBox::Relayout() {
  if (IsLocked()) return;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!root || !lineRoot_ || !lineRoot_->GetNode()) return;
  const IntrusivePtr<KeyframeNode> holder = lineRoot_->GetNode();
  // This also takes off the caret and selection nodes, which UpdateCaret builds again below.
  holder->RemoveAllChildren();
  // The first visible line is clamped against this value and the scroll bars read both, so the
  // order matters.
  lastScrollLine_ = GetLastScrollLine();
  firstVisibleLine_ = std::clamp(firstVisibleLine_, 0, std::max(lastScrollLine_, 0));
  UpdateScrollBars();
  UpdateCaret();
  UpdateHover();
  const int32_t layer = holder->GetLayer();
  float y = 0.0f;
  for (int32_t i = firstVisibleLine_; i < GetLineCount(); ++i) {
    Line& line = *lines_[i];
    const IntrusivePtr<SceneNode> node = line.BuildNode();
    // A cached node may have been built when the holder was on another layer.
    if (node->GetLayer() != layer) node->SetLayer(layer, true);
    const IntrusivePtr<Font> font = line.GetFont();
    const float fontHeight = font ? font->GetLineHeight() : Line::kFontlessHeight;
    float x = -width_ / 2.0f;
    if (line.GetAlignment() == Line::kCentred) x = -line.GetWidth() / 2.0f;
    if (line.GetAlignment() == Line::kRight) x = width_ / 2.0f - line.GetWidth();
    // Half of the spare height goes above the text: a line height of 26 with a font height of 20
    // moves it down by 3. The depth lies between that of the selection, -0.01, and that of the
    // caret, -1.
    node->SetPosition(Vector3f(x, y - height_ / 2.0f + (line.GetHeight() - fontHeight) / 2.0f, -0.05f), true);
    holder->AddChild(node);
    y += line.GetHeight();
    // Checked after the line is added, so a line that crosses the lower edge is still placed. With
    // a height of 50 and lines of 20, three lines are shown.
    if (y > height_) break;
  }
  root->UpdateVisibility(root->GetParent() == nullptr || root->GetParent()->IsVisibleInTree());
}

void GUIEditBox::UpdateCaret() {
  if (!GetRoot()) return;
  DropNode(caretNode_);
  // The selection is refreshed before the early returns below, so it stays current even when no
  // caret is drawn.
  UpdateSelection();
  if (mode_ == kModeReadOnly || !lineRoot_ || !lineRoot_->GetNode() || lines_.empty()) return;
  const int32_t line = std::clamp(caret_.line, 0, GetLineCount() - 1);
  // The upper bound admits one line beyond the visible count.
  if (line < firstVisibleLine_ || line > firstVisibleLine_ + GetVisibleLineCount()) return;
  float y = 0.0f;
  // Line heights can differ, so the offset is summed rather than multiplied.
  for (int32_t i = std::max(firstVisibleLine_, 0); i < line; ++i) y += lines_[i]->GetHeight();
  const Line& caretLine = *lines_[line];
  const IntrusivePtr<KeyframeNode> holder = lineRoot_->GetNode();
  caretNode_ =
      CornerRectangle(1.0f, 0.9f * caretLine.GetHeight(),
                      mode_ == kModeEditable ? caretColour_ : secondCaretColour_, holder->GetLayer());
  caretNode_->SetPosition(
      Vector3f(caretLine.GetPrefixWidth(caret_.column) - width_ / 2.0f, y - height_ / 2.0f, -1.0f), true);
  const uint64_t now = Core::Instance().GetSystemTimer()->GetTime();
  // The caret node is made even when it is not to be seen and is hidden through its alpha. It
  // starts out visible only in a focused box of an active application, within 500 timer units of
  // the blink start.
  if (!focus_ || now > caretBlinkStart_ + 500 || !Core::Instance().IsActive()) caretNode_->SetAlpha(0);
  holder->AddChild(caretNode_);
}

void GUIEditBox::UpdateSelection() {
  if (!GetRoot()) return;
  DropNode(selectionNode_);
  if (mode_ == kModeReadOnly || !lineRoot_ || !lineRoot_->GetNode() || !HasSelection()) return;
  EditPosition start;
  EditPosition end;
  GetSelectionRange(start, end);
  const IntrusivePtr<KeyframeNode> holder = lineRoot_->GetNode();
  const int32_t layer = holder->GetLayer();
  // Without focus the colour stays and the alpha is replaced: 0x990000FF becomes 0x300000FF.
  const uint32_t colour =
      focus_ ? selectionColour_ : (selectionColour_ & 0x00FFFFFFu) | (kFadedSelectionAlpha << 24);
  auto node = MakeIntrusive<SceneNode>();
  node->SetVivid(true);
  node->SetLayer(layer, true);
  // The parent node sits at the box's top left corner, so the rectangles below count from 0 and
  // need no half sizes.
  node->SetPosition(Vector3f(-width_ / 2.0f, -height_ / 2.0f, -0.01f), true);
  const int32_t last = std::min(firstVisibleLine_ + GetVisibleLineCount(), GetLineCount() - 1);
  float y = 0.0f;
  for (int32_t i = std::max(firstVisibleLine_, 0); i <= last; ++i) {
    const Line& line = *lines_[i];
    if (i >= start.line && i <= end.line) {
      const float x0 = i == start.line ? line.GetPrefixWidth(start.column) : 0.0f;
      float x1 = i == end.line ? line.GetPrefixWidth(end.column) : line.GetWidth();
      // A selection that reaches the end of a line is drawn 2 units past it. An empty line inside
      // the selection therefore still shows a strip 2 wide.
      if (std::fabs(x1 - line.GetWidth()) <= 0.1f) x1 = line.GetWidth() + 2.0f;
      const IntrusivePtr<SceneNode> part = CornerRectangle(x1 - x0, line.GetHeight(), colour, layer);
      part->SetPosition(Vector3f(x0, y, 0.0f), true);
      node->AddChild(part);
    }
    // Lines outside the selection also advance y, or the rectangles below them would sit too high.
    y += line.GetHeight();
  }
  selectionNode_ = node;
  holder->AddChild(selectionNode_);
}

// Looks up what lies under the pointer and sets hint and cursor from it. Relayout calls it as
// well, because text can move under a pointer that rests.
void GUIEditBox::UpdateHover() {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  ComponentHost* host = Host();
  if (!root || host == nullptr) return;
  const PointerSample& sample = host->Sample();
  const int32_t x = sample.touch ? sample.touchX : sample.mouseX;
  const int32_t y = sample.touch ? sample.touchY : sample.mouseY;
  std::u16string hint = GetHint();
  bool onLink = false;
  EditPosition position;
  // While the box is active no link is looked up, and the box's own hint stands.
  if (!active_ && PointToPosition(x, y, position)) {
    const Line* line = GetLine(position.line);
    const Chunk* chunk = line != nullptr && position.column < line->GetChunkCount()
                             ? line->GetChunk(position.column)
                             : nullptr;
    if (chunk != nullptr && chunk->GetKind() == Chunk::kLink && chunk->GetTextObject()) {
      const TextObject& object = *chunk->GetTextObject();
      hint = object.GetHintText();
      // In an editable box a link shows its cursor only with the control key down; in the other
      // modes the pointer alone is enough.
      onLink = object.IsActive() && (sample.ctrl || mode_ != kModeEditable);
    }
  }
  if (root->GetHint() != hint) root->SetHint(hint);
  // The cursor is shared through the host, so it is changed only while this box is the hovered
  // one.
  if (root->IsHovered() && root->IsVisibleInTree() && root->IsEnabledInTree())
    host->SetCursor(onLink ? 1 : root->GetCursor());
}

void GUIEditBox::UpdateScrollBars() {
  if (!GetRoot()) return;
  if (verticalBar_) {
    GUIScrollBar& bar = *verticalBar_;
    if (lastScrollLine_ > 0) {
      const int32_t visible = GetVisibleLineCount();
      bar.SetStep(visible);
      bar.SetArrowStep(1);
      bar.SetRange(lastScrollLine_);
      if (std::fabs(bar.GetSize() - height_) > 1.0f) bar.SetSize(height_);
      bar.SetPosition((bar.GetArrowWidth() + width_) / 2.0f + 2.0f, 0.0f, -1.0f);
      // With 10 of 40 lines visible the thumb takes a quarter of the bar. Changes of 0.01 or less
      // are not passed on.
      const float ratio = static_cast<float>(visible) / static_cast<float>(std::max(GetLineCount(), 1));
      if (std::fabs(ratio - verticalThumbRatio_) > 0.01f) {
        bar.SetThumbRatio(ratio);
        verticalThumbRatio_ = ratio;
      }
      bar.SetValue(firstVisibleLine_, false);
      bar.SetVisible(verticalWanted_ && !singleLine_);
    } else {
      bar.SetValue(0, false);
      bar.SetVisible(false);
    }
  }
  const float excess = textWidth_ - width_;
  // Passes the offset on again before the check for a bar, so a box without a horizontal bar gets
  // it too.
  SetHorizontalScroll(horizontalOffset_);
  if (!horizontalBar_) return;
  GUIScrollBar& bar = *horizontalBar_;
  // Written as a negation so that an undefined width also hides the bar.
  if (!(excess > 0.0f)) {
    bar.SetVisible(false);
    return;
  }
  bar.SetStep(TruncatedPixelCount(width_));
  bar.SetArrowStep(1);
  bar.SetRange(TruncatedPixelCount(excess));
  if (std::fabs(bar.GetSize() - width_) > 1.0f) bar.SetSize(width_);
  bar.SetPosition(0.0f, (bar.GetArrowWidth() + height_) / 2.0f + 2.0f, -1.0f);
  // Text 400 wide in a box 200 wide gives 0.5.
  const float ratio = textWidth_ > 0.0f ? width_ / textWidth_ : 0.0f;
  if (std::fabs(ratio - horizontalThumbRatio_) > 0.01f) {
    bar.SetThumbRatio(ratio);
    horizontalThumbRatio_ = ratio;
  }
  bar.SetVisible(horizontalWanted_);
}

void GUIEditBox::SetHorizontalBarValue() {
  if (horizontalBar_) horizontalBar_->SetValue(TruncatedPixelCount(horizontalOffset_), false);
}

// The bar is made once and kept. A later call with false does not remove it but clears the wish,
// and UpdateScrollBars then hides it. Without a root no bar is made, though the wish is stored.
void GUIEditBox::CreateVerticalScrollBar(bool wanted) {
  verticalWanted_ = wanted;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (wanted && !verticalBar_ && root) {
    verticalBar_ = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", true, height_, &GUIEditBox::OnScrollBar);
    verticalBar_->SetName(GetName() + "_scrollbar_v");
    // OnScrollBar tells the two bars apart by this value: 0 scrolls lines, anything else scrolls
    // sideways.
    verticalBar_->SetUserValue(0);
    verticalBar_->SetScreen(root->GetScreen());
    // Stays hidden until UpdateScrollBars finds that there is something to scroll.
    verticalBar_->SetVisible(false);
    verticalThumbRatio_ = 0.0f;
  }
  UpdateScrollBars();
}

void GUIEditBox::CreateHorizontalScrollBar(bool wanted) {
  horizontalWanted_ = wanted;
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (wanted && !horizontalBar_ && root) {
    horizontalBar_ = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", false, width_, &GUIEditBox::OnScrollBar);
    horizontalBar_->SetName(GetName() + "_scrollbar_h");
    horizontalBar_->SetUserValue(1);
    horizontalBar_->SetScreen(root->GetScreen());
    horizontalBar_->SetVisible(false);
    horizontalThumbRatio_ = 0.0f;
  }
  UpdateScrollBars();
}

void GUIEditBox::OnScrollBar(const IntrusivePtr<GUIScrollBar>& bar) {
  if (!bar || bar->GetOwner() == nullptr) return;
  auto* box = dynamic_cast<GUIEditBox*>(bar->GetOwner()->GetWidget());
  if (box == nullptr) return;
  // Scrolling can run the change callback, so this reference keeps the box alive until the call is
  // over.
  const IntrusivePtr<GUIEditBox> held(box);
  if (bar->GetUserValue() != 0) {
    box->SetHorizontalScroll(static_cast<float>(bar->GetValue()));
  } else {
    box->SetScrollLine(bar->GetValue());
  }
}

void GUIEditBox::SetScrollLine(int32_t line) {
  if (line == firstVisibleLine_) return;
  // The limit is the one from the last layout. It can be below zero, and std::clamp needs an upper
  // bound that is not less than the lower one.
  firstVisibleLine_ = std::clamp(line, 0, std::max(lastScrollLine_, 0));
  Relayout();
  FireChange();
}

void GUIEditBox::ScrollToEnd() {
  // While the bar is in use, the view is left where it is.
  if (verticalBar_ && verticalBar_->IsActive()) return;
  SetScrollLine(lastScrollLine_);
}

// Focus and visibility.

bool GUIEditBox::SetFocus(bool focused) {
  ComponentHost* host = Host();
  return host != nullptr && host->SetEditFocus(focused ? this : nullptr);
}

bool GUIEditBox::CanTakeFocus() const {
  return mode_ != kModeReadOnly && IsVisibleInTree() && IsEnabledInTree();
}

// Does nothing when the state is unchanged, so the callback hears of real changes only. The flag
// is set before the call, so the callback already sees the new state.
void GUIEditBox::SetFocusFlag(bool focused) {
  if (focused == focus_) return;
  focus_ = focused;
  if (callbacks_[kEventFocus] != nullptr) callbacks_[kEventFocus](IntrusivePtr<GUIEditBox>(this));
  // The selection's alpha depends on focus, and this call redraws it along with the caret.
  UpdateCaret();
  if (caretNode_) caretNode_->SetAlpha(0);
}

void GUIEditBox::SetActive(bool active) {
  active_ = active;
  if (dragLayer_) dragLayer_->SetEnabled(active);
}

void GUIEditBox::SetEnabled(bool enabled) {
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetEnabled(enabled);
  if (!enabled) SetFocusFlag(false);
}

// Hiding the box also ends an active drag and gives up the focus flag; showing it restores
// neither.
void GUIEditBox::SetVisible(bool visible) {
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetVisible(visible);
  if (visible) return;
  if (active_) SetActive(false);
  SetFocusFlag(false);
}

void GUIEditBox::Detach() {
  // Keeps the box alive while detaching drops references to it. With a count of zero no reference
  // is taken, because releasing it again would destroy the box.
  const IntrusivePtr<GUIEditBox> held = RefCount() > 0 ? IntrusivePtr<GUIEditBox>(this) : nullptr;
  SetFocus(false);
  // A screen whose task has ended changes no focus; the box drops its own.
  SetFocusFlag(false);
  if (horizontalBar_) horizontalBar_->Detach();
  if (verticalBar_) verticalBar_->Detach();
  GUIBaseObject::Detach();
  SetScreen(nullptr);
}

// Overwrites the text wherever the box keeps it: in the chunks, in undo records with their
// collapsed runs, and in the typed text. Lines and records remain in place, so the caller has to
// drop them, as Clear does.
void GUIEditBox::WipeSecrets() {
  for (const auto& line : lines_) {
    for (const auto& chunk : line->GetChunks()) chunk->Wipe();
  }
  for (auto& record : undo_) {
    WipeText(record.text);
    for (auto& collapse : record.collapses) WipeText(collapse.text);
  }
  WipeText(typed_);
}

}  // namespace qlx
