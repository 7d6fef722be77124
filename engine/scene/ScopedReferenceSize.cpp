/*
 * Saves the current size before setting the new one, so nested scopes unwind in order.
 */
#include "engine/scene/ScopedReferenceSize.h"

#include "engine/scene/ReferenceSize.h"

namespace qlx {

ScopedReferenceSize::ScopedReferenceSize(const Vector2f& size) : saved_(ReferenceSize::Get()) {
  ReferenceSize::Set(size);
}

ScopedReferenceSize::~ScopedReferenceSize() { ReferenceSize::Set(saved_); }

}  // namespace qlx
