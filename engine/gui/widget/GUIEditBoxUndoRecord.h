#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/widget/EditPosition.h"
#include "engine/gui/widget/GUIEditBox.h"

namespace qlx {

// One edit that undo reverts and redo applies again. The collapses are the "#{…}" runs that turned into
// icons or links right after the edit, so that undo expands them before it reverts the edit.
struct GUIEditBox::UndoRecord {
  static constexpr int32_t kInsertion = 1;
  static constexpr int32_t kDeletion = 2;

  struct Collapse {
    int32_t line = 0;
    int32_t column = 0;
    // The run's characters, "#{" to "}".
    std::u16string text;
  };

  EditPosition start;
  EditPosition end;
  int32_t kind = kInsertion;
  // With markup.
  std::u16string text;
  std::vector<Collapse> collapses;
};

}  // namespace qlx
