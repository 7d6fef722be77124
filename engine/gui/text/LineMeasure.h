#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/scene/text/LineCodeStream.h"
#include "engine/scene/text/RichTextLine.h"

namespace qlx {

class Font;
class SceneNode;
class TextLinePen;

// The width MeasureText gives one line (no line break in it) that grows at its end, each piece laid once:
// the pen, the line codes and the laid bounds carry on from one measure to the next. Alignment only
// moves the laid line, so a centred or right-aligned line is measured the same way.
class LineMeasure {
 public:
  explicit LineMeasure(int32_t slot);
  ~LineMeasure();

  // Appends text and answers the line's width, MeasureText(slot, line).x.
  float Extend(std::u16string_view text);
  // Appends text, laid with the next Extend.
  void Append(std::u16string_view text);
  // Empties the line.
  void Clear();

 private:
  void StartPen(const IntrusivePtr<Font>& font);
  // Adds the bounds of what was laid under the node.
  static void Include(const IntrusivePtr<SceneNode>& node, Vector2f& min, Vector2f& max, bool& any);
  float PlacedWidth(const Vector2f& min, const Vector2f& max, bool any) const;

  const int32_t slot_;
  std::u16string unlaid_;
  LineCodeStream codes_;
  // The line's text without its line codes, and their settings.
  RichTextLine line_;
  IntrusivePtr<Font> font_;
  std::unique_ptr<TextLinePen> pen_;
  // The node the next settled piece is laid under.
  IntrusivePtr<SceneNode> piece_;
  // line_.text[0, settled_) is laid; its bounds as the line node's GetBounds gives them.
  size_t settled_ = 0;
  Vector2f min_;
  Vector2f max_;
  bool any_ = false;
};

}  // namespace qlx
