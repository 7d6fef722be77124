#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/LobbyListRowData.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIGrid;
class GUIGridItem;

// A text row of a lobby list: the markup text laid out in font 1, white on a black shadow, its top left
// 5 pixels inside the cell's left edge and 8 above the cell's middle (in a 17 px row, just below its top).
IntrusivePtr<GUIGridItem> MakeLobbyListRow(const GUIGrid& grid, const std::u16string& text,
                                           const std::u16string& hint, int64_t value);

// Where a list's one separator line goes within its row: a 1 px line of the dot texture, x from the text's
// left edge, y from the row's top edge (0: along the top, between the row and the one above).
struct LobbySeparatorPlace {
  float width = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
};

// Refills the grid with the rows, the separator line in the row that asks for it; keeps the scroll offset
// and selects the row (-1 none). The change handler fires once, when the layout resumes.
void FillLobbyGrid(GUIGrid& grid, const std::vector<LobbyListRowData>& rows,
                   const LobbySeparatorPlace& separator, int32_t select);

}  // namespace qlx
