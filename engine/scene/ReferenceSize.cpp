/*
 * Holds one process-wide size that readers get by value, so a later Set does not change a copy
 * already taken.
 */
#include "engine/scene/ReferenceSize.h"

namespace qlx {

namespace {
constexpr Vector2f kDefaultSize(800.0f, 600.0f);
Vector2f referenceSize = kDefaultSize;
}  // namespace

Vector2f ReferenceSize::Get() { return referenceSize; }
float ReferenceSize::Width() { return referenceSize.x; }
float ReferenceSize::Height() { return referenceSize.y; }
void ReferenceSize::Set(const Vector2f& size) { referenceSize = size; }
void ReferenceSize::ResetForTest() { referenceSize = kDefaultSize; }

}  // namespace qlx
