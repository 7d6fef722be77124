/*
 * Lays out a link's text, measures it and hangs it under a thin underline quad sized from that
 * measurement, then wraps the pair in a text object carrying the link's value.
 */
#include "client/net/links/LinkTextObject.h"

#include <string>

#include "engine/core/base/Vector2.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

namespace {

constexpr float kLinkDepth = -0.2f;
constexpr uint32_t kLinkShadowColour = 0xFF000000u;
constexpr int32_t kDefaultShadow = -1;

}  // namespace

IntrusivePtr<TextObject> BuildLinkTextObject(std::u16string_view shown, std::u16string_view value,
                                             const TextStyle& style, uint32_t textColour,
                                             uint32_t underlineColour) {
  auto text = MakeIntrusive<SceneNode>();
  if (!BuildRichText(shown, text, style.GetFontType(), textColour, kDefaultShadow, kLinkShadowColour))
    return nullptr;
  text->SetPositionXYZ(0.0f, 0.0f, kLinkDepth);
  text->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, true);
  // The bounds are read after the text is positioned and aligned, because the width and offset of
  // the underline derive from them.
  Vector2f min;
  Vector2f max;
  text->GetBounds(min, max, true, true);
  const float width = max.x - min.x;
  const float height = max.y - min.y + 2.0f;

  VisualProperties line(width, 1.0f, -1.0f, -1.0f);
  // Text 16 units tall gives a height of 18 with the 2 added above, so the anchor is 2 - 9 = -7.
  line.anchory = 2.0f - height * 0.5f;
  line.SetColor(underlineColour);
  // The text keeps its own colour.
  line.colorappliestochild = false;
  auto underline = MakeIntrusive<SceneNode>();
  underline->SetVisualProperties(line);
  // The underline is the parent, so the text object needs just this one node to hold both.
  underline->AddChild(text);
  underline->SetPositionXYZ(0.0f, 0.0f, kLinkDepth);

  auto object = MakeIntrusive<TextObject>(underline, style.text, true, Vector2f());
  object->LinkText() = std::u16string(value);
  return object;
}

}  // namespace qlx
