#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// What the data lacks for a frame:
// - "picture missing <path>": a drawn node's picture did not load; on the shown component (or free text)
//   that holds the node, else on "scene@<layer>";
// - "glyph missing U+XXXX": a text a shown component draws (its caption, its edit box's text) holds a
//   character that none of the fonts its lines are drawn with has (the font's default glyph stands in).
class LookMissing {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
