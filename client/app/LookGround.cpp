#include "client/app/LookGround.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/app/LookBox.h"
#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

using Box = LookBox;

// The screens whose ground covers the window: the start screens' drifting layers, the battle's map. The
// lobby's area ground is a backdrop that arrives with the area: it counts once it is drawn.
constexpr std::array<std::string_view, 2> kGroundScreens = {"MainMenuScreen", "GameScreen"};

// The topmost shown screen with a full-window ground; -1 for none. A screen that covers the window by design
// counts once it owns a pixel: on a frame where it draws nothing yet (the first after it was pushed), its
// ground is not missing but still to come.
int32_t GroundScreen(const LookView& view) {
  const LookParts& parts = view.Parts();
  const auto& components = parts.Components();
  std::vector<bool> draws(parts.ScreenNames().size(), false);
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    const auto screen = static_cast<size_t>(components[i].screen);
    if (!parts.IsFree(c) && screen < draws.size() && view.Measure(c).owned > 0) draws[screen] = true;
  }
  int32_t ground = -1;
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    if (parts.IsFree(c) || !view.IsShown(c) || components[i].screen <= ground) continue;
    const auto screen = static_cast<size_t>(components[i].screen);
    const bool byDesign = components[i].parent < 0 && screen < draws.size() && draws[screen] &&
                          LookGround::CoversTheWindow(parts.ScreenNames()[screen]);
    if (byDesign || (view.Measure(c).owned > 0 && view.IsBackdrop(c, view.Measure(c).drawn)))
      ground = components[i].screen;
  }
  return ground;
}

bool Touch(const Box& a, const Box& b) { return !Box::Intersect(a.Widened(1), b).IsEmpty(); }

// Adds the box to the region it touches, else as a region of its own.
void AddToRegions(const Box& box, std::vector<Box>& regions) {
  for (Box& region : regions) {
    if (Touch(region, box)) {
      region = Box::Unite(region, box);
      return;
    }
  }
  regions.push_back(box);
}

// Joins regions that grew to touch each other.
void JoinRegions(std::vector<Box>& regions) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < regions.size() && !joined; ++i) {
      for (size_t j = i + 1; j < regions.size(); ++j) {
        if (!Touch(regions[i], regions[j])) continue;
        regions[i] = Box::Unite(regions[i], regions[j]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
}

}  // namespace

bool LookGround::CoversTheWindow(const std::string& screen) {
  return std::find(kGroundScreens.begin(), kGroundScreens.end(), screen) != kGroundScreens.end();
}

void LookGround::Find(const LookView& view, std::vector<LookFinding>& findings) {
  const int32_t screen = GroundScreen(view);
  if (screen < 0) return;
  const LookFrame& frame = view.Frame();
  // The pixels no node owns, and the box they span.
  Box span;
  int64_t unowned = 0;
  for (int32_t y = 0; y < frame.height; ++y) {
    const uint32_t* row = frame.owners + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    for (int32_t x = 0; x < frame.width; ++x) {
      if (row[x] != 0) continue;
      ++unowned;
      span = Box::Unite(span, Box{x, y, x + 1, y + 1});
    }
  }
  if (unowned < static_cast<int64_t>(kLeast) * kLeast) return;
  // A node draws where its quads lie, though it owns nothing where it draws faintly (a fading rim): bare is
  // what no quad reaches.
  const int32_t spanWidth = span.x2 - span.x1;
  std::vector<bool> reached(static_cast<size_t>(spanWidth) * static_cast<size_t>(span.y2 - span.y1), false);
  for (size_t id = 1; id < frame.boxes.size(); ++id) {
    const Box box = Box::Intersect(frame.boxes[id], span);
    if (box.IsEmpty()) continue;
    for (int32_t y = box.y1; y < box.y2; ++y) {
      const size_t row = static_cast<size_t>(y - span.y1) * static_cast<size_t>(spanWidth);
      std::fill(reached.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(box.x1 - span.x1)),
                reached.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(box.x2 - span.x1)),
                true);
    }
  }
  // Each bare block of kLeast × kLeast by its bottom right corner: the bare run across ending there is at
  // least kLeast long, and so were those of the kLeast - 1 rows above.
  std::vector<int32_t> tall(static_cast<size_t>(spanWidth), 0);
  std::vector<Box> regions;
  for (int32_t y = span.y1; y < span.y2; ++y) {
    const uint32_t* row = frame.owners + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    const size_t reachedRow = static_cast<size_t>(y - span.y1) * static_cast<size_t>(spanWidth);
    int32_t across = 0;
    for (int32_t x = span.x1; x < span.x2; ++x) {
      const bool bare = row[x] == 0 && !reached[reachedRow + static_cast<size_t>(x - span.x1)];
      across = bare ? across + 1 : 0;
      int32_t& up = tall[static_cast<size_t>(x - span.x1)];
      up = across >= kLeast ? up + 1 : 0;
      if (up >= kLeast) AddToRegions(Box{x + 1 - kLeast, y + 1 - kLeast, x + 1, y + 1}, regions);
    }
  }
  JoinRegions(regions);
  std::sort(regions.begin(), regions.end(),
            [](const Box& a, const Box& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
  const std::string& name = view.Parts().ScreenNames()[static_cast<size_t>(screen)];
  for (const Box& region : regions) findings.push_back(LookFinding{name, "uncovered", "", region.Text()});
}

}  // namespace qlx
