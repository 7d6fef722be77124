#pragma once

#include <string>
#include <utility>

#include "engine/core/base/Counted.h"

namespace qlx {

// One name of a rank-table row, held by the row.
class SmartName : public Counted {
 public:
  explicit SmartName(std::string name) : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};

}  // namespace qlx
