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

// How far above a cell's anchor a map bubble's point lies: just over the health bar of a unit standing there.
constexpr float kMapBubbleLift = 80.0f;

// A text bubble over the battle map inside a holder node: its box stands centred just above the point the
// holder marks (placed by the caller), without a tail; KeepBubbleInside keeps it there, within the window and
// below the battle screen's top line of texts, or beside its unit where there is no room above it
// (MapBubbleBeside).
IntrusivePtr<SceneNode> MakeMapBubble(const std::u16string& text, bool animate);

// Whether a bubble marking the point is shown: the point lies inside the window (edges included). A bubble
// pinned at the window's edge would point at empty ground, so one whose point has left the window hides.
bool BubblePointInView(Vector2f window, Vector2f point);

// The move that brings a box, given relative to the point it marks, inside the window less a margin of 4
// pixels: along each axis towards the inside until its nearer edge lies on the margin; a box longer than
// that keeps its left or top edge on it.
Vector2f BubbleShiftInside(Vector2f window, Vector2f point, const TextBox& box);

// Whether two boxes share more than an edge.
bool BoxesOverlap(const TextBox& a, const TextBox& b);

// The move along x that brings a box left of another (a panel at the window's right), 4 pixels apart: 0 when
// they do not overlap; none when the box would then leave the window's left margin.
std::optional<float> BubbleShiftLeftOf(Vector2f window, const TextBox& box, const TextBox& other);

// The move up, left or right, whichever takes the fewest pixels (up first, then left, at equal distance),
// that brings a box off each of the others (other units' health bars and heads), 2 pixels apart, and keeps it
// within the room: 0 when it lies on none; none when no such move along one axis exists.
std::optional<Vector2f> BubbleShiftOff(const TextBox& room, const TextBox& box,
                                       const std::vector<TextBox>& others);

// How far a map bubble beside its unit keeps from the point's vertical line: half a figure and a gap.
constexpr float kMapBubbleBeside = 26.0f;

// Where a map bubble of the size stands, relative to its point, when its box above the point would cross the
// top line (top: the y the box keeps below): beside its unit, its left edge kMapBubbleBeside right of the
// point, or its right edge as far left of it where the right side leaves the window's margin or lies on
// stayOff (the player list) and the left side does neither; its middle level with the figure's middle
// (kMapBubbleLift / 2 below the point), yet its top not above top and its bottom within the window's margin.
// With room on neither side it stands centred below the unit's feet (kMapBubbleLift and a gap of 3 below the
// point), for KeepBubbleInside to bring inside the window, and 4 pixels below stayOff where it would lie on
// stayOff once inside.
TextBox MapBubbleBeside(Vector2f window, Vector2f point, Vector2f size, float top,
                        const std::optional<TextBox>& stayOff = std::nullopt);

// Hides the bubble of a MakeMarkBubble holder whose point lies outside the window (BubblePointInView) or
// whose box, kept inside, would lie on keepOff (the pointer's hint: its plate never has a text through it);
// otherwise shows it, moves it by BubbleShiftInside, off the others (BubbleShiftOff; it stays where it is
// when there is no such move) and then left of stayOff (the player list: BubbleShiftLeftOf; hidden where
// there is no room) and returns where its box then lies. None for a hidden bubble, a holder without a bubble
// or with nothing drawn.
std::optional<TextBox> KeepBubbleInside(SceneNode& holder, Vector2f window,
                                        const std::optional<TextBox>& keepOff = std::nullopt,
                                        const std::optional<TextBox>& stayOff = std::nullopt,
                                        const std::vector<TextBox>& others = {});

// The vertical middle of a banner of the size, centred across the window: the window's middle when it
// overlaps none of the boxes, else the nearest place inside the window, just above or below a box, that
// overlaps none (the upper one of two as near); the middle when there is no such place.
float BannerMiddleY(Vector2f window, Vector2f banner, const std::vector<TextBox>& boxes);

}  // namespace qlx
