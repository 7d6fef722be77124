#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"

namespace qlx {

class GUIComponent;
class GUIProgressbarStyle;
class SceneNode;
class XMLElement;

// A value from 0 to 1 drawn as a bar filled from its start: two frames, end caps and a still or scrolling
// fill from one of the style's indicator steps. Drawn horizontal; a vertical bar is turned by -90 degrees.
class GUIProgressBar : public GUIBaseObject {
 public:
  static constexpr float kVerticalTurn = -1.5707964f;
  // An animation step comes this long after the last one or later.
  static constexpr int64_t kAnimationStepMs = 25;
  static constexpr float kDefaultWrapWidth = 256.0f;
  // Smaller value changes are ignored.
  static constexpr float kValueEpsilon = 0.001f;

  // What a "progressbar" element declares.
  struct Layout;

  // The layout constructor: reads the geometry and, once the elements are built, the position, value,
  // indicator step and animation.
  GUIProgressBar(GUIComponent& owner, const IntrusivePtr<XMLElement>& element);
  ~GUIProgressBar() override;
  GUIProgressBar(const GUIProgressBar&) = delete;
  GUIProgressBar& operator=(const GUIProgressBar&) = delete;

  // Lets layouts declare "progressbar" elements.
  static void Register();

  int32_t GetKind() const override { return kKindProgressBar; }
  // Moves the scrolling fill one step when its time has come.
  void Update() override;

  // Builds the root, the container and the parts and registers the bar with the owner's screen; false,
  // with a warning, without a style.
  bool CreateElements(GUIComponent& owner, const IntrusivePtr<GUIProgressbarStyle>& style, float length,
                      float thickness, bool vertical);
  // The style's last indicator step; -1 without steps.
  int32_t GetIndicatorMax() const;
  // Clamped to 0..1; NaN and changes below 0.001 change nothing.
  void SetValue(float value);
  // False, with nothing changed, for a step outside the style's steps.
  bool SetIndicator(int32_t step);
  // Pixels per animation step; 0 is a still fill.
  void SetAnimation(int32_t speed);
  void BuildBackground();
  void BuildIndicator();

  const IntrusivePtr<GUIProgressbarStyle>& GetStyle() const { return style_; }
  float GetValue() const { return value_; }
  int32_t GetIndicator() const { return indicator_; }
  int32_t GetAnimation() const { return speed_; }
  float GetTextureOffset() const { return textureOffset_; }
  float GetWrapWidth() const { return wrapWidth_; }
  float GetLength() const { return length_; }
  float GetThickness() const { return thickness_; }
  bool IsVertical() const { return vertical_; }
  const IntrusivePtr<SceneNode>& GetContainer() const { return container_; }
  const IntrusivePtr<SceneNode>& GetFill() const { return fill_; }
  const IntrusivePtr<SceneNode>& GetAnimatedFill() const { return animatedFill_; }
  const IntrusivePtr<SceneNode>& GetForegroundFrame() const { return foregroundFrame_; }
  const IntrusivePtr<SceneNode>& GetBackgroundFrame() const { return backgroundFrame_; }

 private:
  void ReleaseNodes();
  // The fill node keeps its layer above the frames when the owner re-applies its layers.
  void KeepFillLayer();

  IntrusivePtr<GUIProgressbarStyle> style_;
  int64_t lastAnimationTime_ = 0;
  bool vertical_ = true;
  float value_ = 0.0f;
  int32_t indicator_ = 0;
  int32_t speed_ = 0;
  float textureOffset_ = 0.0f;
  float length_ = 0.0f;
  float thickness_ = 0.0f;
  float wrapWidth_ = kDefaultWrapWidth;
  IntrusivePtr<SceneNode> fill_;
  IntrusivePtr<SceneNode> animatedFill_;
  IntrusivePtr<SceneNode> foregroundFrame_;
  IntrusivePtr<SceneNode> backgroundFrame_;
  IntrusivePtr<SceneNode> container_;
};

}  // namespace qlx
