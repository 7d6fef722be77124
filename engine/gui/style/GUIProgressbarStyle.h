#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/GUISomeStyle.h"

namespace qlx {

class SceneNode;
class XMLElement;

// The look of a progress bar: background, fill and the indicator steps.
class GUIProgressbarStyle : public GUISomeStyle {
 public:
  // One indicator step: a static and an animated node, either possibly null.
  using IndicatorStep = std::pair<IntrusivePtr<SceneNode>, IntrusivePtr<SceneNode>>;

  GUIProgressbarStyle() = default;
  explicit GUIProgressbarStyle(const IntrusivePtr<XMLElement>& element);

  int32_t GetKind() const override { return kProgressbar; }

  // A frame of the bar's length from a piece: the piece at -length/2, a mirrored copy (scale -1, 1) at
  // +length/2 and a one-pixel slice of its last column stretched between them, held by one node at the
  // piece's depth. Null without a piece.
  static IntrusivePtr<SceneNode> BuildPart(const IntrusivePtr<SceneNode>& piece, float length);

  IntrusivePtr<SceneNode> background;
  IntrusivePtr<SceneNode> foreground;
  // The fill gets end caps only above 0.9.
  float foregroundCornerWidth = 0.0f;
  float backgroundCornerWidth = 0.0f;
  std::vector<IndicatorStep> indicatorSteps;
};

}  // namespace qlx
