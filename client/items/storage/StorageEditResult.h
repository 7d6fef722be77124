#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

// What the screen shows after an edit of the storage model.
struct StorageEditResult {
  enum class Popup {
    kNone,
    kUpgradeQuery,  // the held upgrade fits the slot's item: ask before installing
    kUpgradeError,  // it does not fit
    kRequirements,  // the unit does not meet the requirements of requirementItem
    kDropQuery,     // drop the held item?
    kDropQueryAll,  // drop the whole inventory?
  };

  std::vector<std::string> sounds;  // in the order they play
  Popup popup = Popup::kNone;
  int64_t requirementItem = 0;
  bool rebuild = false;
  bool heldChanged = false;  // the drag icon and the slot highlights must follow the held item
  int32_t filter = -1;       // the storage filter to switch to; -1 keeps it
  int32_t cursor = -1;       // the cursor to set; -1 keeps it
  int32_t selectUnit = -1;   // commit without sending, then select this unit
};

}  // namespace qlx
