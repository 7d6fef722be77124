#include "engine/scene/text/LineCodeStream.h"

#include "engine/scene/text/LineCodes.h"
#include "engine/scene/text/RichTextLine.h"

namespace qlx {

void LineCodeStream::Append(std::u16string_view piece, RichTextLine& line) {
  if (!open_.empty() && piece.find(u']') == std::u16string_view::npos) {
    open_ += piece;
    return;
  }
  // The text laid before holds no "#[", but its last "#" may meet a "[" of the piece.
  std::u16string work;
  if (!line.text.empty()) {
    work.push_back(line.text.back());
    line.text.pop_back();
  }
  work += open_;
  work += piece;
  open_.clear();
  const size_t open =
      TakeLineCodes(work, [&line](std::u16string_view content) { ApplyLineCode(content, line); });
  if (open != std::u16string::npos) {
    open_ = work.substr(open);
    work.erase(open);
  }
  line.text += work;
}

}  // namespace qlx
