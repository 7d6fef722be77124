/*
 * Builds and drives a scrolling grid of picture items, either a table of equal cells or a
 * one-column list whose rows may differ in height. The constructors settle the sizes, then
 * CreateElements builds a root, a clipped child and a line root holding a fixed pool of cells, one
 * row more than the view. UpdateLayout finds the first visible item from scrollOffset_ and dresses
 * the pool with copies of the item pictures. Item, selection and scroll changes store their state
 * and then call it. Input returns through the static HandleWidgetEvent, which adds firstVisible_
 * to a cell's tag to get the item index.
 */
#include "engine/gui/widget/GUIGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/component/ComponentHost.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "engine/gui/widget/GUIGridDefaults.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/ColorNumber.h"
#include "engine/scene/repository/ParseSize.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

// What a "grid" element declares; the component children are loaded after the build.
struct GUIGrid::Layout {
  int32_t mode = kModeTable;
  // Extra room for the selected row of a list. The sign picks the side: positive opens it below
  // the picture, negative above.
  float extraHeight = 0.0f;
  std::string name;
  float width = 0.0f;
  float height = 0.0f;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  // In a table, true shrinks the view to whole cells, while false stretches the cells to fill the
  // view.
  bool fixedCell = false;
  // A negative layer means none was given; GetLayer then asks the host.
  int32_t layer = -1;
  uint32_t backgroundColor = 0;
  uint32_t selectorColor = 0;
  uint32_t cellColor1 = 0;
  uint32_t cellColor2 = 0;
  float scrollBarOffset = 2.0f;
  bool selectable = false;
  Vector3f centre;
  // Optional, so that the constructor can tell a corner that was not given from one at the origin.
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  std::vector<IntrusivePtr<XMLElement>> components;
};

namespace {

using GridLayout = GUIGrid::Layout;
using GridValue = XMLKeyValue;
constexpr XMLKeyPlace kGridAttribute = XMLKeyPlace::kAttribute;

// A size from a layout; one that is not finite counts as absent.
float GridSize(const std::string& text, float reference) {
  const float size = ParseSize(text, reference);
  return std::isfinite(size) ? size : 0.0f;
}

// Text that gives no finite number, or one of 1.0e9 and above in magnitude, yields the fallback.
float GridReal(const std::string& text, float fallback) {
  const double value = ToDouble(text);
  return std::isfinite(value) && std::fabs(value) < 1.0e9 ? static_cast<float>(value) : fallback;
}

Vector3f GridPositionOf(const GridValue& v) {
  Vector3f position;
  if (v.element) SceneRepository::Instance().ParsePosition(v.element, position);
  return position;
}

// A reader that applies only a text that is not empty.
template <typename Apply>
auto GridWhenGiven(Apply apply) {
  // Skipping empty text keeps the value already in the layout, such as the default colours the
  // constructor puts there before reading.
  return [apply](GridLayout& l, const GridValue& v) {
    if (!v.text.empty()) apply(l, v.text);
  };
}

const XMLKeyTable<GridLayout>& GridKeys() {
  using L = GridLayout&;
  using T = const std::string&;
  static const XMLKeyTable<GridLayout> keys = {
      {"type",
       [](L l, const GridValue& v) {
         l.mode = ToInt(v.text);
         // The later code knows only these two modes, so any other number is turned into a table
         // here.
         if (l.mode != GUIGrid::kModeTable && l.mode != GUIGrid::kModeList) {
           LogLine(LogLevel::Warning) << "GUIGrid::GUIGrid: unknown type " << v.text << ", a table is built";
           l.mode = GUIGrid::kModeTable;
         }
       },
       kGridAttribute},
      {"selectedcellextraheight",
       [](L l, const GridValue& v) {
         // Kept only if the layout is already in list mode when this reader runs; a table keeps 0.
         if (l.mode == GUIGrid::kModeList) l.extraHeight = GridReal(v.text, 0.0f);
       },
       kGridAttribute},
      {"name", [](L l, const GridValue& v) { l.name = v.text; }, kGridAttribute},
      {"width", [](L l, const GridValue& v) { l.width = GridSize(v.text, ReferenceSize::Width()); },
       kGridAttribute},
      {"height", [](L l, const GridValue& v) { l.height = GridSize(v.text, ReferenceSize::Height()); },
       kGridAttribute},
      {"cellwidth", [](L l, const GridValue& v) { l.cellWidth = GridSize(v.text, ReferenceSize::Width()); },
       kGridAttribute},
      {"cellheight",
       [](L l, const GridValue& v) { l.cellHeight = GridSize(v.text, ReferenceSize::Height()); },
       kGridAttribute},
      {"fixedcell", [](L l, const GridValue& v) { l.fixedCell = StringToBool(v.text); }, kGridAttribute},
      {"layer", GridWhenGiven([](L l, T t) { l.layer = ToInt(t); }), kGridAttribute},
      {"bgcolor", GridWhenGiven([](L l, T t) { l.backgroundColor = ParseColorNumber(t); }), kGridAttribute},
      {"selectorcolor", GridWhenGiven([](L l, T t) { l.selectorColor = ParseColorNumber(t); }),
       kGridAttribute},
      {"cellcolor1", GridWhenGiven([](L l, T t) { l.cellColor1 = ParseColorNumber(t); }), kGridAttribute},
      {"cellcolor2", GridWhenGiven([](L l, T t) { l.cellColor2 = ParseColorNumber(t); }), kGridAttribute},
      {"scrollbar_offset", GridWhenGiven([](L l, T t) { l.scrollBarOffset = GridReal(t, 2.0f); }),
       kGridAttribute},
      {"selectable", GridWhenGiven([](L l, T t) { l.selectable = StringToBool(t); }), kGridAttribute},
      {"position", [](L l, const GridValue& v) { l.centre = GridPositionOf(v); }},
      {"lefttop", [](L l, const GridValue& v) { l.cornerA = GridPositionOf(v); }},
      {"topleft", [](L l, const GridValue& v) { l.cornerA = GridPositionOf(v); }},
      {"rightbottom", [](L l, const GridValue& v) { l.cornerB = GridPositionOf(v); }},
      {"bottomright", [](L l, const GridValue& v) { l.cornerB = GridPositionOf(v); }},
      {"component",
       [](L l, const GridValue& v) {
         // Elements are only collected here. They need lineRoot_ as their parent, and that does
         // not exist until CreateElements has run.
         if (v.element) l.components.push_back(v.element);
       }},
  };
  return keys;
}

IntrusivePtr<GUIBaseObject> BuildGrid(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  if (!element) return nullptr;
  return MakeIntrusive<GUIGrid>(owner, element);
}

// A finite size of at least one pixel.
float GridSide(float size) { return std::isfinite(size) ? std::max(size, 1.0f) : 1.0f; }

float GridDefaultCellHeight() { return GridSide(GUIGridDefaults::Instance().cellHeight); }

IntrusivePtr<SceneNode> GridQuad(float width, float height, uint32_t color) {
  auto node = MakeIntrusive<SceneNode>();
  VisualProperties looks(width, height, -1.0f, -1.0f);
  looks.SetColor(color);
  // The colour is the quad's own: rows, captions and pictures above it keep theirs.
  looks.colorappliestochild = false;
  node->SetVisualProperties(looks);
  return node;
}

void ShapeGridQuad(KeyframeNode* node, float width, float height, uint32_t color) {
  if (node == nullptr) return;
  // Works on a copy of the current properties, so whatever is not size, bounds or colour stays as
  // it was. The bounds follow the size because list rows change height from one layout to the
  // next.
  VisualProperties looks = *node->GetVisualProperties();
  looks.width = width;
  looks.height = height;
  looks.boundwidth = width;
  looks.boundheight = height;
  looks.SetColor(color);
  node->SetVisualProperties(looks);
}

void ColourGridQuad(const IntrusivePtr<GUIComponent>& component, uint32_t color) {
  if (!component || !component->GetNode()) return;
  VisualProperties looks = *component->GetNode()->GetVisualProperties();
  looks.SetColor(color);
  component->GetNode()->SetVisualProperties(looks);
}

// A copy of the picture's whole tree on the layer; null when it is no visual node.
IntrusivePtr<VisualNode> GridPictureCopy(const SceneNode& picture, int32_t layer) {
  // Cloning leaves the item's own node out of the cell tree. The same picture can then appear
  // twice, once in the cell and once as the selector's shadow.
  IntrusivePtr<HierarchyNode> copy = picture.CloneTree(true);
  auto* visual = NodeCast<VisualNode>(copy.get());
  if (visual == nullptr) return nullptr;
  visual->SetVivid(true);
  visual->SetLayer(layer, true);
  return IntrusivePtr<VisualNode>(visual);
}

bool GridAnyWidgetActive(const ComponentHost& host) {
  const auto& widgets = host.GetWidgets();
  return std::any_of(widgets.begin(), widgets.end(),
                     [](const IntrusivePtr<GUIBaseObject>& w) { return w && w->IsActive(); });
}

template <int32_t... Events>
void HookGridEvents(GUIComponent& component, std::integer_sequence<int32_t, Events...>) {
  (component.SetHandler(Events, &WidgetHandler<GUIGrid, Events>), ...);
}

// Takes the component and its node out of the parent and tears it down.
void DropGridComponent(GUIComponent& parent, const IntrusivePtr<GUIComponent>& child) {
  if (!child) return;
  if (parent.GetNode() && child->GetNode()) parent.GetNode()->RemoveChild(child->GetNode(), true);
  parent.RemoveChild(child);
  child->TearDown();
}

}  // namespace

