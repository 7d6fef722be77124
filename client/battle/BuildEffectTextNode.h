#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// The tag that marks the status node under an effect text as an effect child.
inline constexpr int64_t kEffectChildTag = 0x45464643;

// A column of effect texts: the headline (font 2) at (0, 0), then line 2 and line 1 (font 1) stacked
// upwards, 20 px above a headline and 15 px above line 2; the first present line stands at (0, 0). The
// extra node (may be null) is tagged as an effect child and added last.
IntrusivePtr<SceneNode> BuildEffectTextNode(std::u16string_view line1, std::u16string_view line2,
                                            std::u16string_view headline,
                                            const IntrusivePtr<SceneNode>& extra);

}  // namespace qlx
