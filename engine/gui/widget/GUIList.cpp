/*
 * Shows a column of text lines through a pool of reused row components, with a selection quad, an
 * optional panel behind and a scroll bar. Apply takes a declared layout into CreateElements, which
 * builds the component tree and has SetSize fill the row pool. Changes to the lines, the selection
 * or the offset end in UpdateLayout, which clamps the scroll state, refills the rows and updates
 * the bar. Input returns through HandleWidgetEvent and OnScrollBarChanged, which find the list by
 * its component's widget and lead into the same layout. Handlers, selection and the selectable
 * flag must be set after CreateElements, which resets them.
 */
#include "engine/gui/widget/GUIList.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/AlignFromName.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"

namespace qlx {

// What a "list" element declares; the items and the last three settings apply after the build.
struct GUIList::Layout {
  std::string name;
  float width = 100.0f;
  float height = 100.0f;
  // Below 1 the build measures the height from the font instead.
  float lineHeight = 0.0f;
  int32_t fontSlot = 0;
  int32_t alignment = 0;
  uint32_t backgroundColor = 0;
  uint32_t selectorColor = 0;
  std::optional<uint32_t> shadowColor;
  std::optional<int32_t> shadowType;
  PanelRef panel;
  // Used only when neither corner is given.
  Vector3f centre;
  // One corner is enough: Apply derives the other from width and height.
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  std::vector<std::string> items;
  bool selectable = false;
  std::optional<int32_t> cursorIndex;
  std::optional<bool> scrollByLine;
};

namespace {

using ListLayout = GUIList::Layout;
using ListValue = XMLKeyValue;
constexpr XMLKeyPlace kListAttribute = XMLKeyPlace::kAttribute;

// A size below 10 (or not a number) is 100.
float ListSide(const std::string& text, float reference) {
  const float size = ParseSize(text, reference);
  return std::isfinite(size) && size >= 10.0f ? size : 100.0f;
}

Vector3f ListPositionOf(const ListValue& v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

// A colour number, only when the text is not empty.
template <typename Apply>
auto ListColourKey(Apply apply) {
  // Captured by value, because the static key table keeps this lambda long after ListColourKey has
  // returned.
  return [apply](ListLayout& l, const ListValue& v) {
    if (!v.text.empty()) apply(l, ParseColorNumber(v.text));
  };
}

const XMLKeyTable<ListLayout>& ListKeys() {
  // Built once, on first use. Both spellings of a corner write the same field, and each item is
  // appended, so the lines keep the order in which they are read.
  static const XMLKeyTable<ListLayout> keys = {
      {"name", [](ListLayout& l, const ListValue& v) { l.name = v.text; }, kListAttribute},
      {"width", [](ListLayout& l, const ListValue& v) { l.width = ListSide(v.text, ReferenceSize::Width()); },
       kListAttribute},
      {"height",
       [](ListLayout& l, const ListValue& v) { l.height = ListSide(v.text, ReferenceSize::Height()); },
       kListAttribute},
      {"lineheight",
       [](ListLayout& l, const ListValue& v) {
         const float size = ParseSize(v.text, ReferenceSize::Height());
         // 0 makes CreateElements measure the line height.
         l.lineHeight = std::isfinite(size) ? size : 0.0f;
       },
       kListAttribute},
      {"font", [](ListLayout& l, const ListValue& v) { l.fontSlot = ToInt(v.text); }, kListAttribute},
      {"align", [](ListLayout& l, const ListValue& v) { l.alignment = AlignFromName(v.text); },
       kListAttribute},
      {"bgcolor", ListColourKey([](ListLayout& l, uint32_t c) { l.backgroundColor = c; }), kListAttribute},
      {"selectorcolor", ListColourKey([](ListLayout& l, uint32_t c) { l.selectorColor = c; }),
       kListAttribute},
      {"textshadowcolor", ListColourKey([](ListLayout& l, uint32_t c) { l.shadowColor = c; }),
       kListAttribute},
      {"textshadowtype",
       [](ListLayout& l, const ListValue& v) {
         // Left unset when empty, so that Apply can tell "not given" from type 0.
         if (!v.text.empty()) l.shadowType = ToInt(v.text);
       },
       kListAttribute},
      {"selectable", [](ListLayout& l, const ListValue& v) { l.selectable = StringToBool(v.text); },
       kListAttribute},
      {"cursorindex",
       [](ListLayout& l, const ListValue& v) {
         // Left unset when empty, so that Apply does not touch the selection.
         if (!v.text.empty()) l.cursorIndex = ToInt(v.text);
       },
       kListAttribute},
      {"scrollbyline", [](ListLayout& l, const ListValue& v) { l.scrollByLine = StringToBool(v.text); },
       kListAttribute},
      {"panel", [](ListLayout& l, const ListValue& v) { PanelRef::Parse(l.panel, v.element); }},
      {"position", [](ListLayout& l, const ListValue& v) { l.centre = ListPositionOf(v); }},
      {"lefttop", [](ListLayout& l, const ListValue& v) { l.cornerA = ListPositionOf(v); }},
      {"topleft", [](ListLayout& l, const ListValue& v) { l.cornerA = ListPositionOf(v); }},
      {"rightbottom", [](ListLayout& l, const ListValue& v) { l.cornerB = ListPositionOf(v); }},
      {"bottomright", [](ListLayout& l, const ListValue& v) { l.cornerB = ListPositionOf(v); }},
      {"item", [](ListLayout& l, const ListValue& v) { l.items.push_back(v.text); }},
  };
  return keys;
}

IntrusivePtr<GUIBaseObject> BuildList(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIList>(owner, element);
}

// A finite size of at least one pixel.
float ListViewSide(float size) { return std::isfinite(size) ? std::max(size, 1.0f) : 1.0f; }

// A node of the size in one colour.
IntrusivePtr<SceneNode> ListQuad(float width, float height, uint32_t color) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(width, height, -1.0f, -1.0f);
  looks.SetColor(color);
  // The colour is the quad's own: rows, captions and pictures above it keep theirs.
  looks.colorappliestochild = false;
  node->SetVisualProperties(looks);
  return node;
}

void ResizeListQuad(const IntrusivePtr<GUIComponent>& component, float width, float height) {
  if (!component || !component->GetNode()) return;
  // Works on a copy of the current looks, so that the colour and the other settings survive the
  // resize; the copy must be handed back to the node to count.
  VisualProperties looks = *component->GetNode()->GetVisualProperties();
  looks.width = width;
  looks.height = height;
  looks.boundwidth = width;
  looks.boundheight = height;
  component->GetNode()->SetVisualProperties(looks);
}

void ColourListQuad(const IntrusivePtr<GUIComponent>& component, uint32_t color) {
  if (!component || !component->GetNode()) return;
  VisualProperties looks = *component->GetNode()->GetVisualProperties();
  looks.SetColor(color);
  component->GetNode()->SetVisualProperties(looks);
}

// The x of a row for the alignment: the left or right edge, else the middle.
float ListAlignOffset(int32_t alignment, float width) {
  // Positions are measured from the middle of the list: for a width of 200 the left edge is -100
  // and the right edge 100.
  if (alignment == 1) return -width / 2.0f;
  if (alignment == 2) return width / 2.0f;
  return 0.0f;
}

template <int32_t... Events>
void HookListEvents(GUIComponent& component, std::integer_sequence<int32_t, Events...>) {
  (component.SetHandler(Events, &WidgetHandler<GUIList, Events>), ...);
}

}  // namespace

GUIList::GUIList(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  // Without an element only the owner is set and no components are built.
  if (!element) return;
  Layout layout;
  ListKeys().Read(layout, *element);
  Apply(layout);
}

GUIList::~GUIList() {
  rows_.clear();
  lines_.clear();
  // The panel node was added to the root's scene node directly, outside the component tree, so the
  // list ends it itself.
  if (panelNode_) panelNode_->Expire(true);
  // LinkManager must not call OnLinksChanged on a destroyed list.
  disconnect_all();
}

void GUIList::Register() { WidgetFactory::Instance().Register("list", &BuildList); }

void GUIList::Apply(const Layout& layout) {
  SetName(layout.name);
  panel_ = layout.panel;
  shadowType_ = -1;
  shadowColor_ = 0;
  // Without a colour, or with colour 0, the type stays -1 even when a type was declared; a colour
  // without a type gets type 0.
  if (layout.shadowColor) {
    shadowColor_ = *layout.shadowColor;
    if (shadowColor_ != 0) shadowType_ = layout.shadowType.value_or(0);
  }
  backgroundColor_ = layout.backgroundColor;
  selectorColor_ = layout.selectorColor;
  float width = layout.width;
  float height = layout.height;
  Vector3f centre = layout.centre;
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size(width, height, 0.0f);
    // The outer condition guarantees at least one corner, so the one dereferenced here is set.
    // With only corner A at (10, 20) and a size of 100 by 100, B becomes (110, 120) and the centre
    // (60, 70).
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    // With both corners given, their distance replaces the declared size. Swapped corners give a
    // negative size, which ListViewSide raises to 1.
    width = b.x - a.x;
    height = b.y - a.y;
  }
  GUIComponent* owner = GetOwner();
  if (owner == nullptr ||
      !CreateElements(*owner, width, height, layout.lineHeight, layout.fontSlot, layout.alignment))
    return;
  // One layout at the end replaces one per item. Meanwhile each AddLine still moves the offset to
  // the end, so the list opens on its last items.
  BeginUpdate();
  // Localized here, since the rows show the stored text unchanged.
  for (const std::string& item : layout.items) AddLine(Localize(Utf8ToWide(item)));
  EndUpdate();
  SetPosition(centre.x, centre.y, centre.z);
  selectable_ = layout.selectable;
  // Must follow the items: Select turns an index without a line into -1.
  if (layout.cursorIndex) Select(*layout.cursorIndex);
  if (layout.scrollByLine) SetScrollByLine(*layout.scrollByLine);
}

