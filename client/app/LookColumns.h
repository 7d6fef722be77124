#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// "overflow column": a shown line of text (a list's or a grid's row) met a tab stop on what it had already
// laid, so the text after the stop moved on out of its column ("Team battle 2 teams" under two headings).
class LookColumns {
 public:
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
