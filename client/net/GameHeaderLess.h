#pragma once

namespace qlx {

class GameParamsHeader;

// The lobby's game list order on the option bits and the id: games without bit 0 first, then those with
// bit 1, then the newest (greatest id) first.
bool GameHeaderLess(const GameParamsHeader& a, const GameParamsHeader& b);

}  // namespace qlx
