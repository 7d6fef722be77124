/*
 * Finds pictures stretched or squeezed against the shape of their texture region. Find filters the
 * frame's candidates by size, shape, part and visibility, gathers what is left in a map and turns
 * each entry into one finding. Off does the measuring from four numbers alone, without the frame.
 */
#include "client/app/LookAspect.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "client/app/LookBox.h"
#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

std::string SizeText(float width, float height) {
  // Adding a half before the cast rounds to the nearest whole number: 23.6 becomes "24".
  return std::to_string(static_cast<int64_t>(width + 0.5f)) + "x" +
         std::to_string(static_cast<int64_t>(height + 0.5f));
}

}  // namespace

double LookAspect::Off(int32_t drawnWidth, int32_t drawnHeight, float regionWidth, float regionHeight) {
  // A side of one pixel would leave zero once the possible extra pixel is taken off, so such sizes
  // count as matching.
  if (drawnWidth <= 1 || drawnHeight <= 1 || regionWidth <= 0.0f || regionHeight <= 0.0f) return 1.0;
  const double region = static_cast<double>(regionWidth) / static_cast<double>(regionHeight);
  // The widest and the narrowest shape the picture may have within the box.
  const double widest = static_cast<double>(drawnWidth) / static_cast<double>(drawnHeight - 1);
  const double narrowest = static_cast<double>(drawnWidth - 1) / static_cast<double>(drawnHeight);
  // A 60 × 8 region has the shape 7.5; drawn into 24 × 24 its widest shape is 24 / 23, about 1.04,
  // so the result is about 7.2.
  if (region > widest) return region / widest;
  if (region < narrowest) return narrowest / region;
  return 1.0;
}

void LookAspect::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const LookFrame& frame = view.Frame();
  const LookParts& parts = view.Parts();
  struct Shown {
    LookBox first;
    int32_t count = 0;
  };
  // The key holds subject, path and region size; the sorted map also makes the order of findings
  // independent of the drawing order.
  std::map<std::tuple<std::string, std::string, std::string>, Shown> shown;
  for (const LookFrame::ShapedPicture& picture : frame.shapedPictures) {
    if (picture.owner >= frame.wholes.size() || picture.owner >= parts.Owners().size()) continue;
    if (picture.width < kLeastSide || picture.height < kLeastSide) continue;
    // The shape is taken from the bounds before clipping, since a clip cuts a picture without
    // distorting it. The clipped box serves only the test for visible pixels below.
    const LookBox& drawn = frame.wholes[picture.owner];
    const int32_t width = drawn.x2 - drawn.x1;
    const int32_t height = drawn.y2 - drawn.y1;
    if (width < kLeastSide || height < kLeastSide ||
        Off(width, height, picture.width, picture.height) <= kMostOff)
      continue;
    const LookParts::Owner& owner = parts.Owners()[picture.owner];
    if (owner.part == LookParts::Part::kGlyph || owner.part == LookParts::Part::kShadow) continue;
    const int32_t c = owner.component;
    if (c >= 0 && !view.IsShown(c)) continue;
    if (!view.Draws(picture.owner, LookBox::Intersect(frame.boxes[picture.owner], view.Window()))) continue;
    const std::string subject = c >= 0 ? parts.Components()[static_cast<size_t>(c)].subject
                                       : "scene@" + std::to_string(picture.layer);
    Shown& entry = shown[{subject, picture.path, SizeText(picture.width, picture.height)}];
    // Only the first box is kept; later ones raise the count, so three pictures read as the first
    // "and 2 more".
    if (entry.count++ == 0) entry.first = drawn;
  }
  for (const auto& [what, entry] : shown) {
    const auto& [subject, path, region] = what;
    std::string figures = region + " drawn " + entry.first.Text();
    if (entry.count > 1) figures += " and " + std::to_string(entry.count - 1) + " more";
    findings.push_back(LookFinding{subject, "aspect", path, figures});
  }
}

}  // namespace qlx
