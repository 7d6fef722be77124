/*
 * Lays a hint's text out, measures it, then adds a background, a shift to the origin and a delayed
 * fade-in. The bounds are taken before the background joins the node, so the size handed back is
 * that of the text alone. A wrapper, when needed, becomes the result and carries the fade and the
 * layer.
 */
#include "engine/scene/text/HintNode.h"

#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"

namespace qlx {

IntrusivePtr<SceneNode> CreateHintNode(std::u16string_view text, Vector2f& size, int64_t delayMs) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, 0, 0xFFFFFFFFu, -1, 0xFF000000u);
  return CreateHintFrame(node, size, delayMs);
}

IntrusivePtr<SceneNode> CreateHintFrame(const IntrusivePtr<SceneNode>& textNode, Vector2f& size,
                                        int64_t delayMs) {
  if (!textNode) return nullptr;
  Vector2f min;
  Vector2f max;
  textNode->GetBounds(min, max, true, true);
  size = max - min;
  if (size.x > 2.0f && size.y > 2.0f) {
    auto background = MakeIntrusive<SceneNode>();
    // A 100 × 20 text gets a 112 × 30 background, anchored at half the padding (6, 5).
    VisualProperties looks(size.x + kHintPadding.x, size.y + kHintPadding.y, -1.0f, -1.0f);
    looks.anchorx = kHintPadding.x / 2.0f;
    looks.anchory = kHintPadding.y / 2.0f;
    looks.SetColor(kHintBackgroundColor);
    background->SetVisualProperties(looks);
    background->SetPosition(Vector3f(min.x, min.y, 0.01f), true);
    background->SetVivid(true);
    textNode->AddChild(background);
    textNode->SetLayer(textNode->GetLayer(), true);
  }
  IntrusivePtr<SceneNode> result = textNode;
  // Either side out of range shifts both: a minimum of (-30, 4) moves the text by (30, -4).
  if (min.x < -1.0f || min.y < -1.0f) {
    result = MakeIntrusive<SceneNode>();
    result->SetTimer(textNode->GetTimer(), false, true);
    textNode->SetPosition(Vector3f(-min.x, -min.y, -1.0f), true);
    result->AddChild(textNode);
  }
  if (delayMs > 10) {
    result->SetAlpha(0);
    const int64_t now = result->Now();
    // The first keyframe holds the node transparent until the delay ends. A delay of 500 starts
    // the fade at 500 ms and completes it at 600.
    auto hidden = MakeIntrusive<Keyframe>(now + delayMs);
    hidden->SetColor(0x00FFFFFFu);
    result->AddKeyframe(hidden);
    auto shown = MakeIntrusive<Keyframe>(now + delayMs + 100);
    shown->SetColor(0xFFFFFFFFu);
    result->AddKeyframe(shown);
  }
  result->SetLayer(kHintLayer, true);
  return result;
}

}  // namespace qlx
