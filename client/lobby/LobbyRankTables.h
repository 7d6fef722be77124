#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlx {

class ClanBattleTagBlock;
class ClanDiplomacyTagBlock;
class ClanTagBlock;
class ClanTop;
class PlayerTagList;

// One row of a rank table before it becomes a grid item.
struct RankTableRow {
  std::u16string text;
  int32_t height = 17;
  std::u16string hint;
  int64_t tag = 0;  // clan id in clan tables, the entry's index in player tables
  bool enabled = true;
  bool separator = false;  // a dot line above the row
  std::string searchName;  // empty for headers and gaps
};

// Who looks at the tables.
struct RankViewer {
  std::string nick;
  int16_t clanId = 0;
  uint16_t flags = 0;
  const std::set<int16_t>* enemies = nullptr;
  const ClanDiplomacyTagBlock* diplomacy = nullptr;
  const ClanBattleTagBlock* battles = nullptr;

  bool IsAdmin() const { return (flags & 0x80u) != 0; }
};

// The laid-out height of a row text in pixels.
using RankRowMeasure = std::function<int32_t(const std::u16string& text)>;

inline constexpr int32_t kRankClanTables = 6;
inline constexpr int32_t kRankPlayerTables = 5;

// The clan top kind a clan sub-table shows first (0, 2, 4, 6, 8, 10).
int32_t RankClanTopKind(int32_t subTable);

// The rows of player top `top`: entries in order, null entries are gaps; ownPlace is the own place the
// game client keeps for that top (0-based); records are the streak and award bytes of places 0-9 of top 0.
std::vector<RankTableRow> BuildPlayerTopRows(int32_t top, const PlayerTagList& entries, int32_t ownPlace,
                                             const std::array<std::pair<int8_t, int8_t>, 10>& records,
                                             const RankViewer& viewer);

// The rows of the clan sub-table showing top k from `ranking` (and top k + 1 from `thisWeek` for the
// two-week tables); clanTop gives the streak records and the rank items; measure may be empty.
std::vector<RankTableRow> BuildClanTopRows(int32_t k, const ClanTagBlock* ranking,
                                           const ClanTagBlock* thisWeek, const ClanTop* clanTop,
                                           const RankViewer& viewer, const RankRowMeasure& measure);

// The first row whose name begins with the text, compared in lower case; -1 for an empty text or no match.
int32_t FindRankRow(const std::vector<RankTableRow>& rows, std::u16string_view text);

}  // namespace qlx
