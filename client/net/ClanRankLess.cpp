/*
 * Compares two clan rows by one column's value; an out-of-range column or equal values fall
 * through to clanId.
 */
#include "client/net/ClanRankLess.h"

#include "game/model/ClanRankItem.h"

namespace qlx {

bool ClanRankLess(const ClanRankItem& a, const ClanRankItem& b, int32_t column) {
  if (column >= 0 && column < kClanTopTables && a.shortValues[column] != b.shortValues[column])
    return a.shortValues[column] < b.shortValues[column];
  return a.clanId < b.clanId;
}

}  // namespace qlx