// A table given by cell count: the view is derived from the cells, so 4 columns of 30 make it 120
// wide. Counts and sizes below 1 are raised to 1.
GUIGrid::GUIGrid(GUIComponent& owner, int32_t columns, int32_t rows, float cellWidth, float cellHeight) {
  SetOwner(&owner);
  const GUIGridDefaults& defaults = GUIGridDefaults::Instance();
  backgroundColor_ = defaults.backgroundColor;
  selectorColor_ = defaults.selectorColor;
  cellColor1_ = defaults.cellColor1;
  cellColor2_ = defaults.cellColor2;
  mode_ = kModeTable;
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  cellWidth_ = GridSide(cellWidth);
  cellHeight_ = GridSide(cellHeight);
  width_ = GridSide(static_cast<float>(columns_) * cellWidth_);
  height_ = GridSide(static_cast<float>(rows_) * cellHeight_);
  CreateElements(owner);
}

// A list given by view size. The row height comes from the defaults, and the flag passed to
// FitCells makes no difference in list mode.
GUIGrid::GUIGrid(GUIComponent& owner, float width, float height) {
  SetOwner(&owner);
  const GUIGridDefaults& defaults = GUIGridDefaults::Instance();
  backgroundColor_ = defaults.backgroundColor;
  selectorColor_ = defaults.selectorColor;
  cellColor1_ = defaults.cellColor1;
  cellColor2_ = defaults.cellColor2;
  mode_ = kModeList;
  width_ = width;
  height_ = height;
  FitCells(true);
  CreateElements(owner);
}

