#include "client/app/LookPictures.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

using Box = LookBox;
using Part = LookParts::Part;

// A picture lies on a text where the pixels it owns there span at least this much each way.
constexpr int32_t kLeastSpan = 2;

// Whether the box runs across the whole height of the other: a ground the line lies on, not a bar across it.
bool SpansHeight(const Box& outer, const Box& inner) { return outer.y1 <= inner.y1 && outer.y2 >= inner.y2; }

class PicturesOnLine {
 public:
  // box: the line's glyph box across, its glyphs' rows up and down.
  PicturesOnLine(const LookView& view, int32_t line, uint32_t firstGlyph, const Box& box)
      : view_(view),
        parts_(view.Parts()),
        line_(line),
        text_(parts_.Lines()[static_cast<size_t>(line)].component),
        firstGlyph_(firstGlyph),
        box_(box) {}

  // Whether the owner's picture lies on the line.
  bool IsOnText(uint32_t id) const {
    const auto& owners = parts_.Owners();
    if (id >= owners.size() || id >= view_.Frame().boxes.size()) return false;
    const LookParts::Owner& owner = owners[id];
    if (owner.part == Part::kGlyph || owner.part == Part::kShadow) return false;
    const int32_t picture = owner.component;
    const bool ground = SpansHeight(view_.Frame().boxes[id], box_);
    if (picture == text_) {
      // A component's own pictures are its plate; a free text's plate runs across its lines.
      if (!parts_.IsFree(text_) || (owner.part == Part::kIcon && owner.line == line_)) return false;
      return !ground;
    }
    if (picture >= 0 && !parts_.IsFree(picture) && !parts_.IsFree(text_)) {
      const auto& components = parts_.Components();
      if (components[static_cast<size_t>(picture)].screen > components[static_cast<size_t>(text_)].screen ||
          parts_.Holds(picture, text_))
        return false;
    }
    return id > firstGlyph_ || !ground;
  }

 private:
  const LookView& view_;
  const LookParts& parts_;
  const int32_t line_;
  const int32_t text_;
  const uint32_t firstGlyph_;
  const Box box_;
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
  std::vector<std::pair<uint32_t, bool>> judged;
  for (size_t l = 0; l < parts.Lines().size(); ++l) {
    const int32_t line = static_cast<int32_t>(l);
    const int32_t text = parts.Lines()[l].component;
    if (text < 0 || !view.IsShown(text)) continue;
    const Box box = GlyphRows(view, line, Box::Intersect(view.LineBox(line), view.Window()));
    if (box.IsEmpty()) continue;
    const PicturesOnLine pictures(view, line, firstGlyph[l], box);
    judged.clear();
    for (int32_t y = box.y1; y < box.y2; ++y) {
      for (int32_t x = box.x1; x < box.x2; ++x) {
        const uint32_t id = frame.owners[view.Pixel(x, y)];
        if (id == 0 || view.UnderPointer(x, y)) continue;
        auto verdict =
            std::find_if(judged.begin(), judged.end(), [id](const auto& v) { return v.first == id; });
        if (verdict == judged.end()) {
          judged.emplace_back(id, pictures.IsOnText(id));
          verdict = judged.end() - 1;
        }
        if (!verdict->second) continue;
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
