/*
 * Turns a caption into markup text and then into a scene node. A style with a large enough box
 * either wraps the text to it or, with wrapping off, may shrink the finished node to its width; a
 * smaller box causes neither. Build puts the style's gradient on the font for the time of the
 * layout and clears it before it returns the node.
 */
#include "engine/gui/component/CaptionBuilder.h"

#include <string>
#include <vector>

#include "engine/core/base/Vector2.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/DisabledCaptionGuard.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

bool HasBox(const CaptionStyle& style) { return style.width > 10.0f && style.height > 5.0f; }

std::u16string Decimal(uint64_t value) { return Utf8ToWide(std::to_string(value)); }

}  // namespace

std::u16string CaptionBuilder::Markup(const std::u16string& caption, const CaptionStyle& style) {
  std::u16string text;
  if (HasBox(style) && style.wrap) {
    std::u16string joined;
    std::vector<std::u16string> lines;
    WrapText(joined, caption, style.width, style.fontSlot, 0, &lines);
    const std::u16string code = u"#[*" + Decimal(static_cast<uint32_t>(style.horizontalAlign)) + u"]";
    for (size_t i = 0; i < lines.size(); ++i) {
      // A line that is just a break is added bare: "a", a break and "b" give two breaks between a
      // and b, so one empty line shows.
      if (lines[i] == u"\n") {
        text += lines[i];
        continue;
      }
      if (i > 0) text += u'\n';
      text += code + lines[i];
    }
  } else {
    text = caption;
  }
  // The background code goes before the first alignment code: color 255 with alignment 1 starts
  // the text with "#[!255]#[*1]".
  if (style.bgColor != 0) text = u"#[!" + Decimal(style.bgColor) + u"]" + text;
  return text;
}

IntrusivePtr<SceneNode> CaptionBuilder::Build(const std::u16string& caption, CaptionStyle& style,
                                              bool disabled) {
  const IntrusivePtr<Font> font = Font::GetByIndex(style.fontSlot);
  if (!font) {
    LogLine(LogLevel::Error) << "GUIComponent::SetCaption"
                             << ": font not found: " << style.fontSlot;
    return nullptr;
  }
  font->SetGradient(style.colors[0], style.colors[1], style.colors[2], style.colors[3]);
  auto node = MakeIntrusive<SceneNode>();
  node->SetVivid(true);
  node->SetPosition(Vector3f(0.0f, 0.0f, -3.0f), true);
  {
    // The block ends the guard right after the layout, so the disabled state covers this text
    // alone.
    const DisabledCaptionGuard guard(disabled);
    BuildRichText(Markup(caption, style), node, style.fontSlot, style.color, style.shadowType,
                  style.shadowColor);
  }
  if (HasBox(style) && !style.wrap) {
    Vector2f min;
    Vector2f max;
    node->GetBounds(min, max, true, false);
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    if (width > 0.0f && height > 0.0f) {
      const float sx = style.width / width;
      // Both axes take the width factor to keep the proportions: a 200 by 20 text in a 100 by 40
      // box has the factors 0.5 and 2, so both scales become 0.5. Nothing shrinks when the height
      // is the tighter side.
      if (sx < 0.99f && sx < style.height / height) style.scaleX = style.scaleY = sx;
    }
  }
  node->SetScale(Vector2f(style.scaleX, style.scaleY), true);
  node->SetRotation(style.rotation, true);
  node->SetAlignedPosition(Vector2f(-style.offset.x, -style.offset.y), style.horizontalAlign,
                           style.verticalAlign, false);
  font->SetGradient(0, 0, 0, 0);
  return node;
}

}  // namespace qlx