GUIGrid::GUIGrid(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  SetOwner(&owner);
  const GUIGridDefaults& defaults = GUIGridDefaults::Instance();
  Layout layout;
  layout.backgroundColor = defaults.backgroundColor;
  layout.selectorColor = defaults.selectorColor;
  layout.cellColor1 = defaults.cellColor1;
  layout.cellColor2 = defaults.cellColor2;
  // Defaults go into the layout before this read, so only attributes that carry a value replace
  // them.
  if (element) GridKeys().Read(layout, *element);
  mode_ = layout.mode;
  extraHeight_ = layout.extraHeight;
  // Set before CreateElements because the names of the root, cells and other components are built
  // from it.
  SetName(layout.name);
  layer_ = layout.layer;
  backgroundColor_ = layout.backgroundColor;
  selectorColor_ = layout.selectorColor;
  cellColor1_ = layout.cellColor1;
  cellColor2_ = layout.cellColor2;
  width_ = layout.width;
  height_ = layout.height;
  Vector3f centre = layout.centre;
  if (layout.cornerA || layout.cornerB) {
    const Vector3f size(width_, height_, 0.0f);
    // A missing corner is derived from the other one and the declared size. With lefttop (10, 20),
    // width 100 and height 40, the second corner is (110, 60) and the centre (60, 40). With both
    // corners given, their distance replaces the declared width and height. Any corner overrides
    // the position element.
    const Vector3f a = layout.cornerA ? *layout.cornerA : *layout.cornerB - size;
    const Vector3f b = layout.cornerB ? *layout.cornerB : *layout.cornerA + size;
    centre = Vector3f((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    width_ = b.x - a.x;
    height_ = b.y - a.y;
  }
  cellWidth_ = layout.cellWidth;
  cellHeight_ = layout.cellHeight;
  fixedCell_ = layout.fixedCell;
  // Runs after the corners are resolved, since they may have changed the view size that the cells
  // are fitted to.
  FitCells(fixedCell_);
  scrollBarOffset_ = layout.scrollBarOffset;
  CreateElements(owner);
  SetPosition(centre.x, centre.y, centre.z);
  for (const auto& child : layout.components) {
    if (!lineRoot_) break;
    auto extra = MakeIntrusive<GUIComponent>(lineRoot_.get(), nullptr, 1);
    if (extra->Load(child)) {
      extras_.push_back(extra);
    } else {
      // The constructor has already been given the line root as parent, so a component that fails
      // to load is taken out again.
      DropGridComponent(*lineRoot_, extra);
    }
  }
  // The layout made by CreateElements ran before these existed; this one moves them out of sight
  // until a row is selected.
  if (!extras_.empty()) UpdateLayout();
  // Assigned after CreateElements, which resets it to false.
  selectable_ = layout.selectable;
}

GUIGrid::~GUIGrid() {
  cells_.clear();
  items_.clear();
  extras_.clear();
}

void GUIGrid::Register() { WidgetFactory::Instance().Register("grid", &BuildGrid); }

// Brings view size, cell size and counts into agreement and guarantees at least one row and one
// column. BuildComponents relies on this when it divides by columns_.
void GUIGrid::FitCells(bool fixedCell) {
  width_ = GridSide(width_);
  height_ = GridSide(height_);
  if (mode_ == kModeList) {
    cellWidth_ = width_;
    cellHeight_ = GridDefaultCellHeight();
    columns_ = 1;
    // Rounds to the nearest count: a view of 110 with rows of 20 gives 5.5 and so 6 rows. The
    // spare row built later covers what is cut off.
    rows_ = std::max(SaturateToInt32(std::floor(height_ / cellHeight_ + 0.5f)), 1);
    return;
  }
  // A cell side that is missing, below 2 or larger than the view becomes the whole view side,
  // which gives a single column; the height works likewise.
  if (!std::isfinite(cellWidth_) || cellWidth_ < 2.0f || cellWidth_ > width_) cellWidth_ = width_;
  if (!std::isfinite(cellHeight_) || cellHeight_ < 2.0f || cellHeight_ > height_) cellHeight_ = height_;
  columns_ = std::max(TruncToInt32(width_ / cellWidth_), 1);
  rows_ = std::max(TruncToInt32(height_ / cellHeight_), 1);
  // For a width of 100 and cells of 30 there are 3 columns. Fixed cells cut the view to 90;
  // otherwise the cells grow to 33, the whole-number quotient of 100 and 3.
  if (fixedCell) {
    width_ = static_cast<float>(columns_) * cellWidth_;
    height_ = static_cast<float>(rows_) * cellHeight_;
  } else {
    cellWidth_ = GridSide(static_cast<float>(TruncToInt32(width_) / columns_));
    cellHeight_ = GridSide(static_cast<float>(TruncToInt32(height_) / rows_));
  }
}

void GUIGrid::ReleaseElements() {
  // Goes first because it ends in UpdateRootHits, which still works on the old root.
  CreateScrollBar(false);
  cells_.clear();
  extras_.clear();
  if (IntrusivePtr<GUIComponent> root = GetRoot()) {
    if (GUIComponent* parent = root->GetParent()) {
      // The local root pointer keeps the component alive through this call, as the parent gives up
      // its own reference on the way.
      DropGridComponent(*parent, root);
    } else {
      root->TearDown();
    }
    SetRoot(nullptr);
  }
  clipRoot_.reset();
  lineRoot_.reset();
  selector_.reset();
  mark_.reset();
}

// First build, with a full reset of scroll, selection, cursors and handlers, so handlers have to
// be set after it. SetViewSize calls BuildComponents directly instead and thereby keeps that
// state.
void GUIGrid::CreateElements(GUIComponent& owner) {
  SetOwner(&owner);
  layoutEnabled_ = true;
  firstVisible_ = 0;
  current_ = 0;
  scrollOffset_ = 0;
  selected_ = -1;
  selectable_ = false;
  enabledCursor_ = 1;
  disabledCursor_ = 0;
  callbacks_.fill(nullptr);
  BuildComponents(owner);
  if (ComponentHost* host = owner.GetHost()) host->AddWidget(IntrusivePtr<GUIBaseObject>(this));
  SetScreen(owner.GetScreen());
  UpdateLayout();
}

// Replaces the component tree but leaves items and selection alone. The new cells carry no
// pictures and the selector is hidden until the caller runs UpdateLayout.
void GUIGrid::BuildComponents(GUIComponent& owner) {
  ReleaseElements();
  // The pool holds rows_ + 1 rows. Holding columns to half the limit leaves room for one row and
  // its spare. If the limit were 1000, 300 columns would allow 1000 / 300 - 1 = 2 rows, thus 900
  // cells.
  if (columns_ > kMaxCells / 2 || static_cast<int64_t>(rows_ + 1) * columns_ > kMaxCells) {
    LogLine(LogLevel::Warning) << "GUIGrid::CreateElements: too many cells: "
                               << static_cast<int64_t>(rows_ + 1) * columns_ << " in grid " << GetName();
    columns_ = std::min(columns_, kMaxCells / 2);
    rows_ = std::min(rows_, kMaxCells / columns_ - 1);
  }
  auto root = MakeIntrusive<GUIComponent>(&owner, GridQuad(width_, height_, backgroundColor_), 0);
  root->SetName(GetName() + "_root");
  // Event handling and the scroll bar callback find their way back to the grid through this widget
  // pointer.
  root->SetWidget(this);
  root->SetPosition(0.0f, 0.0f, 1.0f);
  // The root starts without a hit area; UpdateRootHits gives it one when something needs it.
  root->SetWidth(0);
  root->SetHeight(0);
  HookGridEvents(
      *root, std::integer_sequence<int32_t, kEventWheelFront, kEventWheelBack, kEventMouseLeftReleased>());
  SetRoot(root);
  clipRoot_ = MakeIntrusive<GUIComponent>(root.get(), nullptr, 0);
  clipRoot_->SetName(GetName() + "_cliproot");
  if (clipRoot_->GetNode())
    clipRoot_->GetNode()->SetClipRegion(-width_ / 2.0f, -height_ / 2.0f, width_ / 2.0f, height_ / 2.0f);
  // Selector, mark, cells and extras hang below this component, so moving it alone shifts the
  // content by part of a row while the clip region stays put.
  lineRoot_ = MakeIntrusive<GUIComponent>(clipRoot_.get(), nullptr, 0);
  lineRoot_->SetName(GetName() + "_lineroot");
  selector_ =
      MakeIntrusive<GUIComponent>(lineRoot_.get(), GridQuad(cellWidth_, cellHeight_, selectorColor_), 0);
  selector_->SetName(GetName() + "_selector");
  selector_->SetWidth(0);
  selector_->SetHeight(0);
  if (selector_->GetNode()) selector_->GetNode()->SetLayer(GetLayer(), true);
  selector_->SetVisible(false);
  mark_ = MakeIntrusive<GUIComponent>(lineRoot_.get(), GridQuad(cellWidth_, cellHeight_, markColor_), 0);
  mark_->SetName(GetName() + "_mark");
  mark_->SetWidth(0);
  mark_->SetHeight(0);
  if (mark_->GetNode()) mark_->GetNode()->SetLayer(GetLayer(), true);
  mark_->SetVisible(false);
  const int32_t lastColumnWidening = scrollBarOffset_ > 0.0f ? TruncToInt32(scrollBarOffset_) : 0;
  // The bound is inclusive for a spare row: when the offset falls inside a row, the view shows
  // parts of one row more than rows_.
  for (int32_t r = 0; r <= rows_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      auto cell =
          MakeIntrusive<GUIComponent>(lineRoot_.get(), GridQuad(cellWidth_, cellHeight_, cellColor1_), 0);
      cell->SetName(GetName() + "_cell_" + std::to_string(c) + "_" + std::to_string(r));
      cell->SetWidget(this);
      // Positions are cell centres relative to the middle of the view. Three columns of 30 in a
      // width of 90 lie at -30, 0 and 30. In list mode UpdateLayout recomputes y.
      cell->SetPosition((static_cast<float>(c) + 0.5f) * cellWidth_ - width_ / 2.0f,
                        (static_cast<float>(r) + 0.5f) * cellHeight_ - height_ / 2.0f, -0.5f);
      // The tag is the slot in the pool, not an item index: row 2, column 1 of 4 columns is slot
      // 9. With firstVisible_ at 8 it stands for item 17.
      cell->SetTag(static_cast<int64_t>(r) * columns_ + c);
      cell->SetWidth(TruncToInt32(cellWidth_) - kCellInset + (c == columns_ - 1 ? lastColumnWidening : 0));
      cell->SetHeight(TruncToInt32(cellHeight_) - kCellInset);
      HookGridEvents(
          *cell, std::integer_sequence<int32_t, kEventClick, kEventRightClick, kEventMouseIn, kEventMouseOut,
                                       kEventMouseMove, kEventMouseLeftPressed, kEventMouseLeftReleased,
                                       kEventDoubleClick, kEventStartDrag>());
      cells_.push_back(cell);
    }
  }
  CreateScrollBar(true);
}

// In a list, an item's own height counts only if it reaches the default: with a default of 20, an
// item of 12 gets 20 and one of 32 gets 32. Selection adds the size of extraHeight_ whatever its
// sign. An index without an item gets the plain cell height, which blank rows use.
float GUIGrid::EffectiveRowHeight(int32_t index) const {
  if (mode_ != kModeList) return cellHeight_;
  float height = cellHeight_;
  if (IsValidIndex(index)) {
    const float own = static_cast<float>(items_[static_cast<size_t>(index)]->GetHeight());
    if (own >= GridDefaultCellHeight()) height = own;
  }
  if (index == selected_ && selected_ >= 0) height += std::fabs(extraHeight_);
  return height;
}

// Maps a scroll offset to the first item shown and to the pixels of its row already scrolled off.
// An offset beyond the last row of a list gives 0, so UpdateLayout clamps before calling.
int32_t GUIGrid::ItemAtOffset(float offset, float& remainder) const {
  remainder = 0.0f;
  if (!std::isfinite(offset)) return 0;
  if (mode_ == kModeTable) {
    const int32_t whole = std::max(TruncToInt32(cellHeight_), 1);
    const int32_t pixels = TruncToInt32(offset);
    remainder = static_cast<float>(pixels % whole);
    // The result is the first item of a row: offset 50 with cells 20 high and 4 columns is row 2,
    // item 8, with remainder 10.
    return SaturateToInt32(static_cast<double>(TruncToInt32(offset / cellHeight_)) * columns_);
  }
  if (mode_ != kModeList) return 0;
  float total = 0.0f;
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    const float bottom = total + EffectiveRowHeight(i);
    // Strictly greater, so an offset exactly on a row's lower edge belongs to the next row. With
    // heights 20, 32 and 20, offset 30 gives item 1 and remainder 10.
    if (bottom > offset) {
      remainder = offset - total;
      return i;
    }
    total = bottom;
  }
  return 0;
}

