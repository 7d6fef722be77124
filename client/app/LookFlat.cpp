/*
 * Reports small flat quads that stay bare on screen. Find discards plain pictures by visibility
 * and by the shape of their drawn box, then scans the owner buffer inside the window for pixels
 * the quad owns and for anything drawn over it. The owned pixels are summed by subject and path,
 * so several quads of one picture on one component make a single finding.
 */
#include "client/app/LookFlat.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

// Whether the box is a bar or a line: one side at least kBarRatio times the other.
bool IsBar(const LookBox& box) {
  const int64_t w = box.x2 - box.x1;
  const int64_t h = box.y2 - box.y1;
  // A 40 × 10 box is a bar, since 40 >= 4 * 10; a 39 × 10 box is not.
  return std::max(w, h) >= LookFlat::kBarRatio * std::min(w, h);
}

}  // namespace

void LookFlat::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookFrame& frame = view.Frame();
  const LookParts& parts = view.Parts();
  const LookBox& window = view.Window();
  std::map<std::pair<std::string, std::string>, int64_t> shown;
  for (const LookFrame::MissingPicture& plain : frame.plainPictures) {
    if (plain.owner >= frame.boxes.size() || plain.owner >= parts.Owners().size()) continue;
    const int32_t c = parts.Owners()[plain.owner].component;
    if (c >= 0 && !view.IsShown(c)) continue;
    const LookBox& drawn = frame.boxes[plain.owner];
    if (drawn.IsEmpty() || IsBar(drawn) || drawn.x2 - drawn.x1 > kLargestMark ||
        drawn.y2 - drawn.y1 > kLargestMark)
      continue;
    // What it owns of the window; anything else drawn on it makes it a plate or a ground.
    const LookBox box = LookBox::Intersect(drawn, window);
    int64_t owned = 0;
    bool under = false;
    // The break below leaves only the inner loop, so the outer one tests the flag too.
    for (int32_t y = box.y1; y < box.y2 && !under; ++y) {
      for (int32_t x = box.x1; x < box.x2; ++x) {
        const uint32_t id = frame.owners[view.Pixel(x, y)];
        if (id == plain.owner) {
          ++owned;
        } else if (id > plain.owner && !view.UnderPointer(x, y)) {
          under = true;
          break;
        }
      }
    }
    // Nothing is owned, for instance, when the box lies outside the window and the loops do not
    // run.
    if (under || owned == 0) continue;
    const std::string subject =
        c >= 0 ? parts.Components()[static_cast<size_t>(c)].subject : "scene@" + std::to_string(plain.layer);
    shown[{subject, plain.path}] += owned;
  }
  for (const auto& [what, pixels] : shown)
    findings.push_back(
        LookFinding{what.first, "placeholder", "plain " + what.second, std::to_string(pixels) + " px"});
}

}  // namespace qlx
