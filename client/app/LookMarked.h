#pragma once

#include <string>
#include <vector>

#include "client/app/LookFinding.h"

namespace qlx {

class LookPlaceholders;
class LookView;
class QlxTexture;

// The sample pictures with marks for tests that the frame shows, wherever they are drawn: on a shown
// component, on a free text, or on a node of neither (a full-window backdrop, a figure on a map:
// "scene@<layer>"), once per holder and picture, with the pixels they own. A picture is known by its name,
// by its pixels under any other name ("<listed path> as <name>"), or by one pure test colour filling it
// ("flat #rrggbb <name>").
class LookMarked {
 public:
  // What marks the texture's picture as the list knows it: the detail of its finding, empty for none.
  static std::string Detail(const LookPlaceholders& list, const QlxTexture& texture);
  // The findings of the frame's marked pictures (LookFrame::markedPictures).
  static void Find(const LookView& view, std::vector<LookFinding>& findings);
};

}  // namespace qlx
