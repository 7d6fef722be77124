#pragma once

#include <string>
#include <string_view>

namespace qlx {

struct RichTextLine;

// Takes the "#[" … "]" codes out of a line that arrives in pieces: after each piece the line's text and
// settings are those RemoveLineCodes and ApplyLineCode give the whole line so far. An open code waits for
// the pieces after it.
class LineCodeStream {
 public:
  void Append(std::u16string_view piece, RichTextLine& line);
  void Clear() { open_.clear(); }

 private:
  // An "#[" without "]" yet and all that follows it.
  std::u16string open_;
};

}  // namespace qlx
