#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The lines sent from the chat input, for stepping back and forth. Lines are never logged, and a masked
// (password) box's text is never handed to Add.
class InputHistory {
 public:
  // The one history that every edit box of every screen shares.
  static InputHistory& Instance() { return Singleton<InputHistory>::Instance(); }

  // Appends a non-empty line unless it equals the last one; the cursor goes to the last line.
  void Add(const std::u16string& line);
  // False when empty; true without touching text while the cursor is negative; otherwise text becomes
  // the line at the cursor and the cursor steps back unless it is at 0.
  bool Back(std::u16string& text);
  // False when empty or at the last line; otherwise the cursor steps on and text becomes that line.
  bool Forward(std::u16string& text);

  int32_t GetCursor() const { return cursor_; }
  void SetCursor(int32_t cursor) { cursor_ = cursor; }
  const std::vector<std::u16string>& GetLines() const { return lines_; }

 private:
  int32_t cursor_ = -1;
  std::vector<std::u16string> lines_;
};

}  // namespace qlx
