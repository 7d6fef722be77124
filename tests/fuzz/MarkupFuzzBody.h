#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/BuildRichText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/RichTextSettings.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "engine/scene/text/TruncateMarkupText.h"

namespace qlx::fuzz {

// Aborts when a node of the tree sits at a non-finite place.
inline void CheckFinite(const HierarchyNode& node) {
  if (const auto* transform = dynamic_cast<const TransformNode*>(&node)) {
    const Vector3f& p = *transform->GetWorldPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  }
  for (const auto& child : node.ChildSnapshot()) CheckFinite(*child);
}

// Hostile UTF-16 text (the bytes in pairs, low byte first) through every stripping mask, the link-safe
// stripping, truncation and the layout with the block font, the sample icons and a link factory.
// Aborts on a non-finite position or when the layout of link-safe text reaches the link factory.
inline void RunMarkup(const uint8_t* data, size_t size) {
  if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
  if (IconManager::Instance().Size() == 0) IconManager::Instance().Load("/-gui/icons.xml");
  if (!ColorManager::Instance().GetSelectedSet()) ColorManager::Instance().Load("/-gui/colors.xml");
  int32_t calls = 0;
  RichTextSettings::SetLinkFactory([&calls](const TextStyle& style) -> IntrusivePtr<TextObject> {
    ++calls;
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    return MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
  });

  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const uint32_t inputMask = size >= 2 ? static_cast<uint32_t>(data[0] | (data[1] << 8)) : 0u;
  for (uint32_t mask :
       {0x0001u, 0x0002u, 0x0004u, 0x0008u, 0x0010u, 0x0020u, 0x4000u, 0x0100u, 0x0200u, 0x0400u, 0x0800u,
        0x8000u, 0x1000u, 0x2000u, kStripAll, kStripAllButLinks, kStripLinks, inputMask}) {
    if (StripMarkup(text, mask).size() > text.size()) std::abort();
  }
  const size_t length = size >= 3 ? data[2] : 0u;
  const std::u16string cut = TruncateMarkupText(text, length);
  if (cut.size() > length || text.compare(0, cut.size(), cut) != 0) std::abort();

  auto parent = MakeIntrusive<SceneNode>();
  BuildRichText(text, parent, static_cast<int32_t>(inputMask & 3u), 0xFFFFFFFFu,
                static_cast<int32_t>(inputMask % 7) - 1, 0xFF000000u);
  CheckFinite(*parent);

  const std::u16string safe = StripLinkMarkup(text);
  calls = 0;
  auto safeParent = MakeIntrusive<SceneNode>();
  BuildRichText(safe, safeParent, 0, 0xFFFFFFFFu, 0, 0xFF000000u);
  if (calls != 0) std::abort();
  CheckFinite(*safeParent);
  RichTextSettings::SetLinkFactory(nullptr);
}

}  // namespace qlx::fuzz