// Height of the items from first to last, both included. A last before first is an empty range of
// height 0, which ScrollTo relies on for item 0.
float GUIGrid::GetItemsHeight(int32_t first, int32_t last) const {
  const int32_t count = GetItemCount();
  if (count == 0) return 0.0f;
  const int32_t i = std::clamp(first, 0, count - 1);
  int32_t end = i - 1;
  if (last >= i - 1) end = std::min(last, count - 1);
  if (mode_ == kModeList) {
    float height = 0.0f;
    for (int32_t k = i; k <= end; ++k) height += EffectiveRowHeight(k);
    return height;
  }
  const int64_t n = static_cast<int64_t>(end) - i + 1;
  // Rounds up, as a partly filled row takes full height: 9 items in 4 columns need 3 rows.
  const int64_t rows = (n + columns_ - 1) / columns_;
  return static_cast<float>(rows) * cellHeight_;
}

// Recomputes everything on view from items, selection and scroll offset. Does nothing while
// layoutEnabled_ is false, so changes can pile up until EndUpdate.
void GUIGrid::UpdateLayout() {
  if (!layoutEnabled_ || !lineRoot_) return;
  const float content = GetItemsHeight(0, GetItemCount() - 1);
  const int32_t maxOffset = std::max(SaturateToInt32(static_cast<double>(content) - height_), 0);
  // The content may have shrunk or the caller may have asked for too much, so the offset is
  // brought back into range here. Content that fits the view forces it to 0.
  scrollOffset_ = std::clamp(scrollOffset_, 0, maxOffset);
  float remainder = 0.0f;
  firstVisible_ = ItemAtOffset(static_cast<float>(scrollOffset_), remainder);
  const bool list = mode_ == kModeList;
  const bool whole = list && wholeRows_;
  // With whole rows, a row cut at the top is skipped in favour of the next. The last item has no
  // successor and stays, even if cut.
  if (whole && remainder > 0.0f && firstVisible_ + 1 < GetItemCount()) {
    ++firstVisible_;
    remainder = 0.0f;
  }
  lineRoot_->SetPosition(0.0f, -remainder, 0.0f);
  if (selector_) {
    selector_->SetVisible(false);
    // Drops the shadow copy from the previous layout; otherwise one more would be added each time.
    if (selector_->GetNode()) selector_->GetNode()->RemoveAllChildren();
  }
  for (const auto& cell : cells_) cell->SetVisible(false);
  for (const auto& extra : extras_) {
    const Vector3f at = extra->GetPosition();
    // Only y is changed, so x and z survive for when the component is brought back to the selected
    // row.
    extra->SetPosition(at.x, kOutOfSight, at.z);
  }
  const bool enabled = IsRootEnabled();
  const int32_t layer = GetLayer();
  float bottom = 0.0f;
  for (size_t i = 0; i < cells_.size(); ++i) {
    // Rows differ in height, so a list stops once the next row would begin below the view. Cells
    // not reached stay hidden from the loop above.
    if (list && i > 0 && bottom - remainder > height_) break;
    const int32_t index32 = SaturateToInt32(static_cast<double>(firstVisible_) + static_cast<double>(i));
    // A row that would not fit completely is left out. The test on i still lets the first row
    // through when it is taller than the view.
    if (whole && i > 0 && bottom - remainder + EffectiveRowHeight(index32) > height_) break;
    GUIComponent& cell = *cells_[i];
    current_ = index32;
    const GUIGridItem* item = IsValidIndex(current_) ? items_[static_cast<size_t>(current_)].get() : nullptr;
    const float rowHeight = list ? EffectiveRowHeight(current_) : cellHeight_;
    const bool selected = item != nullptr && current_ == selected_;
    KeyframeNode* node = cell.GetNode().get();
    if (node != nullptr) node->RemoveAllChildren();
    cell.SetVisible(true);
    const int64_t index = current_;
    // Row plus column of the item decides the colour, not the slot, so a colour travels with its
    // item while scrolling. Item 5 in 4 columns is row 1, column 1, an even sum, and takes
    // cellColor1_.
    const uint32_t colour = (index / columns_ + index % columns_) % 2 == 0 ? cellColor1_ : cellColor2_;
    Vector3f at = cell.GetPosition();
    if (list) {
      ShapeGridQuad(node, cellWidth_, rowHeight, colour);
      // Rows are stacked by their running bottom edge. In a view of 100 with rows of 20 and 32,
      // the centres are 0 + 10 - 50 = -40 and 20 + 16 - 50 = -14.
      at.y = bottom + rowHeight / 2.0f - height_ / 2.0f;
      cell.SetPosition(at.x, at.y, -0.5f);
      bottom += rowHeight;
    } else {
      ColourGridQuad(cells_[i], colour);
      bottom = static_cast<float>(i / static_cast<size_t>(columns_) + 1) * cellHeight_;
    }
    // The hit area is trimmed to the part of the cell inside the view, because the clip region
    // only concerns the node. Cutting one side moves the centre by half the cut: a row of 30 with
    // 10 hidden at the top loses 10 of hit height and its centre moves 5 down.
    float hitHeight = rowHeight - static_cast<float>(kCellInset);
    float centreY = 0.0f;
    if (static_cast<int32_t>(i) < columns_) {
      hitHeight -= remainder;
      centreY += remainder / 2.0f;
    }
    const float overflow = bottom - remainder - height_;
    if (overflow > 0.0f) {
      hitHeight -= overflow;
      centreY -= overflow / 2.0f;
    }
    // A cell wholly outside the view ends with height 0, which CellNearPoint takes as out of view.
    cell.SetHeight(std::max(TruncToInt32(hitHeight), 0));
    cell.SetCenter(0, TruncToInt32(centreY));
    // Keeps the picture in the normal part of the enlarged row. With an extra height of 20 it
    // moves up by 10, leaving the free strip below; a negative value moves it down.
    const float pictureY = selected ? -extraHeight_ / 2.0f : 0.0f;
    if (item != nullptr && item->GetNode()) {
      if (IntrusivePtr<VisualNode> copy = GridPictureCopy(*item->GetNode(), layer); copy && node != nullptr) {
        copy->SetPosition(Vector3f(0.0f, pictureY, -0.03f), true);
        copy->SetAlpha(enabled ? 255 : kDisabledAlpha);
        // The copy takes the cell's visibility: a hidden grid's rows stay hidden until it is shown.
        copy->SetVisible(node->IsVisible(), true, true);
        node->AddChild(copy);
      }
      cell.SetHintText(item->GetHint());
      cell.SetCursor(item->IsEnabled() ? enabledCursor_ : disabledCursor_);
    } else {
      cell.SetHintText(std::u16string());
      cell.SetCursor(disabledCursor_);
    }
    if (!selected || !selector_) continue;
    // Cells lie at z -0.5 and larger values are further back. The selector therefore sits just
    // behind the cell, but in front of it when a shadow colour is set.
    selector_->SetPosition(at.x, at.y, shadowColor_ != 0 ? -1.0f : at.z + 0.01f);
    KeyframeNode* selectorNode = selector_->GetNode().get();
    if (list) ShapeGridQuad(selectorNode, cellWidth_, rowHeight, selectorColor_);
    if (item->GetNode() && selectorNode != nullptr) {
      if (IntrusivePtr<VisualNode> shadow = GridPictureCopy(*item->GetNode(), layer)) {
        // With a shadow colour, the tinted copy lies exactly under the picture's place; without
        // one, it is shifted by one unit in x and y to look like a drop shadow.
        if (shadowColor_ != 0) {
          shadow->SetColorRecursive(shadowColor_, true);
          shadow->SetPosition(Vector3f(0.0f, pictureY, -0.005f), true);
        } else {
          shadow->SetColorRecursive(0xFF000000u, true);
          shadow->SetPosition(Vector3f(1.0f, pictureY + 1.0f, -0.005f), true);
        }
        selectorNode->AddChild(shadow);
      }
    }
    selector_->SetVisible(true);
    for (const auto& extra : extras_) {
      const Vector3f was = extra->GetPosition();
      // Centres the extras in the strip that extraHeight_ opened. For a row of 60 with 20 extra
      // they go 20 below the row's centre; with -20 they go 20 above it.
      const float y = extraHeight_ >= 0.0f ? at.y + (rowHeight - extraHeight_) / 2.0f
                                           : at.y - (rowHeight + extraHeight_) / 2.0f;
      extra->SetPosition(was.x, y, was.z);
    }
  }
  // Comes after the loop, as it reads the position and visibility just given to the cells.
  PlaceMark();
  UpdateScrollBar();
}

