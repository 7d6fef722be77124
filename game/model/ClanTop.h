#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanRankItem.h"

namespace qlx {

class BaseFile;

// Kinds 0, 2, 4, 6 and 8.
bool IsClanTopPrimaryKind(int32_t kind);

// The clan rankings: every clan's rank item and ten award rows per table.
class ClanTop : public Counted {
 public:
  static constexpr int32_t kRowsPerTable = 10;

  struct Row {
    int16_t rowValue = 0;
    std::vector<int16_t> awards;  // clan award prototype ids
    bool operator==(const Row&) const = default;
  };

  // Replaces the items and the rows of the tables the record carries (kinds 0, 2, 4, 6, 8, 10); a later
  // item of the same clan wins. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  std::map<uint16_t, IntrusivePtr<ClanRankItem>> items;
  std::array<std::array<Row, kRowsPerTable>, kClanTopTables> rows{};
};

}  // namespace qlx
