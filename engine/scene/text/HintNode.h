#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// The frame of a hint is this much larger than its text, in pixels.
inline constexpr Vector2f kHintPadding{12.0f, 10.0f};
inline constexpr uint32_t kHintBackgroundColor = 0xAA000000u;
inline constexpr int32_t kHintLayer = 101;

// A markup text laid out in slot 0 (white, no shadow) and framed; size receives the text's size.
IntrusivePtr<SceneNode> CreateHintNode(std::u16string_view text, Vector2f& size, int64_t delayMs);

// Frames a laid-out text node: a background behind it when it is larger than 2 × 2 pixels, a wrapper
// that moves it to the origin when its bounds start left of or above −1, and with a delay above 10 ms a
// fade-in that starts after the delay. Everything goes to the hint layer. Null for a null node.
IntrusivePtr<SceneNode> CreateHintFrame(const IntrusivePtr<SceneNode>& textNode, Vector2f& size,
                                        int64_t delayMs);

}  // namespace qlx