void GUIGrid::PlaceMark() {
  if (!mark_) return;
  // The mark belongs to an index, not to an item: inserting or removing items does not move it,
  // and it may lie on a cell without an item. It shows only while that index has a visible cell.
  const int64_t slot = static_cast<int64_t>(markIndex_) - firstVisible_;
  const bool shown = markIndex_ >= 0 && slot >= 0 && slot < static_cast<int64_t>(cells_.size()) &&
                     cells_[static_cast<size_t>(slot)]->IsVisible();
  mark_->SetVisible(shown);
  if (!shown) return;
  const GUIComponent& cell = *cells_[static_cast<size_t>(slot)];
  const Vector3f at = cell.GetPosition();
  // Behind the cell's translucent ground and its picture, as the selector.
  mark_->SetPosition(at.x, at.y, at.z + 0.005f);
  ShapeGridQuad(mark_->GetNode().get(), cellWidth_, EffectiveRowHeight(markIndex_), markColor_);
}

void GUIGrid::MarkCell(int32_t index, uint32_t color) {
  // All negative values mean no mark, and folding them into one lets the next line spot a repeated
  // call.
  if (index < 0) index = -1;
  if (index == markIndex_ && color == markColor_) return;
  markIndex_ = index;
  markColor_ = color;
  PlaceMark();
}

