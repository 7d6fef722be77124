#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/lobby/LobbyRankTables.h"
#include "client/lobby/LobbyTables.h"

namespace qlx {

class LocationScreen;

// The height of a side tab of the ratings page.
inline constexpr int32_t kRankTabHeight = 44;

// The rank tables of the ratings page.
class LobbyRankPanel {
 public:
  explicit LobbyRankPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds every table from the game client's tops; only while the ratings tab is current.
  void BuildRankTables();
  // Shows the tables of the kind (0 clans, 1 players).
  void SelectRankKind(int32_t kind);
  // Selects and scrolls to the first row of the shown table whose name begins with the text.
  void FindInRankTable(std::u16string_view text);
  // Asks for the information of the selected row's clan or player of the grid.
  void OpenRankEntry(int32_t kind, int32_t subTable);

  // The rows of a table as last built.
  const std::vector<RankTableRow>& GetRows(int32_t kind, int32_t subTable) const;

 private:
  void FillRankGrid(int32_t kind, int32_t subTable, std::vector<RankTableRow> rows);
  // Shows "ranknone" while the shown table has no row.
  void ShowNoneLine();

  LocationScreen& screen_;
  std::array<std::array<std::vector<RankTableRow>, kRankSubTypeCount>, kRankKindCount> rows_;
};

}  // namespace qlx
