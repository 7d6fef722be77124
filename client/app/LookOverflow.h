#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// Text that does not fit where it is laid: "overflow box" where the glyphs of a shown component's caption
// show past the room it was laid in (its caption's box, or its own box for a caption centred on it, with its
// own pictures), "overflow clip" where a clip cuts glyphs of a line it shows (a list's column past the
// list's width, a number cut to its first digit). A clip cuts a glyph when the glyph's middle lies left or
// right of it while its row lies inside; a row scrolled out of a list, a glyph cut less than half way and a
// space are no overflow.
class LookOverflow {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
