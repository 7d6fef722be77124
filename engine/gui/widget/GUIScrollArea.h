#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/style/PanelRef.h"

namespace qlx {

class GUIComponent;
class GUIScrollBar;
class SceneNode;
class XMLElement;

// A clipped view onto content larger than itself: the content lies below the line root, which the scroll
// moves. It scrolls with its own scroll bars, the wheel, dragging with the left button and by itself
// while the pointer rests near an edge; content smaller than the view is placed by the alignments.
class GUIScrollArea : public GUIBaseObject {
 public:
  using Callback = void (*)(const IntrusivePtr<GUIScrollArea>& area);

  static constexpr int32_t kCallbackCount = 26;
  static constexpr int32_t kEventChange = 11;
  static constexpr uint32_t kDefaultBackground = 0x55004488u;
  // Alignment indexes that place small content.
  static constexpr int32_t kAlignCentre = 0;
  static constexpr int32_t kAlignRight = 2;
  static constexpr int32_t kAlignBottom = 4;

  // Automatic scrolling towards one axis's edges: distance from the edge and pixels per second.
  struct AutoScroll {
    bool on = false;
    float hitArea = 50.0f;
    float speed = 80.0f;
  };

  // The layout constructor: a "scrollarea" element of a component.
  GUIScrollArea(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUIScrollArea() override;
  GUIScrollArea(const GUIScrollArea&) = delete;
  GUIScrollArea& operator=(const GUIScrollArea&) = delete;

  // Lets layouts declare "scrollarea" elements.
  static void Register();

  int32_t GetKind() const override { return kKindScrollArea; }
  // Drag scrolling: the drag layer is enabled while it lasts; ending it asks the screen for cursor 0.
  void SetActive(bool active) override;
  bool IsActive() const override { return dragging_; }
  void Detach() override;
  // Automatic scrolling and the re-measure of changed content.
  void Update() override;

  // Builds the root, drag layer, clip root and line root below the owner and registers the area.
  void CreateElements(GUIComponent& owner);
  // The view size (negative taken as 0); unchanged and not forced does nothing.
  void SetSize(int32_t width, int32_t height, bool force);
  // Removes the content and puts both scrolls back to 0.
  void Clear();
  // The content base from the offset and view, the bars, and both scrolls again.
  void Relayout();
  // Measures the line root's content widened by the margins, then lays out again.
  void UpdateContentSize(int32_t left, int32_t top, int32_t right, int32_t bottom, bool withDescendants);
  // Clamped to 0..content - view; small content is placed by the alignment.
  void ScrollHorizontal(int32_t offset);
  void ScrollVertical(int32_t offset);
  void UpdateScrollBars();
  void CreateHorizontalScrollBar(bool on);
  void CreateVerticalScrollBar(bool on);
  void SetEnabled(bool enabled);
  // Hiding ends a drag.
  void SetVisible(bool visible);
  void FireChange();
  // The view's top-left and bottom-right corners in screen pixels.
  void GetCorner(float& x, float& y) const;
  void GetCentre(float& x, float& y) const;
  // Callbacks by event number; the change callback is number 11.
  void SetHandler(int32_t event, Callback callback);

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetContentWidth() const { return contentWidth_; }
  int32_t GetContentHeight() const { return contentHeight_; }
  int32_t GetContentOffsetX() const { return contentOffsetX_; }
  int32_t GetContentOffsetY() const { return contentOffsetY_; }
  int32_t GetHorizontalScroll() const { return scrollX_; }
  int32_t GetVerticalScroll() const { return scrollY_; }
  int32_t GetWheelStep() const { return wheelStep_; }
  int32_t GetHorizontalAlign() const { return horizontalAlign_; }
  int32_t GetVerticalAlign() const { return verticalAlign_; }
  uint32_t GetBackgroundColor() const { return backgroundColor_; }
  float GetHorizontalBarOffset() const { return horizontalBarOffset_; }
  float GetVerticalBarOffset() const { return verticalBarOffset_; }
  bool WantsHorizontalBar() const { return horizontalWanted_; }
  bool WantsVerticalBar() const { return verticalWanted_; }
  bool IsContentDirty() const { return contentDirty_; }
  const AutoScroll& GetHorizontalAutoScroll() const { return autoHorizontal_; }
  const AutoScroll& GetVerticalAutoScroll() const { return autoVertical_; }
  const PanelRef& GetPanel() const { return panel_; }
  const IntrusivePtr<GUIScrollBar>& GetHorizontalBar() const { return horizontalBar_; }
  const IntrusivePtr<GUIScrollBar>& GetVerticalBar() const { return verticalBar_; }
  const IntrusivePtr<GUIComponent>& GetClipRoot() const { return clipRoot_; }
  const IntrusivePtr<GUIComponent>& GetLineRoot() const { return lineRoot_; }
  const IntrusivePtr<GUIComponent>& GetDragLayer() const { return dragLayer_; }
  const IntrusivePtr<SceneNode>& GetBackgroundNode() const { return backgroundNode_; }
  const IntrusivePtr<SceneNode>& GetPanelNode() const { return panelNode_; }

  // The area's reaction to its root's events (wheel, left press) after the event's callback.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x,
                                int32_t y);
  // The drag layer: moves scroll by the pointer's movement; the release ends the drag.
  static void OnDragMove(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDragRelease(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The change callback of the area's bars: user value 1 scrolls horizontally, else vertically.
  static void OnBarChange(const IntrusivePtr<GUIScrollBar>& bar);

 private:
  static GUIScrollArea* AreaOf(const IntrusivePtr<GUIComponent>& sender);
  // The touch position while a finger is down, else the mouse; false without a screen.
  bool PointerPosition(int32_t& x, int32_t& y) const;
  void RequestCursor(int32_t cursor) const;
  void PlaceBar(GUIScrollBar& bar, bool vertical, float ratio);
  void ScrollAxis(bool horizontal, int32_t offset);

  IntrusivePtr<GUIScrollBar> verticalBar_;
  IntrusivePtr<GUIScrollBar> horizontalBar_;
  IntrusivePtr<GUIComponent> clipRoot_;
  IntrusivePtr<GUIComponent> lineRoot_;
  int32_t pressX_ = 0;
  int32_t pressY_ = 0;
  AutoScroll autoHorizontal_;
  AutoScroll autoVertical_;
  int32_t horizontalAlign_ = -1;
  int32_t verticalAlign_ = -1;
  bool dragScroll_ = true;
  bool dragging_ = false;
  bool horizontalWanted_ = true;
  bool verticalWanted_ = true;
  float verticalThumbRatio_ = 0.0f;
  float horizontalThumbRatio_ = 0.0f;
  uint32_t backgroundColor_ = kDefaultBackground;
  float horizontalBarOffset_ = 2.0f;
  float verticalBarOffset_ = 2.0f;
  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t contentWidth_ = 0;
  int32_t contentHeight_ = 0;
  int32_t contentBaseX_ = 0;
  int32_t contentBaseY_ = 0;
  int32_t contentOffsetX_ = 0;
  int32_t contentOffsetY_ = 0;
  int32_t wheelStep_ = 10;
  std::array<Callback, kCallbackCount> callbacks_{};
  PanelRef panel_;
  IntrusivePtr<SceneNode> panelNode_;
  IntrusivePtr<SceneNode> backgroundNode_;
  IntrusivePtr<GUIComponent> dragLayer_;
  // The content changed since it was last measured.
  bool contentDirty_ = false;
  // System-timer milliseconds of the last update; -1 before the first.
  int64_t lastUpdateTime_ = -1;
  double horizontalCarry_ = 0.0;
  double verticalCarry_ = 0.0;
};

}  // namespace qlx
