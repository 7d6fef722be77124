#include "client/app/LookControls.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

using Box = LookBox;

// Two hit areas lie on each other where they share a box at least this wide and high.
constexpr int32_t kLeastOverlap = 2;
// A control wholly inside one this many times its size lies on a clickable ground.
constexpr int64_t kGround = 2;

// Whether the control is a ground the other one lies on: it holds the other's hit area, is at least kGround
// times its size and shows no text of its own.
bool IsGround(const LookView& view, int32_t c, const Box& area, const Box& other) {
  return Box::Intersect(area, other).Area() == other.Area() && area.Area() >= kGround * other.Area() &&
         view.Measure(c).text.IsEmpty();
}

// A glyph lies under a screen above where components of screens above own at least this many pixels of its
// box.
constexpr int64_t kLeastCoveredGlyph = 4;

// Whether the owner is a component of a screen above the given one.
bool IsOfScreenAbove(const LookParts& parts, const LookParts::Owner* owner, int32_t screen) {
  return owner != nullptr && owner->component >= 0 && !parts.IsFree(owner->component) &&
         parts.Components()[static_cast<size_t>(owner->component)].screen > screen;
}

// Reports the control when screens above cover glyphs of its caption, however little of its hit area they
// cover: "Optio" left of a window's edge. Names the screen of the component owning most of those glyphs.
void CaptionCovered(const LookView& view, int32_t c, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const int32_t screen = parts.Components()[static_cast<size_t>(c)].screen;
  std::map<int32_t, int64_t> covers;
  int32_t glyphs = 0;
  int32_t covered = 0;
  for (const LookView::Glyph& glyph : view.Glyphs()) {
    const LookParts::Owner& owner = parts.Owners()[glyph.owner];
    if (parts.Lines()[static_cast<size_t>(glyph.line)].component != c || !owner.caption) continue;
    ++glyphs;
    const Box box = Box::Intersect(glyph.box, view.Window());
    int64_t under = 0;
    for (int32_t y = box.y1; y < box.y2; ++y) {
      for (int32_t x = box.x1; x < box.x2; ++x) {
        const LookParts::Owner* above = view.OwnerAt(view.Pixel(x, y));
        if (!IsOfScreenAbove(parts, above, screen)) continue;
        ++under;
        ++covers[above->component];
      }
    }
    if (under >= kLeastCoveredGlyph) ++covered;
  }
  if (covered == 0) return;
  const int32_t most = MostPixels(covers);
  findings.push_back(view.Finding(
      c, "covered",
      "caption by " +
          parts.ScreenNames()[static_cast<size_t>(parts.Components()[static_cast<size_t>(most)].screen)],
      std::to_string(covered) + " of " + std::to_string(glyphs) + " glyphs under " +
          parts.Components()[static_cast<size_t>(most)].subject));
}

// Reports the control when components of screens above own more than half of its hit area, naming the screen
// of the one owning most of it; else when they cover glyphs of its caption.
void Covered(const LookView& view, int32_t c, const Box& area, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const int32_t screen = parts.Components()[static_cast<size_t>(c)].screen;
  const Box seen = Box::Intersect(area, view.Window());
  if (seen.IsEmpty()) return;
  std::map<int32_t, int64_t> covers;
  int64_t covered = 0;
  for (int32_t y = seen.y1; y < seen.y2; ++y) {
    for (int32_t x = seen.x1; x < seen.x2; ++x) {
      const LookParts::Owner* owner = view.OwnerAt(view.Pixel(x, y));
      if (!IsOfScreenAbove(parts, owner, screen)) continue;
      ++covered;
      ++covers[owner->component];
    }
  }
  if (2 * covered <= area.Area()) {
    CaptionCovered(view, c, findings);
    return;
  }
  const int32_t most = MostPixels(covers);
  findings.push_back(view.Finding(
      c, "covered", "by " + parts.ScreenNames()[static_cast<size_t>(parts.Components()[most].screen)],
      std::to_string(covered * 100 / area.Area()) + "% of " + area.Text() + " under " +
          parts.Components()[static_cast<size_t>(most)].subject));
}

}  // namespace

void LookControls::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const auto& components = parts.Components();
  // The shown controls with their hit areas, screen by screen.
  std::vector<std::pair<int32_t, Box>> controls;
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    if (parts.IsFree(c) || !components[i].clickable || !view.IsShown(c)) continue;
    const Box area = view.ClickArea(c);
    if (area.IsEmpty()) continue;
    controls.emplace_back(c, area);
    if (components[i].enabled && parts.TakesInput(components[i].screen) &&
        components[i].screen + 1 < static_cast<int32_t>(parts.ScreenNames().size()))
      Covered(view, c, area, findings);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const auto& [a, areaA] = controls[i];
      const auto& [b, areaB] = controls[j];
      if (components[static_cast<size_t>(a)].screen != components[static_cast<size_t>(b)].screen) break;
      if (parts.Holds(a, b) || parts.Holds(b, a)) continue;
      const Box both = Box::Intersect(areaA, areaB);
      if (both.x2 - both.x1 < kLeastOverlap || both.y2 - both.y1 < kLeastOverlap) continue;
      // A control on a clickable ground (a panel without text that takes clicks around its buttons) lies on
      // it by design.
      if (IsGround(view, a, areaA, areaB) || IsGround(view, b, areaB, areaA)) continue;
      const bool aFirst =
          components[static_cast<size_t>(a)].subject <= components[static_cast<size_t>(b)].subject;
      findings.push_back(view.Finding(
          aFirst ? a : b, "overlap",
          "hit area with " + components[static_cast<size_t>(aFirst ? b : a)].subject, both.Text()));
    }
  }
}

}  // namespace qlx
