/*
 * Holds the scene's size in one global value that starts at 800 by 600 and is returned by copy.
 */
#include "engine/scene/graph/ReferenceSize.h"

namespace qlx {

namespace {
Vector2f g_reference_size(800.0f, 600.0f);
}  // namespace

Vector2f ReferenceSize::Get() { return g_reference_size; }

void ReferenceSize::Set(float width, float height) { g_reference_size = Vector2f(width, height); }

void ReferenceSize::ResetForTest() { g_reference_size = Vector2f(800.0f, 600.0f); }

}  // namespace qlx
