#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// A change that a script action makes to a bound object: whether it can be used, whether it is
// highlighted.
class ChangeStateObj : public Counted {
 public:
  static constexpr int32_t kUnchanged = -1000;

  // Reads "object", "enable" and "highlight"; other children are ignored.
  explicit ChangeStateObj(const XMLElement& element);
  ~ChangeStateObj() override;

  std::string object;
  // kUnchanged, 0 disable, other enable.
  int32_t enable = kUnchanged;
  // kUnchanged, 0 remove the highlight, other highlight.
  int32_t highlight = kUnchanged;
};

}  // namespace qlx
