#pragma once

#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

// Holds a list of intrusive pointers; Clear releases every element.
template <typename T>
class IntrusiveListHolder {
 public:
  std::vector<IntrusivePtr<T>>& Items() { return items_; }
  const std::vector<IntrusivePtr<T>>& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<IntrusivePtr<T>> items_;
};

}  // namespace qlx
