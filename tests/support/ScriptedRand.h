#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/Random.h"

namespace qlx::test {

// Rand() answers the values in turn, then 0; restored on destruction.
class ScriptedRand {
 public:
  explicit ScriptedRand(std::vector<uint32_t> values) : values_(std::move(values)) {
    SetRandForTest([this] { return next_ < values_.size() ? values_[next_++] : 0u; });
  }
  ~ScriptedRand() { SetRandForTest({}); }
  ScriptedRand(const ScriptedRand&) = delete;
  ScriptedRand& operator=(const ScriptedRand&) = delete;

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};

}  // namespace qlx::test
