#include "client/app/LookPictures.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

namespace {

using Box = LookBox;
using Part = LookParts::Part;

// A picture lies on a text where the pixels it owns there span at least this much each way.
constexpr int32_t kLeastSpan = 2;

// Whether the box runs across the whole height of the other: a ground the line lies on, not a bar across it.
bool SpansHeight(const Box& outer, const Box& inner) { return outer.y1 <= inner.y1 && outer.y2 >= inner.y2; }

bool IsSpaceOrTab(char16_t character) {
  return character == u' ' || character == u'\t' || character == u'\u00A0';
}

// The widget (a list, a grid) the component lies in: the nearest component up that is a widget's root; -1
// for none.
int32_t WidgetOf(const LookParts& parts, int32_t c) {
  for (int32_t at = c; at >= 0; at = parts.Components()[static_cast<size_t>(at)].parent) {
    const GUIComponent* component = parts.Components()[static_cast<size_t>(at)].component;
    const GUIBaseObject* widget = component != nullptr ? component->GetWidget() : nullptr;
    if (widget != nullptr && widget->GetRoot().get() == component) return at;
  }
  return -1;
}

// Where a picture lies on the line: nowhere, wherever it owns a pixel, or only on the line's glyphs (an icon
// of the line: beside them it is the line's own).
enum class Verdict : uint8_t { kOff, kOn, kOnGlyphs };

class PicturesOnLine {
 public:
  // box: the line's glyph box across, the rows its glyphs show in up and down.
  PicturesOnLine(const LookView& view, int32_t line, uint32_t firstGlyph, const Box& box)
      : view_(view),
        parts_(view.Parts()),
        text_(parts_.Lines()[static_cast<size_t>(line)].component),
        firstGlyph_(firstGlyph),
        box_(box) {
    // The line's glyphs but blanks, each narrowed by the least span on either side: an icon between two
    // glyphs may touch them.
    for (const LookView::Glyph& glyph : view.Glyphs()) {
      if (glyph.line != line || IsSpaceOrTab(parts_.Owners()[glyph.owner].character)) continue;
      const Box narrowed{glyph.box.x1 + kLeastSpan, glyph.box.y1, glyph.box.x2 - kLeastSpan, glyph.box.y2};
      if (!narrowed.IsEmpty()) glyphs_.push_back(narrowed);
    }
  }

  Verdict Judge(uint32_t id) const {
    const auto& owners = parts_.Owners();
    if (id >= owners.size() || id >= view_.Frame().boxes.size()) return Verdict::kOff;
    const LookParts::Owner& owner = owners[id];
    if (owner.part == Part::kGlyph || owner.part == Part::kShadow) return Verdict::kOff;
    const int32_t picture = owner.component;
    const bool ground = SpansHeight(view_.Frame().boxes[id], box_);
    if (picture == text_) {
      // Its own icons lie beside its glyphs; a component's own pictures are its plate, and a free text's
      // plate runs across its lines.
      if (owner.part == Part::kIcon) return Verdict::kOnGlyphs;
      return parts_.IsFree(text_) && !ground ? Verdict::kOn : Verdict::kOff;
    }
    if (picture >= 0 && !parts_.IsFree(picture) && !parts_.IsFree(text_)) {
      const auto& components = parts_.Components();
      if (components[static_cast<size_t>(picture)].screen > components[static_cast<size_t>(text_)].screen ||
          parts_.Holds(picture, text_) ||
          (WidgetOf(parts_, text_) >= 0 && WidgetOf(parts_, text_) == WidgetOf(parts_, picture)))
        return Verdict::kOff;
    }
    return id > firstGlyph_ || !ground ? Verdict::kOn : Verdict::kOff;
  }

  bool IsOnGlyph(int32_t x, int32_t y) const {
    return std::any_of(glyphs_.begin(), glyphs_.end(), [x, y](const Box& glyph) {
      return x >= glyph.x1 && x < glyph.x2 && y >= glyph.y1 && y < glyph.y2;
    });
  }

 private:
  const LookView& view_;
  const LookParts& parts_;
  const int32_t text_;
  const uint32_t firstGlyph_;
  const Box box_;
  std::vector<Box> glyphs_;
};

// The rows the line's glyphs own pixels in, within its glyph box; empty when none shows.
Box GlyphRows(const LookView& view, int32_t line, const Box& box) {
  int32_t top = box.y2;
  int32_t bottom = box.y1;
  for (int32_t y = box.y1; y < box.y2; ++y) {
    for (int32_t x = box.x1; x < box.x2; ++x) {
      const LookParts::Owner* owner = view.OwnerAt(view.Pixel(x, y));
      if (owner == nullptr || owner->line != line || owner->part != Part::kGlyph) continue;
      top = std::min(top, y);
      bottom = y + 1;
      break;
    }
  }
  return Box{box.x1, top, box.x2, bottom};
}

}  // namespace

void LookPictures::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const LookFrame& frame = view.Frame();
  std::vector<uint32_t> firstGlyph(parts.Lines().size(), UINT32_MAX);
  for (const LookView::Glyph& glyph : view.Glyphs()) {
    uint32_t& first = firstGlyph[static_cast<size_t>(glyph.line)];
    first = std::min(first, glyph.owner);
  }
  // By text and picture: the box of the pixels the picture owns on the text's lines.
  std::map<std::pair<int32_t, std::string>, Box> found;
  std::vector<std::pair<uint32_t, Verdict>> judged;
  for (size_t l = 0; l < parts.Lines().size(); ++l) {
    const int32_t line = static_cast<int32_t>(l);
    const int32_t text = parts.Lines()[l].component;
    if (text < 0 || !view.IsShown(text)) continue;
    const Box lineBox = Box::Intersect(view.LineBox(line), view.Window());
    const Box box = GlyphRows(view, line, lineBox);
    if (box.IsEmpty()) continue;
    const PicturesOnLine pictures(view, line, firstGlyph[l], box);
    judged.clear();
    for (int32_t y = lineBox.y1; y < lineBox.y2; ++y) {
      for (int32_t x = lineBox.x1; x < lineBox.x2; ++x) {
        const uint32_t id = frame.owners[view.Pixel(x, y)];
        if (id == 0 || view.UnderPointer(x, y)) continue;
        auto verdict =
            std::find_if(judged.begin(), judged.end(), [id](const auto& v) { return v.first == id; });
        if (verdict == judged.end()) {
          judged.emplace_back(id, pictures.Judge(id));
          verdict = judged.end() - 1;
        }
        const bool on = verdict->second == Verdict::kOnGlyphs ? pictures.IsOnGlyph(x, y)
                        : verdict->second == Verdict::kOn     ? y >= box.y1 && y < box.y2
                                                              : false;
        if (!on) continue;
        const int32_t picture = parts.Owners()[id].component;
        Box& where = found[{text, picture == text ? std::string("of itself")
                                  : picture >= 0  ? parts.Components()[static_cast<size_t>(picture)].subject
                                                  : std::string("scene")}];
        where = Box::Unite(where, Box{x, y, x + 1, y + 1});
      }
    }
  }
  for (const auto& [what, box] : found) {
    if (box.x2 - box.x1 < kLeastSpan || box.y2 - box.y1 < kLeastSpan) continue;
    findings.push_back(view.Finding(what.first, "overlap", "picture " + what.second, box.Text()));
  }
}

}  // namespace qlx
