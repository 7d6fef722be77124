/*
 * Turns one frame's per-pixel owner ids and per-owner boxes into measurements for each component,
 * text line and screen. The constructor runs Measure() once, and the queries then read the stored
 * results or look up single pixels in the frame. Boxes tell where something may draw, while owned
 * pixels tell what ended up visible; a screen's visibility is judged from both. The view holds
 * references to the parts and the frame, so both must outlive it.
 */
#include "client/app/LookView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/app/LookFrame.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/debug/ComponentDump.h"
#include "engine/gui/input/WindowToGui.h"
#include "engine/scene/node/KeyframeNode.h"

namespace qlx {

LookView::LookView(const LookParts& parts, const LookFrame& frame)
    : parts_(parts), frame_(frame), window_{0, 0, frame.width, frame.height}, windowWidth_(frame.width) {
  Measure();
}

const LookParts::Owner* LookView::OwnerAt(size_t pixel) const {
  const uint32_t id = frame_.owners[pixel];
  // Id 0 stands for no owner, and an id past the owner table is treated the same way.
  return id != 0 && id < parts_.Owners().size() ? &parts_.Owners()[id] : nullptr;
}

bool LookView::IsOwn(size_t pixel, int32_t c, Part part) const {
  const LookParts::Owner* owner = OwnerAt(pixel);
  return owner != nullptr && owner->component == c && owner->part == part;
}

// The box must already lie inside the window, because the pixel index is formed without clipping.
bool LookView::Draws(uint32_t owner, const Box& box) const {
  for (int32_t y = box.y1; y < box.y2; ++y) {
    for (int32_t x = box.x1; x < box.x2; ++x) {
      if (frame_.owners[Pixel(x, y)] == owner) return true;
    }
  }
  return false;
}

bool LookView::UnderPointer(int32_t x, int32_t y) const {
  for (const Box& box : frame_.pointer) {
    if (x >= box.x1 && x < box.x2 && y >= box.y1 && y < box.y2) return true;
  }
  return false;
}

bool LookView::IsShown(int32_t c) const {
  // The free text test goes first, so a free text's screen is never used as an index.
  return parts_.IsFree(c) || IsScreenShown(parts_.Components()[static_cast<size_t>(c)].screen);
}

bool LookView::IsBackdrop(int32_t c, const Box& box) const {
  return !parts_.Components()[static_cast<size_t>(c)].interactive &&
         Box::Intersect(Measure(c).text, window_).IsEmpty() && box.x1 <= 0 && box.y1 <= 0 &&
         box.x2 >= frame_.width && box.y2 >= frame_.height;
}

LookView::Box LookView::HitArea(int32_t c) const {
  const GUIComponent* component = parts_.Components()[static_cast<size_t>(c)].component;
  if (component == nullptr) return {};
  const std::optional<ComponentDump::Rect> rect = ComponentDump::WindowRect(*component);
  if (!rect) return {};
  // The rectangle comes as position and size, the box holds corners: {10, 20, 30, 40} becomes {10,
  // 20, 40, 60}.
  return Box{(*rect)[0], (*rect)[1], (*rect)[0] + (*rect)[2], (*rect)[1] + (*rect)[3]};
}

LookView::Box LookView::ClickArea(int32_t c) const {
  const Box area = HitArea(c);
  const GUIComponent* component = parts_.Components()[static_cast<size_t>(c)].component;
  // HitArea returns a default box for a null component, so the emptiness test has to come before
  // the node is read.
  if (area.IsEmpty() || !component->GetNode()) return area;
  // As the component's hit test reads it: a clip of a pixel or less clips nothing.
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  component->GetNode()->GetEffectiveClipRect(x1, y1, x2, y2, nullptr);
  if (std::fabs(x2 - x1) <= 1.0f || std::fabs(y2 - y1) <= 1.0f) return area;
  const Vector3f world = component->GetWorldPosition();
  // Rounding goes outwards, so a partly covered GUI unit stays clickable: a clip from 10.4 to 20.2
  // becomes 10 to 21 before the conversion to window pixels.
  const Vector2i from = GuiToWindow(Vector2i(static_cast<int32_t>(std::floor(world.x + x1)),
                                             static_cast<int32_t>(std::floor(world.y + y1))));
  const Vector2i to = GuiToWindow(
      Vector2i(static_cast<int32_t>(std::ceil(world.x + x2)), static_cast<int32_t>(std::ceil(world.y + y2))));
  return Box::Intersect(area, Box{from.x, from.y, to.x, to.y});
}

LookFinding LookView::Finding(int32_t c, const std::string& kind, const std::string& detail,
                              const std::string& figures) const {
  return LookFinding{parts_.Components()[static_cast<size_t>(c)].subject, kind, detail, figures};
}

// Works in three steps whose order matters: owner boxes give the extents, the pixel pass gives the
// owned counts, and the screen pass needs both.
void LookView::Measure() {
  const auto& components = parts_.Components();
  const auto& owners = parts_.Owners();
  measures_.assign(components.size(), Measured());
  screenShown_.assign(parts_.ScreenNames().size(), false);
  lineBoxes_.assign(parts_.Lines().size(), Box());
  plated_.assign(components.size(), false);
  // Starts at 1 because id 0 has no owner, and stops at the shorter of the two tables.
  for (size_t id = 1; id < frame_.boxes.size() && id < owners.size(); ++id) {
    const LookParts::Owner& owner = owners[id];
    if (owner.component < 0 || frame_.boxes[id].IsEmpty()) continue;
    Measured& measure = measures_[static_cast<size_t>(owner.component)];
    measure.drawn = Box::Unite(measure.drawn, frame_.boxes[id]);
    if (owner.part == Part::kPicture) {
      plated_[static_cast<size_t>(owner.component)] = true;
      measure.pictures = Box::Unite(measure.pictures, frame_.boxes[id]);
    }
    // Only glyphs go further. Their line number indexes lineBoxes_, so it must be a valid line of
    // the parts.
    if (owner.part != Part::kGlyph) continue;
    measure.text = Box::Unite(measure.text, frame_.boxes[id]);
    Box& line = lineBoxes_[static_cast<size_t>(owner.line)];
    line = Box::Unite(line, frame_.boxes[id]);
    glyphs_.push_back(Glyph{owner.line, static_cast<uint32_t>(id), frame_.boxes[id]});
  }
  // Sorting by line and then by left edge puts each line's glyphs in one contiguous run, which
  // Glyphs() promises.
  std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) {
    return a.line != b.line ? a.line < b.line : a.box.x1 < b.box.x1;
  });
  const size_t count = static_cast<size_t>(frame_.width) * static_cast<size_t>(frame_.height);
  for (size_t pixel = 0; pixel < count; ++pixel) {
    const LookParts::Owner* owner = OwnerAt(pixel);
    if (owner == nullptr || owner->component < 0) continue;
    // Glyph and picture pixels both count here, whichever part of the component owns them.
    ++measures_[static_cast<size_t>(owner->component)].owned;
  }
  // A screen is shown unless it owns no pixel and screens above it own every pixel of where it draws.
  std::vector<Box> spans(screenShown_.size());
  for (size_t c = 0; c < components.size(); ++c) {
    // Free texts belong to no screen and must not reach the index below.
    if (parts_.IsFree(static_cast<int32_t>(c))) continue;
    const size_t screen = static_cast<size_t>(components[c].screen);
    if (measures_[c].owned > 0) screenShown_[screen] = true;
    // Clipping to the window keeps the pixel indices of the search below within the frame.
    spans[screen] = Box::Unite(spans[screen], Box::Intersect(measures_[c].drawn, window_));
  }
  for (size_t screen = 0; screen < screenShown_.size(); ++screen) {
    // A screen that draws nothing inside the window has an empty span and stays not shown.
    if (screenShown_[screen] || spans[screen].IsEmpty()) continue;
    for (int32_t y = spans[screen].y1; y < spans[screen].y2 && !screenShown_[screen]; ++y) {
      for (int32_t x = spans[screen].x1; x < spans[screen].x2; ++x) {
        const LookParts::Owner* owner = OwnerAt(Pixel(x, y));
        // One pixel not owned by a higher screen is enough to show this one. For screen 1, a pixel
        // of screen 0, of a free text or of no owner proves that it is not fully covered; if
        // screen 2 owns the whole span, it stays hidden.
        if (owner == nullptr || owner->component < 0 || parts_.IsFree(owner->component) ||
            components[static_cast<size_t>(owner->component)].screen <= static_cast<int32_t>(screen)) {
          screenShown_[screen] = true;
          break;
        }
      }
    }
  }
}

}  // namespace qlx