void GUIList::ReleaseElements() {
  rows_.clear();
  // This local reference keeps the root alive after its parent has let go of it, so that TearDown
  // can still run.
  if (IntrusivePtr<GUIComponent> root = GetRoot()) {
    if (root->GetParent() != nullptr) root->GetParent()->RemoveChild(root);
    root->TearDown();
    SetRoot(nullptr);
  }
  // The scroll bar and the panel node are not released here; CreateElements drops both before it
  // calls this.
  clipRoot_.reset();
  lineRoot_.reset();
  selector_.reset();
}

float GUIList::MeasureLineHeight() const {
  // A local copy: the fallback to slot 0 leaves fontSlot_ as it was asked for.
  int32_t slot = fontSlot_;
  if (!Font::GetByIndex(slot)) {
    LogLine(LogLevel::Warning) << "GUIList::CreateElements: no font in slot " << slot << " for list "
                               << GetName();
    slot = 0;
    if (!Font::GetByIndex(slot)) return kFallbackLineHeight;
  }
  // One pixel is added to the height of a capital letter, so a measured 15 gives lines of 16.
  const float height = MeasureText(slot, u"W").y + 1.0f;
  return std::isfinite(height) && height >= 1.0f ? height : kFallbackLineHeight;
}

// Scrolling counts in whole pixels, so 16.7 becomes 16. The minimum of 1 matters because
// UpdateLayout divides by this value.
int32_t GUIList::WholeLineHeight() const { return std::max(TruncToInt32(lineHeight_), 1); }