// Gives the index of the visible cell nearest to a point, or -1 if the point is outside the view
// or no cell qualifies. The index can lie beyond the last item, since blank cells take part.
int32_t GUIGrid::CellNearPoint(int32_t x, int32_t y) const {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!root) return -1;
  const Vector3f centre = root->GetWorldPosition();
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  if (std::fabs(px - centre.x) > width_ / 2.0f || std::fabs(py - centre.y) > height_ / 2.0f) return -1;
  int32_t nearest = -1;
  float best = 0.0f;
  for (const auto& cell : cells_) {
    // A cell out of view has no hit area left.
    if (!cell->IsVisible() || cell->GetHeight() <= 0) continue;
    const Vector3f at = cell->GetWorldPosition();
    // Measures to the centre of the trimmed hit area, not of the whole cell, so a half-hidden row
    // is judged by its visible part. Squared distances suffice for comparing, and a tie keeps the
    // earlier cell.
    const float dx = px - (at.x + static_cast<float>(cell->GetCenterX()));
    const float dy = py - (at.y + static_cast<float>(cell->GetCenterY()));
    const float distance = dx * dx + dy * dy;
    if (nearest >= 0 && distance >= best) continue;
    nearest = SaturateToInt32(static_cast<double>(cell->GetTag()) + firstVisible_);
    best = distance;
  }
  return nearest;
}

// Handles a release that reached the root, for instance on the line between two cells, by
// reporting the nearest cell.
void GUIGrid::ReleaseOnLine(int32_t x, int32_t y) {
  const Callback callback = callbacks_[kEventMouseLeftReleased];
  if (callback == nullptr || RefCount() == 0) return;
  for (const auto& cell : cells_) {
    // Cells have their own hook for the release, so a point on one of them is not reported from
    // here.
    if (cell->IsVisible() && cell->HitTest(x, y)) return;
  }
  const int32_t index = CellNearPoint(x, y);
  if (index < 0) return;
  const IntrusivePtr<GUIGrid> held(this);
  callback(held, index);
}

void GUIGrid::AddItem(const IntrusivePtr<GUIGridItem>& item) {
  if (!item) return;
  InsertItem(GetItemCount(), item);
  // Scrolls to the end so the new item is in view. If the content is shorter than the view, the
  // value is negative and the layout clamps it to 0.
  SetScrollOffset(GetItemsHeight(0, GetItemCount() - 1) - height_);
  FireChange();
}

void GUIGrid::InsertItem(int32_t index, const IntrusivePtr<GUIGridItem>& item) {
  if (!item) return;
  const int32_t at = std::clamp(index, 0, GetItemCount());
  items_.insert(items_.begin() + at, item);
  // The selection follows its item.
  if (selected_ >= 0 && at <= selected_) ++selected_;
  UpdateLayout();
  FireChange();
}

