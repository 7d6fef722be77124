#include "client/app/LookGround.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "client/app/LookBox.h"
#include "client/app/LookFrame.h"
#include "client/app/LookParts.h"
#include "client/app/LookView.h"

namespace qlx {

namespace {

using Box = LookBox;

// The screens whose ground covers the window: the start screens' drifting layers, the lobby's map, the
// battle's map.
constexpr std::array<std::string_view, 3> kGroundScreens = {"MainMenuScreen", "LocationScreen", "GameScreen"};

// The topmost shown screen with a full-window ground; -1 for none.
int32_t GroundScreen(const LookView& view) {
  const LookParts& parts = view.Parts();
  const auto& components = parts.Components();
  int32_t ground = -1;
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    if (parts.IsFree(c) || !view.IsShown(c) || components[i].screen <= ground) continue;
    const bool byDesign =
        components[i].parent < 0 &&
        LookGround::CoversTheWindow(parts.ScreenNames()[static_cast<size_t>(components[i].screen)]);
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
  const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  if (static_cast<size_t>(std::count(frame.owners, frame.owners + count, 0u)) <
      static_cast<size_t>(kLeast * kLeast))
    return;
  // Each bare block of kLeast × kLeast by its bottom right corner: the bare run across ending there is at
  // least kLeast long, and so were those of the kLeast - 1 rows above.
  std::vector<int32_t> tall(static_cast<size_t>(frame.width), 0);
  std::vector<Box> regions;
  for (int32_t y = 0; y < frame.height; ++y) {
    const uint32_t* row = frame.owners + static_cast<size_t>(y) * static_cast<size_t>(frame.width);
    int32_t across = 0;
    for (int32_t x = 0; x < frame.width; ++x) {
      across = row[x] == 0 ? across + 1 : 0;
      int32_t& up = tall[static_cast<size_t>(x)];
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
