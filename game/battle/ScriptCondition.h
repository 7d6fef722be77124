#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// One test of a script trigger on a bind: alive, in a state, or inside a place.
class ScriptCondition : public Counted {
 public:
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kIsAlive = 0;
  static constexpr int32_t kHasState = 1;
  static constexpr int32_t kInPlace = 2;

  // Reads "object" and the kind tags; of several kind tags the last decides. Other children are ignored.
  explicit ScriptCondition(const XMLElement& element);
  ~ScriptCondition() override;

  // A kind tag was read.
  bool HasKind() const { return kind != kNone; }

  std::string object;
  int32_t kind = kNone;
  int32_t value = -1;
  // The bind that is the place of kInPlace.
  std::string place;
};

}  // namespace qlx
