#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// A picture on a line of text (overlap picture): a picture (a component's, a free text's, a node of no
// component) that owns pixels spanning at least 2 × 2 inside a line's glyph box (across, the box of its
// glyphs; up and down, the rows its glyphs show in) and is none of what the line lies on or holds:
// - its own: a component's pictures and its caption's line bars, a free text's plate (a picture of its own
//   that runs across the line's whole height), and its icons where they lie beside the line's glyphs (an
//   icon, or what hangs on one or on a glyph, over a glyph's box narrowed by 2 on either side is on the
//   text, whether the glyph shows there or not);
// - the pictures of the components that hold the text (the panels it lies on), of the widget it lies in (a
//   grid's selection bar under its rows), and components of a screen
//   above the text's (a window over a screen covers it by design: covered, hidden);
// - anything else drawn before the line's first glyph that runs across the line's whole height: the ground
//   the text is read on. A bar across part of its height is on the text, drawn before or after it (a bar's
//   fill laid over the lines above its track).
// Reported on the text, once for each picture's subject ("of itself" for its own, "scene" for a node of no
// component), with the box of the pixels it owns there.
class LookPictures {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