bool GUIList::CreateElements(GUIComponent& owner, float width, float height, float lineHeight,
                             int32_t fontSlot, int32_t alignment) {
  if (panelNode_) panelNode_->Expire(true);
  panelNode_.reset();
  SetOwner(&owner);
  scrollByLine_ = false;
  thumbRatio_ = 0.0f;
  layoutEnabled_ = true;
  // The old bar goes first, while the root it was built in still exists.
  CreateScrollBar(false);
  ReleaseElements();
  firstVisible_ = 0;
  scrollOffset_ = 0;
  selected_ = -1;
  selectable_ = false;
  fontSlot_ = fontSlot;
  // An unknown alignment becomes 0, the middle.
  alignment_ = alignment >= 0 && alignment <= 2 ? alignment : 0;
  callbacks_.fill(nullptr);
  lineHeight_ = std::isfinite(lineHeight) ? lineHeight : 0.0f;
  if (lineHeight_ < 1.0f) lineHeight_ = MeasureLineHeight();
  // The rows draw with slot 0 when the requested slot has no font, matching the fallback in
  // MeasureLineHeight.
  rowFontSlot_ = Font::GetByIndex(fontSlot_) ? fontSlot_ : 0;
  width_ = ListViewSide(width);
  height_ = ListViewSide(height);

  auto root = MakeIntrusive<GUIComponent>(&owner, ListQuad(width_, height_, backgroundColor_), 0);
  root->SetName(GetName() + "_root");
  // Both static handlers find the list through this link: wheel events arrive at the root, and the
  // scroll bar has the root as its owner.
  root->SetWidget(this);
  root->SetCursor(0);
  root->SetPosition(0.0f, 0.0f, 1.0f);
  // No hit area yet; CreateScrollBar and SetSelectable set it once it is known whether the list
  // needs the pointer.
  root->SetWidth(0);
  root->SetHeight(0);
  HookListEvents(*root, std::integer_sequence<int32_t, kEventWheelFront, kEventWheelBack>());
  SetRoot(root);
  // The clip region belongs to this component and scrolling moves lineRoot_ below it, so the
  // window stays still while the lines pass. The scroll bar and the panel hang on the root and are
  // therefore not clipped.
  clipRoot_ = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
  clipRoot_->SetName(GetName() + "_cliproot");
  lineRoot_ = MakeIntrusive<GUIComponent>(clipRoot_.get(), nullptr, 0);
  lineRoot_->SetName(GetName() + "_lineroot");
  selector_ = MakeIntrusive<GUIComponent>(lineRoot_.get(), ListQuad(width_, lineHeight_, selectorColor_), 0);
  selector_->SetName(GetName() + "_selector");
  selector_->SetWidth(0);
  selector_->SetHeight(0);
  selector_->SetVisible(false);

  // Creates the rows, so it needs the roots and the selector above. The bar comes after it and
  // starts with the final height.
  SetSize(width_, height_);
  CreateScrollBar(true);
  SetSelectable(false);
  if (ComponentHost* host = owner.GetHost()) host->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  // Disconnecting first keeps a rebuilt list from being connected twice.
  LinkManager::Instance().disconnect(this);
  LinkManager::Instance().connect(this, &GUIList::OnLinksChanged);
  return true;
}