void GUIGrid::RemoveItem(int32_t index) {
  if (!IsValidIndex(index)) return;
  // Handlers called below may drop the last outside reference. With a count of 0 no pointer is
  // taken, since releasing it would destroy the grid.
  const IntrusivePtr<GUIGrid> held = RefCount() > 0 ? IntrusivePtr<GUIGrid>(this) : nullptr;
  const IntrusivePtr<GUIGridItem> removed = items_[static_cast<size_t>(index)];
  if (index == selected_) {
    // As Select(-1): the before-switch handler, then the layout and the change handler below.
    FireBeforeSelect(-1);
    selected_ = -1;
  } else if (index < selected_) {
    --selected_;
  }
  // Found again: the before-switch handler may have changed the items.
  const auto found = std::find(items_.begin(), items_.end(), removed);
  if (found != items_.end()) items_.erase(found);
  UpdateLayout();
  FireChange();
}

void GUIGrid::Clear() {
  // The items go first, so the before-switch handler called by Select already sees an empty grid.
  items_.clear();
  firstVisible_ = 0;
  current_ = 0;
  scrollOffset_ = 0;
  Select(-1);
  // Needed as well, because Select returns at once when nothing was selected.
  UpdateLayout();
}

// Ends a batch of changes: they are laid out together and the change handler, silent while
// layoutEnabled_ was false, is told once.
void GUIGrid::EndUpdate() {
  layoutEnabled_ = true;
  UpdateLayout();
  FireChange();
  UpdateScrollBar();
}

IntrusivePtr<GUIGridItem> GUIGrid::GetItem(int32_t index) const {
  return IsValidIndex(index) ? items_[static_cast<size_t>(index)] : nullptr;
}

// An index without an item clears the selection, whereas a disabled item leaves the current one in
// place. The before-switch handler runs while selected_ still holds the old index, the change
// handler after the new layout.
void GUIGrid::Select(int32_t index) {
  if (!IsValidIndex(index)) index = -1;
  if (index == selected_) return;
  if (index >= 0 && !items_[static_cast<size_t>(index)]->IsEnabled()) return;
  FireBeforeSelect(index);
  selected_ = index;
  UpdateLayout();
  FireChange();
}

void GUIGrid::FireChange() {
  if (!layoutEnabled_) return;
  if (Callback callback = callbacks_[kEventChange]) {
    // Keeps the grid alive until the callback returns, even if the callback removes it. The index
    // passed is -1 when nothing is selected.
    const IntrusivePtr<GUIGrid> held(this);
    callback(held, selected_);
  }
}

void GUIGrid::FireBeforeSelect(int32_t index) {
  if (Callback callback = callbacks_[kEventBeforeSwitch]) {
    const IntrusivePtr<GUIGrid> held(this);
    callback(held, index);
  }
}

void GUIGrid::ScrollTo(int32_t index) {
  if (!IsValidIndex(index)) return;
  SetScrollOffset(GetItemsHeight(0, index - 1));
  FireChange();
}

void GUIGrid::SetScrollOffset(float pixels) {
  // Stored unclamped; UpdateLayout brings it into range, or EndUpdate does so later if the layout
  // is switched off.
  scrollOffset_ = SaturateToInt32(pixels);
  UpdateLayout();
}

// Safe to repeat in either direction, as an existing bar is kept and a missing one is not removed
// twice. The bar hangs on the root and not on the clipped child, since it stands beside the cells.
void GUIGrid::CreateScrollBar(bool on) {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (on && !scrollBar_ && root) {
    auto bar = MakeIntrusive<GUIScrollBar>(*root, "scrollbar", true, height_, &GUIGrid::OnScrollBarChanged);
    // Without its style the bar builds nothing and the grid goes without.
    if (bar->GetRoot()) {
      bar->SetName(GetName() + "_scrollbar");
      // Puts the bar to the right of the cells. With an arrow width of 16, cells 200 wide in total
      // and an offset of 2, its centre is at 110, so a bar as wide as its arrow starts 2 beyond
      // the edge at 100.
      bar->SetPosition(
          (bar->GetArrowWidth() + static_cast<float>(columns_) * cellWidth_) / 2.0f + scrollBarOffset_, 0.0f,
          -100.0f);
      bar->SetVisible(false);
      scrollBar_ = bar;
      UpdateScrollBar();
    }
  } else if (!on && scrollBar_) {
    scrollBar_->Detach();
    scrollBar_.reset();
  }
  UpdateRootHits();
}

void GUIGrid::UpdateRootHits() {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  if (!root) return;
  // The root takes hits only if a scroll bar, selection or a release handler needs them; otherwise
  // its hit area is empty.
  const bool hits = HasScrollBar() || selectable_ || callbacks_[kEventMouseLeftReleased] != nullptr;
  root->SetWidth(hits ? TruncToInt32(width_) : 0);
  root->SetHeight(hits ? TruncToInt32(height_) : 0);
}

bool GUIGrid::HasScrollBar() const { return static_cast<bool>(scrollBar_); }

void GUIGrid::UpdateScrollBar() {
  if (!scrollBar_) return;
  const float content = GetItemsHeight(0, GetItemCount() - 1);
  // The range is the number of pixels that do not fit, so the bar's value and scrollOffset_ share
  // one scale. Content of 500 in a view of 200 gives range 300 and ratio 0.4. At 0 or less the bar
  // is hidden.
  const int32_t range = TruncToInt32(static_cast<double>(content) - height_);
  if (range <= 0) {
    scrollBar_->SetVisible(false);
    return;
  }
  scrollBar_->SetStep(TruncToInt32(height_));
  scrollBar_->SetArrowStep(TruncToInt32(cellHeight_));
  scrollBar_->SetRange(range);
  const float ratio = height_ / content;
  if (std::fabs(ratio - thumbRatio_) > 0.01f) {
    thumbRatio_ = ratio;
    scrollBar_->SetThumbRatio(ratio);
  }
  scrollBar_->SetValue(scrollOffset_, false);
  scrollBar_->SetVisible(true);
}

