/*
 * Stacks up to three lines of text under one parent node, starting at the bottom with the headline
 * and moving up by the step of each line added. Empty lines take no room. The parent is returned
 * even when it has no children.
 */
#include "client/battle/BuildEffectTextNode.h"

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

constexpr int32_t kHeadlineFont = 2;
constexpr int32_t kLineFont = 1;
constexpr float kHeadlineStep = 20.0f;
constexpr float kLineStep = 15.0f;
constexpr uint32_t kEffectTextColour = 0xFFFFFFFFu;
// A dark rim all around, as wide as the headline's bold strokes: the figures rise over light ground as over
// dark.
constexpr int32_t kEffectTextShadow = Font::kShadowWideOutline;
constexpr uint32_t kEffectTextShadowColour = 0xFF000000u;

}  // namespace

IntrusivePtr<SceneNode> BuildEffectTextNode(std::u16string_view line1, std::u16string_view line2,
                                            std::u16string_view headline,
                                            const IntrusivePtr<SceneNode>& extra) {
  auto node = MakeIntrusive<SceneNode>();
  float y = 0.0f;
  const auto addLine = [&node, &y](std::u16string_view text, int32_t font, float step) {
    if (text.empty()) return;
    auto line = MakeIntrusive<SceneNode>();
    line->SetPosition(Vector3f(0.0f, y, 0.0f), true);
    BuildRichText(text, line, font, kEffectTextColour, kEffectTextShadow, kEffectTextShadowColour);
    node->AddChild(line);
    y -= step;
  };
  addLine(headline, kHeadlineFont, kHeadlineStep);
  addLine(line2, kLineFont, kLineStep);
  addLine(line1, kLineFont, 0.0f);
  // The extra node keeps its own position, as the column's height is not applied to it. The tag
  // lets it be told apart from the text lines.
  if (extra) {
    extra->SetTag(kEffectChildTag);
    node->AddChild(extra);
  }
  return node;
}

}  // namespace qlx
