#include "client/app/LookOverflow.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookView.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/WindowToGui.h"
#include "engine/gui/style/CaptionStyle.h"

namespace qlx {

namespace {

using Box = LookBox;

// Glyphs may reach this far past their component's box: across, the edges of antialiased strokes and a
// wrapped line's rounding; up and down, also the ascents and descents of a line in a box a line high.
constexpr int32_t kSlackAcross = 2;
constexpr int32_t kSlackDown = 3;

bool IsBlank(char16_t character) { return character == u' ' || character == u'\u00A0'; }

// Whether the clip cuts the glyph away: its middle lies left or right of the clip, its row's inside it.
bool IsCut(const Box& whole, const Box& clip) {
  if (whole.IsEmpty() || clip.IsEmpty()) return false;
  const int64_t middleX = int64_t{whole.x1} + whole.x2;
  const int64_t middleY = int64_t{whole.y1} + whole.y2;
  const bool rowShown = middleY >= 2 * int64_t{clip.y1} && middleY < 2 * int64_t{clip.y2};
  return rowShown && (middleX < 2 * int64_t{clip.x1} || middleX >= 2 * int64_t{clip.x2});
}

bool Inside(const Box& box, int32_t x, int32_t y) {
  return x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2;
}

// The box a caption is laid in (its width and height, aligned at its anchor as the caption is); empty for a
// caption without one, which is neither wrapped nor shrunk.
Box CaptionBox(const GUIComponent& component) {
  const CaptionStyle& style = component.GetCaptionStyle();
  if (!(style.width > 10.0f && style.height > 5.0f)) return {};
  const Vector3f world = component.GetWorldPosition();
  const float x = world.x - style.offset.x;
  const float y = world.y - style.offset.y;
  const float left = style.horizontalAlign == 1   ? x
                     : style.horizontalAlign == 2 ? x - style.width
                                                  : x - style.width / 2.0f;
  const float top = style.verticalAlign == 3   ? y
                    : style.verticalAlign == 4 ? y - style.height
                                               : y - style.height / 2.0f;
  const Vector2i from =
      GuiToWindow(Vector2i(static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top))));
  const Vector2i to = GuiToWindow(Vector2i(static_cast<int32_t>(std::ceil(left + style.width)),
                                           static_cast<int32_t>(std::ceil(top + style.height))));
  return Box{from.x, from.y, to.x, to.y};
}

// Where a component's caption may lie: its caption's box, else its own box when the caption is centred on
// it (a caption aligned to a side starts at the component's place, beside its box); with its own pictures
// (a pressed tab drawn wider than its box) and the slack. Empty when the caption has neither box.
Box Room(const LookView& view, int32_t c) {
  const GUIComponent& component = *view.Parts().Components()[static_cast<size_t>(c)].component;
  Box room = CaptionBox(component);
  if (room.IsEmpty() && component.GetCaptionStyle().horizontalAlign == 0) room = view.HitArea(c);
  if (room.IsEmpty()) return room;
  room = Box::Unite(room, view.Measure(c).pictures);
  return Box{room.x1 - kSlackAcross, room.y1 - kSlackDown, room.x2 + kSlackAcross, room.y2 + kSlackDown};
}

}  // namespace

void LookOverflow::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const LookFrame& frame = view.Frame();
  // By component: the room of its text, whether its glyphs show past it, and how many glyphs a clip cuts
  // where.
  std::map<int32_t, Box> rooms;
  std::set<int32_t> past;
  std::map<int32_t, std::pair<int32_t, Box>> cut;
  for (size_t id = 1; id < parts.Owners().size() && id < frame.boxes.size(); ++id) {
    const LookParts::Owner& owner = parts.Owners()[id];
    const int32_t c = owner.component;
    if (c < 0 || owner.part != LookParts::Part::kGlyph || parts.IsFree(c) || !view.IsShown(c) ||
        IsBlank(owner.character))
      continue;
    // Only a widget's clip cuts: a clip a screen's code puts around a view it pans (the lobby's map) cuts
    // what was scrolled past its edge, as a list's clip cuts a row below its last; and a box that shows
    // its horizontal bar cuts a line wider than itself by design.
    if (id < frame.wholes.size() && id < frame.clips.size() && IsCut(frame.wholes[id], frame.clips[id]) &&
        parts.InWidget(c) && !parts.InWidgetScrolledAcross(c)) {
      auto& [glyphs, box] = cut[c];
      ++glyphs;
      box = Box::Unite(box, frame.wholes[id]);
    }
    // Only a caption is laid in the component's box; text the code hangs on a component (a count at a
    // slot's corner) is placed where the code wants it.
    if (!owner.caption) continue;
    const Box inside = rooms.try_emplace(c, Room(view, c)).first->second;
    const Box shown = Box::Intersect(frame.boxes[id], view.Window());
    if (inside.IsEmpty() || shown.IsEmpty()) continue;
    if (past.contains(c) ||
        (shown.x1 >= inside.x1 && shown.y1 >= inside.y1 && shown.x2 <= inside.x2 && shown.y2 <= inside.y2))
      continue;
    for (int32_t y = shown.y1; y < shown.y2 && !past.contains(c); ++y) {
      for (int32_t x = shown.x1; x < shown.x2; ++x) {
        if (Inside(inside, x, y) || frame.owners[view.Pixel(x, y)] != id) continue;
        past.insert(c);
        break;
      }
    }
  }
  for (const int32_t c : past) {
    const Box text = Box::Intersect(view.Measure(c).text, view.Window());
    const Box& room = rooms[c];
    const Box box{room.x1 + kSlackAcross, room.y1 + kSlackDown, room.x2 - kSlackAcross, room.y2 - kSlackDown};
    findings.push_back(view.Finding(c, "overflow", "box", "text " + text.Text() + " box " + box.Text()));
  }
  for (const auto& [c, what] : cut) {
    const auto& [glyphs, box] = what;
    findings.push_back(view.Finding(
        c, "overflow", "clip", std::to_string(glyphs) + (glyphs == 1 ? " glyph " : " glyphs ") + box.Text()));
  }
}

}  // namespace qlx
