#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerTagBlock.h"

namespace qlx {

class BaseFile;

// The player top tables: a block of tags and five ranked lists that point into it.
class PlayerTop : public Counted {
 public:
  // An index into the block and its value (0 in tables 2 to 4).
  struct Entry {
    uint16_t index = 0;
    int32_t value = 0;
    bool operator==(const Entry&) const = default;
  };

  PlayerTop();

  // The tag block, five tables (values in tables 0 and 1 only), then 10 pairs of int8. False (this
  // unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  IntrusivePtr<PlayerTagBlock> players;
  std::array<std::vector<Entry>, 5> tables{};
  std::array<std::pair<int8_t, int8_t>, 10> pairs{};
};

}  // namespace qlx