int32_t GUIList::GetVisibleLineCount() const {
  // The rounded number of lines that fit, plus one for the line cut off while scrolling: 100 / 16
  // = 6.25 rounds to 6, which gives 7 rows.
  const float rows = std::floor(height_ / std::max(lineHeight_, 1.0f) + 0.5f) + 1.0f;
  // Converting a float outside the int32 range is undefined, so such counts become the largest
  // int; SetSize then caps them.
  return std::isfinite(rows) && rows < 2147483647.0f ? static_cast<int32_t>(rows) : 2147483647;
}

void GUIList::SetSize(float width, float height) {
  width_ = ListViewSide(width);
  height_ = ListViewSide(height);
  const IntrusivePtr<GUIComponent> root = GetRoot();
  // Before the build only the size is stored.
  if (!root || !lineRoot_) return;
  ResizeListQuad(root, width_, height_);
  ResizeListQuad(selector_, width_, lineHeight_);
  if (clipRoot_ && clipRoot_->GetNode())
    clipRoot_->GetNode()->SetClipRegion(-width_ / 2.0f, -height_ / 2.0f, width_ / 2.0f, height_ / 2.0f);
  // A panel node is made for one size, so a resize replaces it.
  if (panelNode_) {
    if (root->GetNode()) root->GetNode()->RemoveChild(panelNode_, true);
    panelNode_->Expire(true);
    panelNode_.reset();
  }
  if (panel_.panel && root->GetNode()) {
    panelNode_ =
        panel_.panel->CreateNode(width_ + panel_.extraWidth, height_ + panel_.extraHeight, panel_.bgColor,
                                 panel_.frameColor, panel_.hiddenParts, Vector2f(), Vector2f());
    // Behind the list's own background.
    panelNode_->SetPosition(Vector3f(0.0f, 0.0f, 0.5f), true);
    panelNode_->SetLayer(root->GetNode()->GetLayer(), true);
    root->GetNode()->AddChild(panelNode_);
  }
  // The row count depends on the height and each row's x on the width, so the pool is rebuilt
  // rather than adjusted.
  for (const auto& row : rows_) {
    lineRoot_->RemoveChild(row);
    row->TearDown();
  }
  rows_.clear();
  int32_t count = GetVisibleLineCount();
  if (count > kMaxRows) {
    LogLine(LogLevel::Warning) << "GUIList::SetSize: too many rows: " << count;
    count = kMaxRows;
  }
  const float x = ListAlignOffset(alignment_, width_);
  for (int32_t i = 0; i < count; ++i) {
    auto row = MakeIntrusive<GUIComponent>(lineRoot_.get(), nullptr, 2);
    row->SetName(GetName() + "_line" + std::to_string(i));
    row->SetWidget(this);
    // Rows are placed by their middle, counted from the list's middle: with height 100 and line
    // height 16, row 0 lies at 8 - 50 = -42 and row 1 at -26. Rounding down keeps them on whole
    // pixels.
    row->SetPosition(x, std::floor((static_cast<float>(i) + 0.5f) * lineHeight_ - height_ / 2.0f), -0.5f);
    CaptionStyle style = row->GetCaptionStyle();
    style.fontSlot = rowFontSlot_;
    style.color = 0xFFFFFFFFu;
    style.shadowType = shadowType_;
    style.shadowColor = shadowColor_;
    style.horizontalAlign = alignment_;
    row->SetCaptionStyle(style);
    // Cancels the alignment offset: a left-aligned row at x -100 gets a centre of 100, which is
    // the middle of the list again.
    row->SetCenter(TruncToInt32(-x), 0);
    // The tag is the place in the pool, not the line; HandleWidgetEvent adds firstVisible_ to it.
    row->SetTag(i);
    row->SetCursor(0);
    HookListEvents(*row, std::integer_sequence<int32_t, kEventClick, kEventRightClick, kEventMouseIn,
                                               kEventMouseOut, kEventMouseMove, kEventMouseLeftPressed,
                                               kEventMouseLeftReleased, kEventDoubleClick>());
    rows_.push_back(row);
  }
  UpdateLayout();
}

