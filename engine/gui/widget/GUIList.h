#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/signal/has_slots.h"
#include "engine/gui/style/PanelRef.h"

namespace qlx {

class GUIComponent;
class GUIScrollBar;
class SceneNode;
class XMLElement;

// A scrolling list of text lines shown through a fixed set of row components: scrolling and changes only
// re-caption the rows, so thousands of lines cost no more components than a few.
class GUIList : public GUIBaseObject, public sigslot::has_slots {
 public:
  // Called with the list and the line index (-1 when no line is meant).
  using Callback = void (*)(const IntrusivePtr<GUIList>& list, int32_t index);

  static constexpr int32_t kCallbackCount = 26;
  // More rows than this are never built.
  static constexpr int32_t kMaxRows = 512;
  // The line height when no font can measure one.
  static constexpr float kFallbackLineHeight = 16.0f;

  // What a "list" element declares.
  struct Layout;

  // The layout constructor; with a null element the list stays empty until CreateElements.
  GUIList(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUIList() override;
  GUIList(const GUIList&) = delete;
  GUIList& operator=(const GUIList&) = delete;

  // Lets layouts declare "list" elements.
  static void Register();

  int32_t GetKind() const override { return kKindList; }
  void Detach() override;

  // Builds the root, clip root, line root, selector and rows inside the owner, registers the list with
  // the owner's screen and follows the link signal. A line height below 1 is measured from "W".
  bool CreateElements(GUIComponent& owner, float width, float height, float lineHeight, int32_t fontSlot,
                      int32_t alignment);
  // Resizes the backgrounds and the clip region and rebuilds the panel and the rows.
  void SetSize(float width, float height);
  void UpdateLayout();

  // Lines.
  void AddLine(const std::u16string& text);
  // At 0 or below inserts at the front, at or past the end appends.
  void InsertLine(int32_t index, const std::u16string& text);
  void SetLineText(int32_t index, const std::u16string& text);
  // Empty for an invalid index.
  std::u16string GetLineText(int32_t index) const;
  int32_t GetLineCount() const { return static_cast<int32_t>(lines_.size()); }
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetLineCount(); }
  void Clear();
  // Suspends the layout until EndUpdate (no counting).
  void BeginUpdate() { layoutEnabled_ = false; }
  void EndUpdate();

  // Selection: an invalid index means none.
  void Select(int32_t index);
  int32_t GetSelectedIndex() const { return selected_; }
  void SetSelectable(bool selectable);
  bool IsSelectable() const { return selectable_; }

  // Scrolling.
  void SetScrollOffset(int32_t pixels);
  int32_t GetScrollOffset() const { return scrollOffset_; }
  int32_t GetFirstVisibleLine() const { return firstVisible_; }
  void ScrollToLine(int32_t line);
  // Unless the scroll bar is being dragged, shows the last line.
  void ScrollToEnd();
  void SetScrollByLine(bool byLine);
  bool IsScrollByLine() const { return scrollByLine_; }
  void CreateScrollBar(bool on);
  bool HasScrollBar() const;
  void UpdateScrollBar();

  // Looks.
  void SetColor(uint32_t color);
  void SetSelectorColor(uint32_t color);
  void SetHandler(int32_t event, Callback callback);
  Callback GetHandler(int32_t event) const;

  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  float GetLineHeight() const { return lineHeight_; }
  float GetContentHeight() const { return static_cast<float>(lines_.size()) * lineHeight_; }
  // The rows SetSize builds: floor(height / line height + 0.5) + 1.
  int32_t GetVisibleLineCount() const;
  int32_t GetFontSlot() const { return fontSlot_; }
  int32_t GetAlignment() const { return alignment_; }
  int32_t GetTextShadowType() const { return shadowType_; }
  uint32_t GetTextShadowColor() const { return shadowColor_; }
  uint32_t GetBackgroundColor() const { return backgroundColor_; }
  uint32_t GetSelectorColor() const { return selectorColor_; }
  float GetThumbRatio() const { return thumbRatio_; }
  const std::vector<IntrusivePtr<GUIComponent>>& GetRows() const { return rows_; }
  const IntrusivePtr<GUIComponent>& GetClipRoot() const { return clipRoot_; }
  const IntrusivePtr<GUIComponent>& GetLineRoot() const { return lineRoot_; }
  const IntrusivePtr<GUIComponent>& GetSelector() const { return selector_; }
  const IntrusivePtr<SceneNode>& GetPanelNode() const { return panelNode_; }
  const IntrusivePtr<GUIScrollBar>& GetScrollBar() const { return scrollBar_; }

  // The slot the link signal calls: the lines are laid out again.
  void OnLinksChanged(int32_t id);
  // The body behind the handlers of the list's components.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y);
  // The scroll bar's change callback: scrolls to the bar's value.
  static void OnScrollBarChanged(const IntrusivePtr<GUIScrollBar>& bar);

 private:
  void Apply(const Layout& layout);
  void ReleaseElements();
  float MeasureLineHeight() const;
  int32_t WholeLineHeight() const;

  float width_ = 0.0f;
  float height_ = 0.0f;
  bool scrollByLine_ = false;
  std::array<Callback, kCallbackCount> callbacks_{};
  PanelRef panel_;
  IntrusivePtr<SceneNode> panelNode_;
  int32_t shadowType_ = -1;
  uint32_t shadowColor_ = 0;
  int32_t alignment_ = 0;
  uint32_t backgroundColor_ = 0;
  uint32_t selectorColor_ = 0;
  bool layoutEnabled_ = false;
  int32_t fontSlot_ = 0;
  // The slot the rows draw with: the list's, or slot 0 when the list's slot has no font.
  int32_t rowFontSlot_ = 0;
  IntrusivePtr<GUIComponent> clipRoot_;
  IntrusivePtr<GUIComponent> lineRoot_;
  IntrusivePtr<GUIComponent> selector_;
  IntrusivePtr<GUIScrollBar> scrollBar_;
  int32_t firstVisible_ = 0;
  int32_t scrollOffset_ = 0;
  int32_t selected_ = -1;
  bool selectable_ = false;
  std::deque<std::u16string> lines_;
  float lineHeight_ = 0.0f;
  float thumbRatio_ = 0.0f;
  std::vector<IntrusivePtr<GUIComponent>> rows_;
};

}  // namespace qlx
