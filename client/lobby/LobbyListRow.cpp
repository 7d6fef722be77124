/*
 * Builds the rows of the lobby's text lists and refills a grid with them. MakeLobbyListRow lays
 * the markup out on a child node, which leaves the row node itself free for the grid to place.
 * FillLobbyGrid replaces the whole content between BeginUpdate and EndUpdate, adding the separator
 * as another child of its row.
 */
#include "client/lobby/LobbyListRow.h"

#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/BuildRichText.h"

namespace qlx {

namespace {

constexpr uint32_t kLobbyRowColor = 0xFFFFFFFFu;
constexpr uint32_t kLobbyRowShadow = 0xFF000000u;
constexpr int32_t kLobbyRowFont = 1;
constexpr const char16_t* kSeparatorTexture = u"/texture/gui/screen/dot.png";
// The text's top left within its row, whose node the grid puts at the cell's centre.
constexpr float kLobbyRowTextX = 5.0f;
constexpr float kLobbyRowTextY = -8.0f;

// Converts from the cell's left edge to its centre, the origin of the row node: a cell 200 wide
// gives 5 - 100 = -95.
float TextLeft(const GUIGrid& grid) { return kLobbyRowTextX - grid.GetCellWidth() / 2.0f; }

}  // namespace

IntrusivePtr<GUIGridItem> MakeLobbyListRow(const GUIGrid& grid, const std::u16string& text,
                                           const std::u16string& hint, int64_t value) {
  auto line = MakeIntrusive<SceneNode>();
  BuildRichText(text, line, kLobbyRowFont, kLobbyRowColor, 0, kLobbyRowShadow);
  line->SetPositionXYZ(TextLeft(grid), kLobbyRowTextY, -0.2f);
  auto row = MakeIntrusive<SceneNode>();
  row->AddChild(line);
  auto item = MakeIntrusive<GUIGridItem>(row, hint, value);
  item->SetText(text);
  return item;
}

void FillLobbyGrid(GUIGrid& grid, const std::vector<LobbyListRowData>& rows,
                   const LobbySeparatorPlace& separator, int32_t select) {
  // Read before Clear, since the old position has to be put back once the new rows are in.
  const int32_t scroll = grid.GetScrollOffset();
  grid.BeginUpdate();
  grid.Clear();
  for (const LobbyListRowData& row : rows) {
    IntrusivePtr<GUIGridItem> item = MakeLobbyListRow(grid, row.text, row.hint, row.tag);
    if (row.separator && item->GetNode()) {
      auto line = MakeIntrusive<SceneNode>();
      line->SetVisualProperties(VisualProperties(separator.width, 1.0f, -1.0f, -1.0f));
      line->SetTextureByName(kSeparatorTexture);
      // The row's top edge is half a cell above its centre: in a 17 px row, a separator y of 0
      // becomes -8.5.
      line->SetPositionXYZ(TextLeft(grid) + separator.x, separator.y - grid.GetCellHeight() / 2.0f, 0.0f);
      item->GetNode()->AddChild(line);
    }
    grid.AddItem(item);
  }
  grid.SetScrollOffset(static_cast<float>(scroll));
  // Selected after the rows are added, because the index refers to the new content.
  grid.Select(select);
  grid.EndUpdate();
}

}  // namespace qlx
