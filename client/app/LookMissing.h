#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// What the data lacks for a frame:
// - "picture missing <path>": a drawn node's picture did not load; on the shown component (or free text)
//   that holds the node, else on "scene@<layer>";
// - "glyph missing U+XXXX": a text a shown component draws (its caption, its edit box's text, a list's line,
// a
//   grid row's text) holds a character that none of the fonts its lines are drawn with has (the font's
//   default glyph stands in); "glyph missing" with the count and box of the default glyphs drawn where no
//   such text names the character (a text built by code, a free text): a glyph whose place on its font names
//   none.
class LookMissing {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
