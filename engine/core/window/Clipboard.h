#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The system clipboard (SDL, plain text) plus the formatted twin of the last text this process copied.
// The twin is answered only while the system clipboard still holds that copy's plain text, so formatted
// text never comes from another program.
class Clipboard {
 public:
  bool Copy(const std::u16string& plain, const std::u16string& formatted);
  std::u16string Paste(bool want_formatted, bool* own_copy = nullptr);

 private:
  bool kept_ = false;
  std::u16string keptPlain_;
  std::u16string keptFormatted_;
};

// The number of the formatted-text format; the same on every call.
uint32_t ClipboardFormat();
// Puts plain on the system clipboard and keeps (plain, formatted or plain); false when SDL refuses.
bool CopyToClipboard(const std::u16string& plain, const std::u16string& formatted);
// The kept formatted text when wanted and still current, else the system's plain text (empty when none).
// own_copy, when given, tells whether the answer is the kept copy of this process's own last copy.
std::u16string PasteFromClipboard(bool want_formatted, bool* own_copy = nullptr);

}  // namespace qlx
