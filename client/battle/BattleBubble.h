#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// A box in scene coordinates: the window's middle is (0, 0), y grows downwards.
struct TextBox {
  Vector2f min;
  Vector2f max;
};

// A text bubble (MusicSwitcher::MakeTextBubble) inside a holder node. The caller places the holder at the
// point the bubble marks, sets its layer and adds or registers it; KeepBubbleInside moves the bubble within
// the holder.
IntrusivePtr<SceneNode> MakeMarkBubble(const std::u16string& text, int32_t placement, int32_t side,
                                       bool animate);

// The move that brings a box, given relative to the point it marks, inside the window less a margin of 4
// pixels: along each axis towards the inside until its nearer edge lies on the margin; a box longer than
// that keeps its left or top edge on it. A point outside the window keeps its box at the window's edge:
// a cut bubble reads as nothing, one at the edge still tells of what lies beyond.
Vector2f BubbleShiftInside(Vector2f window, Vector2f point, const TextBox& box);

// Moves the bubble of a MakeMarkBubble holder by BubbleShiftInside and returns where its box then lies;
// none for a holder without a bubble or with nothing drawn.
std::optional<TextBox> KeepBubbleInside(SceneNode& holder, Vector2f window);

// The vertical middle of a banner of the size, centred across the window: the window's middle when it
// overlaps none of the boxes, else the nearest place inside the window, just above or below a box, that
// overlaps none (the upper one of two as near); the middle when there is no such place.
float BannerMiddleY(Vector2f window, Vector2f banner, const std::vector<TextBox>& boxes);

}  // namespace qlx
