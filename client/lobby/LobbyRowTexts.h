#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

class GameParamsHeader;
class LocationArea;
class PlayerTagSortedBlock;

// The game list's row of one game: icons and name, type, teams, creator, levels and the shown count,
// in the "gamelistformat" layout; a started game in its own colour. The creator's nick markup comes from
// the location list when it holds the creator; the warning icon shows only to a viewer with staff bits.
void GameListRowText(std::u16string& out, const GameParamsHeader& header, const LocationArea* area,
                     const PlayerTagSortedBlock* players, uint16_t viewerFlags);

// The game list's row or header text (stops "#{^^fraction}" of the window width) with the creator's column,
// the fourth, at least kGameListCreatorColumn wide: in a narrow window the stops after it move right by
// what it lacks (as pixel stops), narrowing the last column; text that needs no move comes back as it is.
inline constexpr float kGameListCreatorColumn = 192.0f;
std::u16string FitGameListColumns(std::u16string_view text, float windowWidth);

// The attack and defence icons of a fame place (0-based) and their hint lines.
void RankBonusIcons(int32_t place, std::u16string& icons, std::u16string& hintLines);

// Letters of a group number in bijective base 26: 0 A, 25 Z, 26 AA.
std::u16string ColumnLetters(int32_t n);

// The clan top kind a clan rank grid shows: 0..5 → 0, 2, .., 10; any other index 0.
int32_t ClanRankGridToTopKind(int32_t gridIndex);

}  // namespace qlx
