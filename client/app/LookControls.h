#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// Controls a player cannot reach as laid out:
// - covered: a shown, enabled control (a component with a click handler or script) of a screen that takes
//   input, whose hit area components of screens above own more than half of, or whose caption's glyphs they
//   cover in part ("caption by <screen>"): a glyph under a screen above has 4 pixels of its box owned there;
// - overlap hit area: two shown controls of one screen, neither holding the other, whose hit areas (within
//   their clips) share at least 2 × 2 pixels; reported on the first in order. A control on a clickable
//   ground (a control without text that holds its hit area and is at least twice as large) is none.
class LookControls {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
