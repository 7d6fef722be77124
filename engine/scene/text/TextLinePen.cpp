/*
 * Lays a string as scene nodes under a line node while a pen moves along the row. Walk reads the
 * characters, offers closed "#{...}" codes to ApplyCode and sends the remaining characters to
 * PlaceGlyph; glyphs, icons and links all end in Place, which adds the node and advances the pen.
 * Pen, colour, shadow type and laid spans last between calls, so RunSettled can go on where it
 * stopped. The gradient lives in the font, not in the nodes' colour argument, so it has to be
 * cleared after a walk.
 */
#include "engine/scene/text/TextLinePen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/text/TextConversion.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/MarkupNumber.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

// The caller's colour and shadow type are kept beside the current ones, because "#{!}" and "#{~}"
// return to them.
TextLinePen::TextLinePen(Font& font, uint32_t color, int32_t shadowType, uint32_t shadowColor)
    : font_(font),
      callerColor_(color),
      callerShadowType_(shadowType),
      callerShadowColor_(shadowColor),
      color_(color),
      shadowType_(shadowType) {}

void TextLinePen::Run(std::u16string_view text, const IntrusivePtr<SceneNode>& lineNode, bool markup) {
  line_ = lineNode.get();
  Walk(text, 0, markup, false);
  EndGradient();
}

size_t TextLinePen::RunSettled(std::u16string_view text, size_t from,
                               const IntrusivePtr<SceneNode>& lineNode) {
  line_ = lineNode.get();
  ResumeGradient();
  const size_t stop = Walk(text, from, true, true);
  EndGradient();
  return stop;
}

void TextLinePen::RunTail(std::u16string_view text, size_t from,
                          const IntrusivePtr<SceneNode>& lineNode) const {
  // A pen of its own without the laid spans: no code follows from, so none is asked.
  TextLinePen tail(font_, callerColor_, callerShadowType_, callerShadowColor_);
  // The tail starts from copies of the pen's state, so nothing it lays moves this pen or enters
  // laid_.
  tail.line_ = lineNode.get();
  tail.x_ = x_;
  tail.y_ = y_;
  tail.color_ = color_;
  tail.shadowType_ = shadowType_;
  // This pen sets and clears the gradient, since the new pen's own flags are false and it would do
  // neither.
  ResumeGradient();
  tail.Walk(text, from, true, false);
  EndGradient();
}

size_t TextLinePen::Walk(std::u16string_view text, size_t from, bool markup, bool stopUnsettled) {
  const size_t length = text.size();
  for (size_t i = from; i < length; ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      x_ = 0.0f;
      // Spans belong to one row; kept, they would block tab stops on the next row.
      laid_.Clear();
      y_ = std::clamp(y_ + font_.GetLineHeight(), -kPenLimit, kPenLimit);
      continue;
    }
    // This must come before the search for "}": an unclosed "#{" would otherwise lose its "#" at
    // once, though text still to come may complete the code.
    if (markup && c == u'#' && stopUnsettled && IsUnsettled(text, i)) return i;
    // A code needs four characters from its "#": "#{" , content and "}".
    if (markup && c == u'#' && i + 3 < length && text[i + 1] == u'{') {
      const size_t close = text.find(u'}', i + 2);
      if (close == std::u16string_view::npos) continue;  // the "#" is skipped, the "{" follows as text
      // In "a#{!}b" i is 1 and close is 4, so the content is "!" and the walk goes on at "b". When
      // ApplyCode answers false, the "#" is drawn and the rest follows character by character, so
      // the code shows as written.
      if (ApplyCode(text.substr(i + 2, close - i - 2), i)) {
        i = close;
        continue;
      }
    }
    PlaceGlyph(c, i);
  }
  return length;
}

// A "#{}" that ends the text is unsettled too: Walk draws it as text now, but would read it as a
// code once another character follows.
bool TextLinePen::IsUnsettled(std::u16string_view text, size_t i) {
  if (i + 1 == text.size()) return true;
  return text[i + 1] == u'{' && (i + 3 >= text.size() || text.find(u'}', i + 2) == std::u16string_view::npos);
}

void TextLinePen::ResumeGradient() const {
  if (gradientSet_) font_.SetGradient(gradient_[0], gradient_[1], gradient_[2], gradient_[3]);
}

// gradientUsed_ is set only by a code with several colours, so a pen that met none leaves the
// font's gradient alone.
void TextLinePen::EndGradient() const {
  if (gradientUsed_) font_.SetGradient(0, 0, 0, 0);
}

bool TextLinePen::ApplyCode(std::u16string_view content, size_t i) {
  const char16_t first = content.empty() ? u'\0' : content.front();
  if (first == u'!') {
    ApplyColors(content);
    return true;
  }
  if (first == u'~') {
    shadowType_ = content.size() == 1 ? callerShadowType_ : ParseMarkupInt(content.substr(1));
    return true;
  }
  if (first == u'^') {
    if (content.size() > 1 && content[1] == u'^') {
      // The number is a fraction of the reference width, rounded to a whole pixel: with a width of
      // 1000, "#{^^0.25}" gives floor(250.5) = 250.
      SetTabStop(std::floor(ParseMarkupFloat(content.substr(2)) * ReferenceSize::Width() + 0.5));
    } else {
      SetTabStop(ParseMarkupInt(content.substr(1)));
    }
    return true;
  }
  if (first == u'<' || first == u'*') {
    // A move relative to the pen, not checked against laid_ as a tab stop is.
    SetPenX(static_cast<double>(x_) + ParseMarkupInt(content.substr(1)));
    return true;
  }
  if (first == u':') return PlaceLink(content, i);
  return PlaceIcon(content, i);
}

