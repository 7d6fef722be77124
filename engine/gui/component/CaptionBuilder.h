#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
struct CaptionStyle;

// Lays a component's caption out as a node in its caption style.
class CaptionBuilder {
 public:
  // The markup text: wrapped to the style's box (each line led by its alignment code) when the box is
  // set and wrapping is on, behind the line background code when the style has one.
  static std::u16string Markup(const std::u16string& caption, const CaptionStyle& style);
  // A vivid node at z -3 holding the laid-out text, scaled, rotated and aligned; a text too wide for the
  // box (wrapping off) shrinks the style's scale. Null, after a log line, when the style's font is missing.
  static IntrusivePtr<SceneNode> Build(const std::u16string& caption, CaptionStyle& style, bool disabled);
};

}  // namespace qlx
