#pragma once

#include "engine/core/base/Counted.h"

namespace qlx {

// The players' marks on the battle map. A shell so far.
class MarkManager : public Counted {
 public:
  MarkManager();
  ~MarkManager() override;
};

}  // namespace qlx
