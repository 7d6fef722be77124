#pragma once

#include <array>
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

  TextLinePen(Font& font, uint32_t color, int32_t shadowType, uint32_t shadowColor);

  // Lays the whole text under the line node; a gradient a code set is cleared from the font at the end.
  void Run(std::u16string_view text, const IntrusivePtr<SceneNode>& lineNode, bool markup);

  // A markup line that grows at its end, laid in pieces (each under a node of its own) as Run lays it
  // whole. RunSettled lays text[from, stop) and answers stop: the first "#" whose meaning more text may
  // change (a last "#", a "#{" within the last three characters or without a "}" after it), else the
  // end. The next piece starts there.
  size_t RunSettled(std::u16string_view text, size_t from, const IntrusivePtr<SceneNode>& lineNode);
  // Lays text[from, end) as Run would after what RunSettled laid, and leaves the pen as it was; from is
  // RunSettled's stop, so what follows holds no code.
  void RunTail(std::u16string_view text, size_t from, const IntrusivePtr<SceneNode>& lineNode) const;

 private:
  // Lays text[from, end) under line_; with stopUnsettled it stops at the first unsettled "#".
  size_t Walk(std::u16string_view text, size_t from, bool markup, bool stopUnsettled);
  static bool IsUnsettled(std::u16string_view text, size_t i);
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
  // Between pieces the font keeps no gradient of this pen's: it is set again before the next piece.
  void ResumeGradient() const;
  void EndGradient() const;

  Font& font_;
  SceneNode* line_ = nullptr;
  const uint32_t callerColor_;
  const int32_t callerShadowType_;
  const uint32_t callerShadowColor_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  // What the glyphs, icons and links of the current row cover.
  LaidSpans laid_;
  uint32_t color_;
  int32_t shadowType_;
  // The corners the last colour code gave the font (all 0 after "#{!}"), once one did.
  std::array<uint32_t, 4> gradient_{};
  bool gradientSet_ = false;
  bool gradientUsed_ = false;
};

}  // namespace qlx