void GUIList::UpdateLayout() {
  if (!layoutEnabled_ || !lineRoot_) return;
  const int32_t whole = WholeLineHeight();
  // Negative when the content is shorter than the view; the clamp below then ends at 0.
  const int32_t maxOffset = SaturateToInt32(static_cast<double>(GetContentHeight()) - height_);
  scrollOffset_ = std::max(std::min(scrollOffset_, maxOffset), 0);
  firstVisible_ = scrollOffset_ / whole;
  lineRoot_->SetPosition(0.0f, -static_cast<float>(scrollOffset_ % whole), 0.0f);
  // If lines are gone, the selection falls back to the last one, or to -1 when the list is empty.
  if (selected_ >= GetLineCount()) selected_ = GetLineCount() - 1;
  if (selector_) selector_->SetVisible(false);
  // Rows without a hit area leave the pointer alone when the list can neither be selected nor
  // scrolled.
  const bool hits = selectable_ || HasScrollBar();
  for (size_t r = 0; r < rows_.size(); ++r) {
    GUIComponent& row = *rows_[r];
    // 64-bit, so that adding the row number to a large first line cannot overflow.
    const int64_t line = static_cast<int64_t>(firstVisible_) + static_cast<int64_t>(r);
    const bool selected = selected_ >= 0 && line == selected_;
    row.SetWidth(hits ? TruncToInt32(width_) : 0);
    row.SetHeight(hits ? whole - 1 : 0);
    // The selected row gets a fixed shadow setting in place of the list's own. As rows are reused,
    // the other branch has to restore it each time.
    if (selected) {
      row.SetCaptionShadow(0, 0xFF000000u, false);
    } else {
      row.SetCaptionShadow(shadowType_, shadowColor_, false);
    }
    // Lines are shown as stored: a player's name stays literal text.
    row.SetCaptionText(line < GetLineCount() ? lines_[static_cast<size_t>(line)] : std::u16string());
    if (selected && selector_) {
      const Vector3f at = row.GetPosition();
      // The slightly larger z puts the quad behind the row's text; x stays 0 because the quad
      // spans the whole width whatever the alignment.
      selector_->SetPosition(0.0f, at.y, at.z + 0.01f);
      selector_->SetVisible(true);
    }
  }
  // Runs after the clamping, so the bar receives the final offset.
  UpdateScrollBar();
  // Each layout reports a change through row 0, whose tag is 0, so the callback receives the first
  // visible line as its index.
  if (!rows_.empty())
    HandleWidgetEvent(kEventChange, rows_.front(), GUIComponent::kNoPoint, GUIComponent::kNoPoint);
}

