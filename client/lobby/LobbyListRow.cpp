#include "client/lobby/LobbyListRow.h"

#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"

namespace qlx {

namespace {

constexpr uint32_t kLobbyRowColor = 0xFFFFFFFFu;
constexpr uint32_t kLobbyRowShadow = 0xFF000000u;
constexpr int32_t kLobbyRowFont = 1;

}  // namespace

IntrusivePtr<GUIGridItem> MakeLobbyListRow(const GUIGrid& grid, const std::u16string& text,
                                           const std::u16string& hint, int64_t value) {
  auto node = MakeIntrusive<SceneNode>();
  BuildRichText(text, node, kLobbyRowFont, kLobbyRowColor, 0, kLobbyRowShadow);
  node->SetPositionXYZ(5.0f - grid.GetCellWidth() / 2.0f, -8.0f, -0.2f);
  auto item = MakeIntrusive<GUIGridItem>(node, hint, value);
  item->SetText(text);
  return item;
}

}  // namespace qlx
