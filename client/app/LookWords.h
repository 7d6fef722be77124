#pragma once

#include <vector>

#include "client/app/LookBox.h"

namespace qlx {

class LookView;

// The words of a line of text: what the eye reads as one, each against its own ground.
class LookWords {
 public:
  // A drawn glyph: its box and the character it shows (0 when its place names none).
  struct Letter {
    LookBox box;
    char16_t character = 0;
  };

  // The boxes of the words of a line's glyphs, given left to right: a space ends a word, and so does a gap
  // between two glyphs of half the line's height or more (columns a pen move set apart). Spaces take no
  // box.
  static std::vector<LookBox> Split(const std::vector<Letter>& letters);
  // The words of one line of the view, in window pixels.
  static std::vector<LookBox> Of(const LookView& view, int32_t line);
};

}  // namespace qlx
