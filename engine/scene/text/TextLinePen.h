#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/scene/text/LaidSpans.h"

namespace qlx {

class Font;
class SceneNode;

// The walk of Font::BuildTextLine over one line: the pen, the current colour and shadow type, and the
// placing of glyph, icon and link nodes under the line node.
class TextLinePen {
 public:
  // Pen positions are kept within ±kPenLimit pixels; non-finite moves are ignored.
  static constexpr float kPenLimit = 65536.0f;

  TextLinePen(Font& font, std::u16string_view text, const IntrusivePtr<SceneNode>& lineNode, uint32_t color,
              int32_t shadowType, uint32_t shadowColor);

  void Run(bool markup);

 private:
  // Applies the inline code "#{content}" that starts at index i; false when it is to be drawn as text.
  bool ApplyCode(std::u16string_view content, size_t i);
  void ApplyColors(std::u16string_view content);
  bool PlaceIcon(std::u16string_view content, size_t i);
  bool PlaceLink(std::u16string_view content, size_t i);
  void PlaceGlyph(char16_t character, size_t i);
  void Place(const IntrusivePtr<SceneNode>& node, const Vector2f& offset, float zBase, float advance,
             size_t i);
  void SetPenX(double x);
  // A tab stop "#{^x}": the pen moves to x, unless x lies on what this line already laid.
  void SetTabStop(double x);

  Font& font_;
  std::u16string_view text_;
  const IntrusivePtr<SceneNode>& lineNode_;
  const uint32_t callerColor_;
  const int32_t callerShadowType_;
  const uint32_t callerShadowColor_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  // What the glyphs, icons and links of the current row cover.
  LaidSpans laid_;
  uint32_t color_;
  int32_t shadowType_;
  bool gradientUsed_ = false;
};

}  // namespace qlx
