#pragma once

#include <cstdint>

namespace qlx {

// Base of every object shared through IntrusivePtr. The count is plain (main thread only).
class Counted {
 public:
  Counted() = default;
  Counted(const Counted&) : count_(0) {}
  Counted& operator=(const Counted&) { return *this; }
  virtual ~Counted() = default;

  void AddRef() const { ++count_; }
  // Drops one reference; deletes the object when it was the last.
  void Release() const {
    if (--count_ == 0) delete this;
  }
  int32_t RefCount() const { return count_; }

 private:
  mutable int32_t count_ = 0;
};

}  // namespace qlx