void GUIList::AddLine(const std::u16string& text) {
  // Whether the view shows the end before the line comes.
  const bool atEnd = scrollOffset_ >= SaturateToInt32(static_cast<double>(GetContentHeight()) - height_);
  // Inserting makes the content taller, which is why atEnd had to be worked out before.
  InsertLine(GetLineCount(), text);
  // A reader who has scrolled up keeps the position; without a bar the view follows the end in
  // every case.
  if (HasScrollBar() && !atEnd) return;
  ScrollToEnd();
}

void GUIList::InsertLine(int32_t index, const std::u16string& text) {
  if (index <= 0) {
    lines_.push_front(text);
  } else if (index >= GetLineCount()) {
    lines_.push_back(text);
  } else {
    lines_.insert(lines_.begin() + index, text);
  }
  UpdateLayout();
}

void GUIList::SetLineText(int32_t index, const std::u16string& text) {
  if (!IsValidIndex(index)) return;
  lines_[static_cast<size_t>(index)] = text;
  UpdateLayout();
}

std::u16string GUIList::GetLineText(int32_t index) const {
  return IsValidIndex(index) ? lines_[static_cast<size_t>(index)] : std::u16string();
}

void GUIList::Clear() {
  lines_.clear();
  // Size, looks and callbacks stay as they are.
  firstVisible_ = 0;
  scrollOffset_ = 0;
  selected_ = -1;
  UpdateLayout();
}

void GUIList::EndUpdate() {
  // There is no nesting count: one call resumes the layout however often it was suspended.
  layoutEnabled_ = true;
  UpdateLayout();
}

void GUIList::Select(int32_t index) {
  if (!IsValidIndex(index)) index = -1;
  // Selecting the same line again causes no layout and so no change event.
  if (index == selected_) return;
  selected_ = index;
  UpdateLayout();
}

void GUIList::SetSelectable(bool selectable) {
  selectable_ = selectable;
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) {
    // The root needs its hit area for the wheel even when lines cannot be selected.
    const bool hits = selectable_ || HasScrollBar();
    root->SetWidth(hits ? TruncToInt32(width_) : 0);
    root->SetHeight(hits ? TruncToInt32(height_) : 0);
  }
  UpdateLayout();
}

