#pragma once

#include <cstdint>

namespace qlx {

class ClanRankItem;

// The order of the clan top's rows in a rating column: by the column's rank (unsigned), then by clan id;
// column -1, or equal ranks, orders by clan id alone.
bool ClanRankLess(const ClanRankItem& a, const ClanRankItem& b, int32_t column);

}  // namespace qlx
