#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"

namespace qlx {

class GUIComponent;
class GUIScrollbarStyle;
class SceneNode;
class XMLElement;

// One integer value between 0 and a range, shown as two arrows, a track with an optional background and
// fill indicator, and a slider whose length is a fraction of the track. The bar is built vertical; a
// horizontal bar is the same bar with its root node turned by -pi/2, so its local +y is world +x. Every
// change the user makes is reported through the change callback.
class GUIScrollBar : public GUIBaseObject {
 public:
  using Callback = void (*)(const IntrusivePtr<GUIScrollBar>& bar);

  static constexpr float kHorizontalRotation = -1.5707964f;
  static constexpr int32_t kDefaultPageStep = 6;

  // The layout constructor: a "scrollbar" element of a component.
  GUIScrollBar(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  // Built from code with the named style; the callback is kept only when the bar could be built.
  GUIScrollBar(GUIComponent& owner, const std::string& styleName, bool vertical, float size,
               Callback callback);
  ~GUIScrollBar() override;
  GUIScrollBar(const GUIScrollBar&) = delete;
  GUIScrollBar& operator=(const GUIScrollBar&) = delete;

  // Lets layouts declare "scrollbar" elements.
  static void Register();

  int32_t GetKind() const override { return kKindScrollBar; }
  // Dragging: the drag layer is enabled while it lasts and catches the mouse.
  void SetActive(bool active) override;
  bool IsActive() const override { return dragging_; }
  void SetHint(const std::u16string& hint) override;

  // Resets the bar and builds its components below the owner; false, with a warning, without a style.
  bool CreateElements(GUIComponent& owner, const IntrusivePtr<GUIScrollbarStyle>& style, float size,
                      bool vertical);
  // Track, arrows, slider and hit rectangles from the size and the thumb ratio, then the value again.
  void UpdateLayout();

  // Clamps to 0..range and places the slider; unchanged and not forced does nothing. Never calls the
  // callback.
  void SetValue(int32_t value, bool force);
  int32_t GetValue() const { return value_; }
  // A negative range is taken as 0.
  void SetRange(int32_t range);
  int32_t GetRange() const { return range_; }
  // Slider length as a fraction of the track, clamped to 0..1 (not finite: 0).
  void SetThumbRatio(float ratio);
  float GetThumbRatio() const { return thumbRatio_; }
  // Steps are kept as absolute values.
  void SetStep(int32_t step);
  int32_t GetStep() const { return pageStep_; }
  void SetArrowStep(int32_t step);
  int32_t GetArrowStep() const { return arrowStep_; }
  void SetClickAsPageStep(bool on) { clickAsPageStep_ = on; }
  bool IsClickAsPageStep() const { return clickAsPageStep_; }
  // Whether the fill indicator shows; off expires it at its next update, on builds it again when it had
  // expired.
  void SetIndicatorShown(bool on);
  bool IsIndicatorShown() const { return indicatorShown_; }
  // The whole length, arrows included (not finite: 0).
  void SetSize(float size);
  float GetSize() const { return size_; }
  void SetVisible(bool visible);
  void SetCallback(Callback callback) { callback_ = callback; }

  // Moves towards the pointer (screen pixels): by a page, or to the nearest value; then the callback.
  void MoveCursorTo(int32_t x, int32_t y, bool pageStep);
  // The indicator covers the track from its start to the slider's centre.
  void UpdateIndicator();

  bool IsVertical() const { return vertical_; }
  float GetTrackLength() const { return trackLength_; }
  float GetCursorLength() const { return cursorLength_; }
  float GetCursorWidth() const { return cursorWidth_; }
  float GetArrowWidth() const { return arrowWidth_; }
  float GetArrowHeight() const { return arrowHeight_; }
  float GetGrabOffset() const { return grabOffset_; }
  const IntrusivePtr<GUIScrollbarStyle>& GetStyle() const { return style_; }
  const IntrusivePtr<GUIComponent>& GetArrow1() const { return arrow1_; }
  const IntrusivePtr<GUIComponent>& GetArrow2() const { return arrow2_; }
  const IntrusivePtr<GUIComponent>& GetCursor() const { return cursor_; }
  const IntrusivePtr<GUIComponent>& GetDragLayer() const { return dragLayer_; }
  const IntrusivePtr<SceneNode>& GetBackground() const { return background_; }
  const IntrusivePtr<SceneNode>& GetIndicator() const { return indicator_; }

  // Handlers of the bar's components; each reaches the bar as the sender's widget.
  static void OnArrowClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnTrackClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCursorPressed(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCursorMouseOut(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDragMove(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDragRelease(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

 private:
  static GUIScrollBar* BarOf(const IntrusivePtr<GUIComponent>& sender);
  void ReleaseElements();
  void StretchBackground();
  void CallBack();
  // Track length minus slider length.
  float FreeLength() const { return trackLength_ - cursorLength_; }

  Callback callback_ = nullptr;
  int32_t pageStep_ = kDefaultPageStep;
  int32_t arrowStep_ = 1;
  bool clickAsPageStep_ = true;
  IntrusivePtr<GUIScrollbarStyle> style_;
  IntrusivePtr<GUIComponent> arrow1_;
  IntrusivePtr<GUIComponent> arrow2_;
  IntrusivePtr<GUIComponent> cursor_;
  IntrusivePtr<GUIComponent> dragLayer_;
  IntrusivePtr<SceneNode> background_;
  IntrusivePtr<SceneNode> indicator_;
  bool indicatorShown_ = true;
  bool vertical_ = true;
  int32_t range_ = 1;
  int32_t value_ = 0;
  float thumbRatio_ = 0.0f;
  float arrowWidth_ = 0.0f;
  float arrowHeight_ = 0.0f;
  float cursorWidth_ = 0.0f;
  float cursorLength_ = 0.0f;
  float size_ = 0.0f;
  float trackLength_ = 0.0f;
  float grabOffset_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace qlx