void GUIList::SetScrollOffset(int32_t pixels) {
  // Any value may be passed, as UpdateLayout clamps it. While layout is suspended the raw value
  // waits for EndUpdate.
  scrollOffset_ = pixels;
  UpdateLayout();
}

void GUIList::ScrollToLine(int32_t line) {
  SetScrollOffset(SaturateToInt32(static_cast<double>(line) * WholeLineHeight()));
}

void GUIList::ScrollToEnd() {
  // While the bar is active, new lines must not move the view.
  if (scrollBar_ && scrollBar_->IsActive()) return;
  SetScrollOffset(SaturateToInt32(static_cast<double>(GetContentHeight()) - height_));
}

void GUIList::SetScrollByLine(bool byLine) {
  // The offset itself stays in pixels; only the units exchanged with the bar change.
  scrollByLine_ = byLine;
  UpdateLayout();
}

void GUIList::CreateScrollBar(bool on) {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (on && !scrollBar_ && root) {
    auto bar = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", true, height_, &GUIList::OnScrollBarChanged);
    // Without its style the bar builds nothing and the list goes without.
    if (bar->GetRoot()) {
      bar->SetName(GetName() + "_scrollbar");
      bar->UpdateLayout();
      scrollBar_ = bar;
    }
  } else if (!on && scrollBar_) {
    scrollBar_->Detach();
    scrollBar_.reset();
  }
  if (root) {
    // Set again after either branch, because gaining or losing the bar changes whether the root
    // needs the pointer.
    const bool hits = selectable_ || HasScrollBar();
    root->SetWidth(hits ? TruncToInt32(width_) : 0);
    root->SetHeight(hits ? TruncToInt32(height_) : 0);
  }
}

bool GUIList::HasScrollBar() const { return static_cast<bool>(scrollBar_); }

void GUIList::UpdateScrollBar() {
  if (!scrollBar_) return;
  const int32_t rows = static_cast<int32_t>(rows_.size());
  // Counted in lines or in pixels: 30 lines with 7 rows give 23, while a content height of 480 in
  // a view of 100 gives 380.
  const int32_t range =
      scrollByLine_ ? GetLineCount() - rows : TruncToInt32(static_cast<double>(GetContentHeight()) - height_);
  // Everything fits, so the bar hides. Returning here also keeps an empty list away from the
  // ratio's division below.
  if (range <= 0) {
    scrollBar_->SetVisible(false);
    return;
  }
  // Differences under one pixel are ignored, so an ordinary layout does not resize or move the
  // bar.
  if (std::fabs(scrollBar_->GetSize() - height_) >= 1.0f) scrollBar_->SetSize(height_);
  // Half the list, half the bar and a gap of 2: a width of 200 with arrows 16 wide puts the bar's
  // middle at 110.
  const float x = (scrollBar_->GetArrowWidth() + width_) / 2.0f + 2.0f;
  if (std::fabs(scrollBar_->GetPosition().x - x) >= 1.0f) scrollBar_->SetPosition(x, 0.0f, -1.0f);
  scrollBar_->SetStep(scrollByLine_ ? 1 : TruncToInt32(height_));
  scrollBar_->SetArrowStep(scrollByLine_ ? 1 : WholeLineHeight());
  scrollBar_->SetRange(range);
  // The visible share of the content, such as 100 / 480 = 0.21; changes of up to 0.01 are not
  // passed on.
  const float ratio = scrollByLine_ ? static_cast<float>(rows) / static_cast<float>(GetLineCount())
                                    : height_ / GetContentHeight();
  if (std::fabs(ratio - thumbRatio_) > 0.01f) {
    thumbRatio_ = ratio;
    scrollBar_->SetThumbRatio(ratio);
  }
  scrollBar_->SetValue(scrollByLine_ ? firstVisible_ : scrollOffset_, false);
  scrollBar_->SetVisible(true);
}