void TextLinePen::ApplyColors(std::u16string_view content) {
  if (content.size() == 1) {
    color_ = callerColor_;
    gradient_ = {0, 0, 0, 0};
    // Marked as set although all corners are 0, so that ResumeGradient repeats the reset before
    // the next piece.
    gradientSet_ = true;
    font_.SetGradient(0, 0, 0, 0);
    return;
  }
  // "#{!red!blue}" fills two entries, and the loop further down copies blue into the last two.
  // Words after the fourth are not read.
  uint32_t colors[4] = {0, 0, 0, 0};
  int32_t count = 0;
  size_t start = 1;
  ColorManager& manager = ColorManager::Instance();
  while (count < 4) {
    const size_t bar = content.find(u'!', start);
    const std::u16string_view word =
        content.substr(start, bar == std::u16string_view::npos ? bar : bar - start);
    colors[count++] = manager.GetColor(WideToUtf8(word), color_);
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
  // A single colour changes only color_; a gradient set earlier stays in force.
  if (count == 1) {
    color_ = colors[0];
    return;
  }
  // Corners without a colour repeat the last one given.
  for (int32_t k = count; k < 4; ++k) colors[k] = colors[count - 1];
  gradient_ = {colors[0], colors[1], colors[2], colors[3]};
  gradientSet_ = true;
  gradientUsed_ = true;
  font_.SetGradient(colors[0], colors[1], colors[2], colors[3]);
}

bool TextLinePen::PlaceIcon(std::u16string_view content, size_t i) {
  IconManager& icons = IconManager::Instance();
  const std::string token = WideToUtf8(content);
  IntrusivePtr<Icon> icon = icons.FindIcon(token);
  // False sends the code back to Walk to be drawn as plain text.
  if (!icon) return false;
  IntrusivePtr<SceneNode> node = icons.CreateIconNode(token, color_, shadowType_, callerShadowColor_,
                                                      !RichTextSettings::IsDisabledCaption());
  if (!node) return false;
  Place(node, Vector2f(-icon->GetOrigin().x, font_.GetLineHeight() / 2.0f), node->GetPosition()->z,
        icon->GetSize().x, i);
  return true;
}

bool TextLinePen::PlaceLink(std::u16string_view content, size_t i) {
  // The style takes the colour and shadow in force at this point, so the same link text under
  // another colour is a different style.
  const TextStyle style(std::u16string(content), IntrusivePtr<Font>(&font_), color_,
                        shadowType_ != -1 ? callerShadowColor_ : 0u);
  IntrusivePtr<TextObject> object = RichTextSettings::CreateLink(style);
  if (!object) return false;
  IntrusivePtr<SceneNode> node = object->CloneNode();
  if (!node) return false;
  const Vector2f& min = object->GetBoundsMin();
  const Vector2f& max = object->GetBoundsMax();
  // Shifting by -min.x puts the left edge of the measured bounds at the pen, and the bounds' width
  // becomes the advance.
  Place(node, Vector2f(-min.x, font_.GetLineHeight() / 2.0f), node->GetPosition()->z, max.x - min.x, i);
  return true;
}

void TextLinePen::PlaceGlyph(char16_t character, size_t i) {
  IntrusivePtr<SceneNode> node = font_.CreateGlyphNode(character, color_, shadowType_, callerShadowColor_);
  IntrusivePtr<Font::Character> glyph = font_.GetGlyph(character);
  // A character without a glyph still gets its node placed and moves the pen by one pixel.
  if (!glyph) {
    Place(node, Vector2f(), 0.0f, 1.0f, i);
    return;
  }
  Place(node, Vector2f(glyph->width / 2.0f, glyph->height / 2.0f), 0.0f, glyph->width, i);
}

void TextLinePen::Place(const IntrusivePtr<SceneNode>& node, const Vector2f& offset, float zBase,
                        float advance, size_t i) {
  // Depth falls with the index in the whole text, so pieces get the same depths as one run: with
  // zBase 0, index 0 lies at -0.02 and index 100 at -0.04.
  node->SetPosition(Vector3f(x_ + offset.x, y_ + offset.y, zBase - 0.02f - static_cast<float>(i) / 5000.0f),
                    true);
  node->SetLayer(line_->GetLayer(), true);
  node->SetVivid(true);
  line_->AddChild(node);
  // The span needs the old x_, so it is recorded before the pen moves.
  if (advance > 0.0f) laid_.Add(x_, x_ + advance);
  SetPenX(static_cast<double>(x_) + advance);
}

void TextLinePen::SetTabStop(double x) {
  if (!std::isfinite(x)) return;
  // Back into a gap the pen jumped over is fine (a column drawn after its right neighbour); back onto
  // what this line already laid would overprint it, so the text goes on one space after the pen.
  if (x < x_ && laid_.Covers(static_cast<float>(x))) {
    // With the pen at 120, a space 4 wide and a stop at 50 that is already covered, the text goes
    // on at 124.
    x = static_cast<double>(x_) + font_.GetCharWidth(u' ');
    if (line_ != nullptr) line_->SetTabStopPassed(true);
  }
  SetPenX(x);
}

void TextLinePen::SetPenX(double x) {
  // Checked before the clamp, because a NaN compares false with both limits and would pass through
  // it.
  if (!std::isfinite(x)) return;
  x_ = static_cast<float>(std::clamp<double>(x, -kPenLimit, kPenLimit));
}

}  // namespace qlx
