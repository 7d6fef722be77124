#pragma once

#include "engine/core/base/Vector2.h"

namespace qlx {

// Sets the reference size for a scope and puts the previous one back when the scope ends.
class ScopedReferenceSize {
 public:
  explicit ScopedReferenceSize(const Vector2f& size);
  ~ScopedReferenceSize();
  ScopedReferenceSize(const ScopedReferenceSize&) = delete;
  ScopedReferenceSize& operator=(const ScopedReferenceSize&) = delete;

 private:
  Vector2f saved_;
};

}  // namespace qlx
