#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"

namespace qlx {

class GUIComponent;
class GUIGridItem;
class GUIScrollBar;
class XMLElement;

// Items shown in a fixed set of cell components: a table of equal cells, or (list mode) one column of
// rows of the items' own heights. Scrolling only re-fills the cells.
class GUIGrid : public GUIBaseObject {
 public:
  // Called with the grid and the item index.
  using Callback = void (*)(const IntrusivePtr<GUIGrid>& grid, int32_t index);

  static constexpr int32_t kCallbackCount = 26;
  static constexpr int32_t kModeTable = 0;
  static constexpr int32_t kModeList = 1;
  // More cell components than this are never built.
  static constexpr int32_t kMaxCells = 4096;
  // Taken off a cell's hit area.
  static constexpr int32_t kCellInset = 2;
  static constexpr uint8_t kDisabledAlpha = 170;
  // Where the rows shown under the selected item wait while they are not shown.
  static constexpr float kOutOfSight = -100000.0f;

  // What a "grid" element declares.
  struct Layout;

  // A table of columns × rows cells of the given size.
  GUIGrid(GUIComponent& owner, int32_t columns, int32_t rows, float cellWidth, float cellHeight);
  // List mode: one column as wide as the view, rows of the default cell height.
  GUIGrid(GUIComponent& owner, float width, float height);
  // The layout constructor.
  GUIGrid(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUIGrid() override;
  GUIGrid(const GUIGrid&) = delete;
  GUIGrid& operator=(const GUIGrid&) = delete;

  // Lets layouts declare "grid" elements.
  static void Register();

  int32_t GetKind() const override { return kKindGrid; }
  void Detach() override;

  // Resets the grid, builds its components inside the owner, registers it with the owner's screen and
  // lays out.
  void CreateElements(GUIComponent& owner);
  void UpdateLayout();

  // Items.
  // Appends, then scrolls so that the last items are in view.
  void AddItem(const IntrusivePtr<GUIGridItem>& item);
  // At 0 or below inserts at the front, at or past the end appends; a null item does nothing.
  void InsertItem(int32_t index, const IntrusivePtr<GUIGridItem>& item);
  void RemoveItem(int32_t index);
  void Clear();
  // Suspends the layout and the change callback until EndUpdate (no counting).
  void BeginUpdate() { layoutEnabled_ = false; }
  void EndUpdate();
  // Null for an invalid index.
  IntrusivePtr<GUIGridItem> GetItem(int32_t index) const;
  int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetItemCount(); }
  int32_t GetCapacity() const { return columns_ * rows_; }

  // Selection: an invalid index means none; a disabled item is never selected.
  void Select(int32_t index);
  int32_t GetSelectedIndex() const { return selected_; }
  void SetMultiSelect(bool selectable) { selectable_ = selectable; }
  bool IsSelectable() const { return selectable_; }
  void FireChange();
  void FireBeforeSelect(int32_t index);

  // Scrolling.
  // For a valid index: the offset of the row that holds it, then the change callback.
  void ScrollTo(int32_t index);
  void SetScrollOffset(float pixels);
  int32_t GetScrollOffset() const { return scrollOffset_; }
  int32_t GetFirstVisibleItem() const { return firstVisible_; }
  // The item at a vertical offset from the top of item 0 and the offset left inside its row.
  int32_t ItemAtOffset(float offset, float& remainder) const;
  // The height of the rows that hold the items first..last.
  float GetItemsHeight(int32_t first, int32_t last) const;
  // A row's height: in list mode the item's own height when it reaches the default cell height, else the
  // cell height, taller by the extra height when the item is selected.
  float EffectiveRowHeight(int32_t index) const;
  void CreateScrollBar(bool on);
  bool HasScrollBar() const;
  void UpdateScrollBar();

  // Looks and settings.
  void SetColor(uint32_t color);
  // The two checkerboard colours of the cells.
  void SetCellSpacing(uint32_t color1, uint32_t color2);
  // A shadow colour of 0 draws a black drop shadow behind the selected picture; any other tints a copy
  // in front of it.
  void SetSelectorColor(uint32_t color, uint32_t shadowColor = 0);
  void SetItemCursors(int32_t enabledCursor, int32_t disabledCursor);
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
  void SetHandler(int32_t event, Callback callback);
  Callback GetHandler(int32_t event) const;
  void SetTag(int64_t tag) { SetUserValue(tag); }
  int64_t GetTag() const { return GetUserValue(); }
  // List mode: the view shows whole rows only. A row that would end past the view's bottom is left out,
  // and a scroll offset inside a row shows from the next row on (the last rows come wholly into view at
  // the end of the range).
  void SetWholeRows(bool whole);
  bool GetWholeRows() const { return wholeRows_; }
  // Fits the cells to a new view size and rebuilds the components; items, selection, callbacks, colours
  // and flags stay.
  void SetViewSize(float width, float height);
  // The layer of the item pictures: the grid's own, else its screen's.
  int32_t GetLayer() const;
  bool IsRootEnabled() const;
  // The item index of the shown cell whose centre lies nearest the point (screen coordinates), for a point
  // inside the grid's rectangle, on a cell or on a line between cells; -1 elsewhere.
  int32_t CellNearPoint(int32_t x, int32_t y) const;
  // Covers the cell that shows the item index with a quad of the colour, until the index changes; an index
  // out of view (or -1) shows none.
  void MarkCell(int32_t index, uint32_t color);
  int32_t GetMarkedCell() const { return markIndex_; }

