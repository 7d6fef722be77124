#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// A window left bare (uncovered): while a shown screen has a full-window ground (a backdrop that owns pixels,
// or a screen that covers the window by design: the start screens, the battle), a region of the
// window with at least kLeast × kLeast pixels side by side that no node draws: no node owns its pixels and
// no node's quads reach them (a rim a node draws faintly, owning nothing, is drawn). Reported on the topmost
// such screen, once for each region (regions that touch are one), with the region's box.
class LookGround {
 public:
  static constexpr int32_t kLeast = 4;
  // Whether the screen of that name covers the window by design.
  static bool CoversTheWindow(const std::string& screen);
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
