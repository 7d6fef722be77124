#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// One row of a lobby list before it becomes a grid item: its markup text, hint, the item's tag and
// whether the list's one separator line sits above it.
struct LobbyListRowData {
  std::u16string text;
  std::u16string hint;
  int64_t tag = 0;
  bool separator = false;
};

}  // namespace qlx
