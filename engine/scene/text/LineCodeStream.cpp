/*
 * Applies each code once its "]" has arrived and keeps an unfinished one in open_, out of the
 * line's text.
 */
#include "engine/scene/text/LineCodeStream.h"

#include "engine/scene/text/LineCodes.h"
#include "engine/scene/text/RichTextLine.h"

namespace qlx {

void LineCodeStream::Append(std::u16string_view piece, RichTextLine& line) {
  // Nothing can close the open code yet, so it only grows and no search is repeated.
  if (!open_.empty() && piece.find(u']') == std::u16string_view::npos) {
    open_ += piece;
    return;
  }
  // The text so far holds no "#[", but its last "#" may meet a "[" of the piece.
  const bool meets =
      !line.text.empty() && line.text.back() == u'#' && !piece.empty() && piece.front() == u'[';
  if (open_.empty() && !meets && piece.find(u"#[") == std::u16string_view::npos) {
    line.text += piece;
    return;
  }
  // The last character is searched again, as removing a code can join it to a "[": "a#" followed
  // by "#[!][@1]" first loses "#[!]", and then "#[@1]" is a code too.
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
