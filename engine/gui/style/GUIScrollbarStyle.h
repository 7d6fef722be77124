#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/style/CursorParts.h"
#include "engine/gui/style/GUISomeStyle.h"

namespace qlx {

class SceneNode;
class XMLElement;

// The look and sounds of a scroll bar: track, indicator, arrows and the three-part slider.
class GUIScrollbarStyle : public GUISomeStyle {
 public:
  using CursorParts = ::qlx::CursorParts;

  GUIScrollbarStyle() = default;
  // Reads a "scrollbar" element; a later child of the same name replaces the earlier.
  explicit GUIScrollbarStyle(const IntrusivePtr<XMLElement>& element);

  int32_t GetKind() const override { return kScrollbar; }

  // A slider node of the parts for the requested length: caps around a centre stretched over the rest.
  // A length below the parts' height is raised to it.
  static void BuildSlider(const CursorParts& parts, IntrusivePtr<SceneNode>& slider, float& length);

  int32_t backgroundFillType = 0;
  IntrusivePtr<SceneNode> background;
  int32_t indicatorFillType = 0;
  IntrusivePtr<SceneNode> indicator;
  IntrusivePtr<SceneNode> arrow;
  IntrusivePtr<SceneNode> arrowHighlighted;
  CursorParts cursor;
  CursorParts cursorHighlighted;
  std::string mouseInSound;
  std::string clickSound;
  float arrowHeight = 0.0f;
  float arrowWidth = 0.0f;
};

}  // namespace qlx
