#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/link/LinkHandler.h"

namespace qlx {

class GUIEditBox;

// "nick" links around player names: a click puts the link into the chat input (with Ctrl it opens the
// private conversation instead), a right click asks for the player's card, a double click takes the
// double click's insertions back and asks for the card.
class LinkHandler_Nick : public LinkHandler {
 public:
  static constexpr int32_t kId = 10;
  static constexpr size_t kMinLength = 4;
  static constexpr size_t kMaxLength = 14;
  // The engine key codes of the two Ctrl keys.
  static constexpr int32_t kLeftCtrlKey = 0x1D;
  static constexpr int32_t kRightCtrlKey = 0x6D;

  LinkHandler_Nick() : LinkHandler(kId) {}

  // A 4 to 14 character value of nick characters; else none.
  static bool IsValidValue(const std::u16string& value);

  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>& arguments,
                                            const TextStyle& style) override;
  bool HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) override;

 private:
  void OnClick(const std::u16string& nick);
  void OnDoubleClick(const std::u16string& nick);
  // Inserts the link at the input's caret and counts it among the clicks a double click takes back.
  void InsertLink(GUIEditBox& input, const std::u16string& nick);

  // The insertions of the latest plain clicks (at most two) into one input: its undo index before the
  // first, before the last and after the last. A double click undoes them only while they are still the
  // input's last edits.
  const GUIEditBox* clickedInput_ = nullptr;
  int32_t undoBeforeClicks_ = -1;
  int32_t lastClickUndo_ = -1;
  int32_t undoAfterClicks_ = -1;
  int32_t clickInsertions_ = 0;
};

}  // namespace qlx