void GUIList::OnScrollBarChanged(const IntrusivePtr<GUIScrollBar>& bar) {
  GUIComponent* owner = bar ? bar->GetOwner() : nullptr;
  GUIBaseObject* widget = owner != nullptr ? owner->GetWidget() : nullptr;
  // The kind check is what makes the cast below valid.
  if (widget == nullptr || widget->GetKind() != kKindList) return;
  auto* list = static_cast<GUIList*>(widget);
  if (list->scrollByLine_) {
    list->ScrollToLine(bar->GetValue());
  } else {
    list->SetScrollOffset(bar->GetValue());
  }
}

void GUIList::SetColor(uint32_t color) {
  // Kept as well as applied, because CreateElements builds the quad from this field.
  backgroundColor_ = color;
  ColourListQuad(GetRoot(), color);
}

void GUIList::SetSelectorColor(uint32_t color) {
  selectorColor_ = color;
  ColourListQuad(selector_, color);
}

void GUIList::SetHandler(int32_t event, Callback callback) {
  if (!IsGUIEvent(event)) {
    LogLine(LogLevel::Warning) << "GUIList::SetHandler: invalid event " << event;
    return;
  }
  // CreateElements empties this table, so handlers set before a build are lost.
  callbacks_[static_cast<size_t>(event)] = callback;
}

GUIList::Callback GUIList::GetHandler(int32_t event) const {
  return IsGUIEvent(event) ? callbacks_[static_cast<size_t>(event)] : nullptr;
}

void GUIList::Detach() {
  if (scrollBar_) scrollBar_->Detach();
  GUIBaseObject::Detach();
}

// Laying out again hands every row its caption text anew.
void GUIList::OnLinksChanged(int32_t) { UpdateLayout(); }

void GUIList::HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender || !IsGUIEvent(event)) return;
  GUIBaseObject* widget = sender->GetWidget();
  if (widget == nullptr || widget->GetKind() != kKindList) return;
  auto* list = static_cast<GUIList*>(widget);
  // The callback may remove the list (a drop-down closing on its choice); one still being built is not
  // held.
  const IntrusivePtr<GUIList> held = list->RefCount() > 0 ? IntrusivePtr<GUIList>(list) : nullptr;
  // Row tag plus first visible line. A row below the last line yields an index past the end, which
  // callbacks must expect.
  const int32_t index = list->firstVisible_ < 0
                            ? -1
                            : SaturateToInt32(static_cast<double>(sender->GetTag()) + list->firstVisible_);
  // The callback runs before the selection moves, so it still sees the previous selected line.
  if (Callback callback = list->callbacks_[static_cast<size_t>(event)]; callback != nullptr && held) {
    callback(held, index);
    // A callback that detached the list ends the handling here.
    if (!list->IsAttached()) return;
  }
  const ComponentHost* host = sender->GetHost();
  // Change events are left out because Select lays out and so raises one itself. With the button
  // held, moving over rows selects them too, and a row without a line clears the selection.
  if (event != kEventChange && list->selectable_ && host != nullptr &&
      (host->IsLeftDown() || host->IsTouchDown()))
    list->Select(index);
  if ((event == kEventWheelFront || event == kEventWheelBack) && list->scrollBar_) {
    // This reference keeps the bar alive should the change callback drop it.
    const IntrusivePtr<GUIScrollBar> bar = list->scrollBar_;
    int32_t step = event == kEventWheelFront ? -1 : 1;
    // The bar counts pixels in this mode, so one wheel step of one line becomes, for example, 16.
    if (!list->scrollByLine_) step *= list->WholeLineHeight();
    bar->SetValue(SaturateToInt32(static_cast<double>(bar->GetValue()) + step), false);
    // Called directly, so that the list takes over whatever value the bar now holds.
    OnScrollBarChanged(bar);
  }
}

}  // namespace qlx
