#include "engine/gui/input/InputHistory.h"

namespace qlx {

void InputHistory::Add(const std::u16string& line) {
  if (line.empty()) return;
  if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
  cursor_ = static_cast<int32_t>(lines_.size()) - 1;
}

bool InputHistory::Back(std::u16string& text) {
  if (lines_.empty()) return false;
  if (cursor_ < 0) return true;
  // A cursor past the end (set from outside) reads the last line.
  if (cursor_ >= static_cast<int32_t>(lines_.size())) cursor_ = static_cast<int32_t>(lines_.size()) - 1;
  text = lines_[static_cast<size_t>(cursor_)];
  if (cursor_ > 0) --cursor_;
  return true;
}

bool InputHistory::Forward(std::u16string& text) {
  if (lines_.empty() || cursor_ >= static_cast<int32_t>(lines_.size()) - 1) return false;
  ++cursor_;
  // A negative cursor (set from outside) starts at the first line.
  if (cursor_ < 0) cursor_ = 0;
  text = lines_[static_cast<size_t>(cursor_)];
  return true;
}

}  // namespace qlx