  int32_t GetMode() const { return mode_; }
  int32_t GetColumnCount() const { return columns_; }
  int32_t GetRowCount() const { return rows_; }
  float GetCellWidth() const { return cellWidth_; }
  float GetCellHeight() const { return cellHeight_; }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  float GetExtraHeight() const { return extraHeight_; }
  float GetScrollBarOffset() const { return scrollBarOffset_; }
  float GetThumbRatio() const { return thumbRatio_; }
  uint32_t GetBackgroundColor() const { return backgroundColor_; }
  uint32_t GetCellColor1() const { return cellColor1_; }
  uint32_t GetCellColor2() const { return cellColor2_; }
  uint32_t GetSelectorColor() const { return selectorColor_; }
  uint32_t GetShadowColor() const { return shadowColor_; }
  int32_t GetEnabledCursor() const { return enabledCursor_; }
  int32_t GetDisabledCursor() const { return disabledCursor_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetCells() const { return cells_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetExtraComponents() const { return extras_; }
  const IntrusivePtr<GUIComponent>& GetClipRoot() const { return clipRoot_; }
  const IntrusivePtr<GUIComponent>& GetLineRoot() const { return lineRoot_; }
  const IntrusivePtr<GUIComponent>& GetSelector() const { return selector_; }
  const IntrusivePtr<GUIComponent>& GetMark() const { return mark_; }
  const IntrusivePtr<GUIScrollBar>& GetScrollBar() const { return scrollBar_; }

  // The body behind the handlers of the grid's components.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y);
  // The scroll bar's change callback: the bar's value becomes the scroll offset.
  static void OnScrollBarChanged(const IntrusivePtr<GUIScrollBar>& bar);

 private:
  // Columns, rows and cell sizes from the view size, the mode and the cell sizes asked for.
  void FitCells(bool fixedCell);
  void ReleaseElements();
  void BuildComponents(GUIComponent& owner);
  // The root takes the pointer where a scroll bar, the selection or a release on a line needs it.
  void UpdateRootHits();
  void PlaceMark();
  // A release that no cell took: it goes to the cell nearest the pointer.
  void ReleaseOnLine(int32_t x, int32_t y);

  IntrusivePtr<GUIScrollBar> scrollBar_;
  IntrusivePtr<GUIComponent> clipRoot_;
  IntrusivePtr<GUIComponent> lineRoot_;
  IntrusivePtr<GUIComponent> selector_;
  IntrusivePtr<GUIComponent> mark_;
  int32_t markIndex_ = -1;
  uint32_t markColor_ = 0;
  float extraHeight_ = 0.0f;
  std::vector<IntrusivePtr<GUIComponent>> extras_;
  std::deque<IntrusivePtr<GUIGridItem>> items_;
  bool layoutEnabled_ = false;
  int32_t mode_ = kModeTable;
  bool fixedCell_ = true;
  float thumbRatio_ = 0.0f;
  uint32_t shadowColor_ = 0;
  uint32_t backgroundColor_ = 0;
  uint32_t cellColor1_ = 0;
  uint32_t cellColor2_ = 0;
  uint32_t selectorColor_ = 0;
  int32_t enabledCursor_ = 1;
  int32_t disabledCursor_ = 0;
  float scrollBarOffset_ = 2.0f;
  int32_t columns_ = 1;
  int32_t rows_ = 1;
  int32_t firstVisible_ = 0;
  int32_t current_ = 0;
  int32_t scrollOffset_ = 0;
  int32_t selected_ = -1;
  bool selectable_ = false;
  bool wholeRows_ = false;
  int32_t layer_ = -1;
  std::array<Callback, kCallbackCount> callbacks_{};
  float cellWidth_ = 1.0f;
  float cellHeight_ = 1.0f;
  float width_ = 1.0f;
  float height_ = 1.0f;
  std::vector<IntrusivePtr<GUIComponent>> cells_;
};

}  // namespace qlx
