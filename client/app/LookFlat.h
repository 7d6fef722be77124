#pragma once

#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookView;

// "placeholder plain <path>": a flat tinted quad of a plain picture that stands where a picture belongs: a
// mark of its own (no more than kLargestMark pixels each way: a larger one is a panel or a slot's ground)
// that nothing else is drawn on (no plate, no ground of a text or a picture), and no bar or line (its long
// side shorter than four times its short one). On the shown component (or free text) that holds the node,
// else on "scene@<layer>"; with the pixels such quads own.
class LookFlat {
 public:
  // A bar or a line is at least this many times as long as it is thick.
  static constexpr int32_t kBarRatio = 4;
  static constexpr int32_t kLargestMark = 48;

  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
