/*
 * Lays out the text in a node of its own and wraps that node in a hint frame, which is what the
 * caller gets.
 */
#include "client/battle/BuildMapHintText.h"

#include "engine/core/base/Vector2.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/HintNode.h"

namespace qlx {

namespace {

constexpr int32_t kMapHintFont = 1;
constexpr uint32_t kMapHintColour = 0xFFFFFFFFu;
constexpr int32_t kMapHintShadow = 0;
constexpr uint32_t kMapHintShadowColour = 0xFF000000u;

}  // namespace

IntrusivePtr<SceneNode> BuildMapHintText(std::u16string_view text) {
  // Returns before any frame is made, so callers must be ready for null instead of an empty plate.
  if (text.empty()) return nullptr;
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, kMapHintFont, kMapHintColour, kMapHintShadow, kMapHintShadowColour);
  Vector2f size;
  return CreateHintFrame(node, size, 0);
}

}  // namespace qlx
