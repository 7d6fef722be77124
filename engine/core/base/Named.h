#pragma once

#include <string>
#include <utility>

namespace qlx {

// Mix-in base for objects found by name (tasks, screens).
class Named {
 public:
  explicit Named(std::string name = {}) : name_(std::move(name)) {}

  std::string GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

}  // namespace qlx