void GUIGrid::OnScrollBarChanged(const IntrusivePtr<GUIScrollBar>& bar) {
  GUIComponent* owner = bar ? bar->GetOwner() : nullptr;
  GUIBaseObject* widget = owner != nullptr ? owner->GetWidget() : nullptr;
  // The bar's owner is the grid's root component, whose widget is the grid. The kind check is what
  // makes the cast below valid.
  if (widget == nullptr || widget->GetKind() != kKindGrid) return;
  static_cast<GUIGrid*>(widget)->SetScrollOffset(static_cast<float>(bar->GetValue()));
}

void GUIGrid::SetColor(uint32_t color) {
  backgroundColor_ = color;
  ColourGridQuad(GetRoot(), color);
}

void GUIGrid::SetCellSpacing(uint32_t color1, uint32_t color2) {
  cellColor1_ = color1;
  cellColor2_ = color2;
  UpdateLayout();
}

void GUIGrid::SetSelectorColor(uint32_t color, uint32_t shadowColor) {
  selectorColor_ = color;
  shadowColor_ = shadowColor;
  ColourGridQuad(selector_, color);
  UpdateLayout();
}

// Takes effect at the next layout, which is where cells receive their cursor.
void GUIGrid::SetItemCursors(int32_t enabledCursor, int32_t disabledCursor) {
  enabledCursor_ = enabledCursor;
  disabledCursor_ = disabledCursor;
}

void GUIGrid::SetEnabled(bool enabled) {
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetEnabled(enabled);
  // Picture copies get their alpha during layout, so a change of state has to pass through it.
  UpdateLayout();
}

void GUIGrid::SetVisible(bool visible) {
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) root->SetVisible(visible);
}

// Holds one callback per event; a new one replaces the old and null removes it.
void GUIGrid::SetHandler(int32_t event, Callback callback) {
  if (!IsGUIEvent(event)) {
    LogLine(LogLevel::Warning) << "GUIGrid::SetHandler: invalid event " << event;
    return;
  }
  callbacks_[static_cast<size_t>(event)] = callback;
  // This handler also has to hear releases between cells, so setting or removing it changes
  // whether the root takes hits.
  if (event == kEventMouseLeftReleased) UpdateRootHits();
}

GUIGrid::Callback GUIGrid::GetHandler(int32_t event) const {
  return IsGUIEvent(event) ? callbacks_[static_cast<size_t>(event)] : nullptr;
}

void GUIGrid::SetWholeRows(bool whole) {
  wholeRows_ = whole;
  UpdateLayout();
}

// Resizing rebuilds the components, because the pool size depends on the view. Items, selection,
// handlers and scroll offset stay, while position, visibility and enabled state are carried from
// the old root to the new one.
void GUIGrid::SetViewSize(float width, float height) {
  GUIComponent* owner = GetOwner();
  const IntrusivePtr<GUIComponent> oldRoot = GetRoot();
  if (owner == nullptr || !oldRoot) return;
  const Vector3f at = oldRoot->GetPosition();
  const bool visible = oldRoot->IsVisible();
  const bool enabled = oldRoot->IsEnabled();
  width_ = width;
  height_ = height;
  // Table cells keep their size and the view shrinks to whole cells, unless a cell is larger than
  // the new view and is cut to it.
  FitCells(true);
  BuildComponents(*owner);
  if (const IntrusivePtr<GUIComponent> root = GetRoot()) {
    root->SetPosition(at.x, at.y, at.z);
    root->SetVisible(visible);
    root->SetEnabled(enabled);
  }
  // Runs after the root's state is restored, since the picture copies take their alpha and
  // visibility during layout.
  UpdateLayout();
}

int32_t GUIGrid::GetLayer() const {
  if (layer_ >= 0) return layer_;
  const GUIComponent* owner = GetOwner();
  const ComponentHost* host = owner != nullptr ? owner->GetHost() : nullptr;
  return host != nullptr ? host->GetScreenLayer() : 0;
}

bool GUIGrid::IsRootEnabled() const {
  const IntrusivePtr<GUIComponent> root = GetRoot();
  return root && root->IsEnabled();
}

void GUIGrid::Detach() {
  if (scrollBar_) scrollBar_->Detach();
  GUIBaseObject::Detach();
}

// Static entry for the hooked events of the root and the cells; the sender's widget tells which
// grid is meant.
void GUIGrid::HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y) {
  if (!sender || !IsGUIEvent(event)) return;
  GUIBaseObject* widget = sender->GetWidget();
  if (widget == nullptr || widget->GetKind() != kKindGrid) return;
  auto* grid = static_cast<GUIGrid*>(widget);
  if (event == kEventMouseLeftReleased && sender == grid->GetRoot()) {
    grid->ReleaseOnLine(x, y);
    return;
  }
  // The callback may remove the grid; one still being built is not held.
  const IntrusivePtr<GUIGrid> held = grid->RefCount() > 0 ? IntrusivePtr<GUIGrid>(grid) : nullptr;
  // May point past the last item when the cell is blank, so callbacks have to check it.
  const int32_t index = SaturateToInt32(static_cast<double>(sender->GetTag()) + grid->firstVisible_);
  if (Callback callback = grid->callbacks_[static_cast<size_t>(event)]; callback != nullptr && held) {
    callback(held, index);
    // The callback may have detached the grid, in which case neither selection nor scrolling
    // should follow.
    if (!grid->IsAttached()) return;
  }
  const ComponentHost* host = sender->GetHost();
  // Selection follows any hooked event while the button or a touch is down, so dragging across
  // cells moves it, and reaching a blank cell clears it. An active widget on the host prevents
  // this.
  if (grid->selectable_ && host != nullptr && (host->IsLeftDown() || host->IsTouchDown()) &&
      !GridAnyWidgetActive(*host))
    grid->Select(index);
  if ((event == kEventWheelFront || event == kEventWheelBack) && grid->scrollBar_) {
    const IntrusivePtr<GUIScrollBar> bar = grid->scrollBar_;
    const int32_t step = std::max(TruncToInt32(grid->cellHeight_), 1);
    // One wheel notch moves by a cell height, at least 1 pixel, with the front direction going
    // towards the start. The grid then reads the value back from the bar through
    // OnScrollBarChanged.
    bar->SetValue(
        SaturateToInt32(static_cast<double>(bar->GetValue()) + (event == kEventWheelFront ? -step : step)),
        false);
    OnScrollBarChanged(bar);
  }
}

}  // namespace qlx
