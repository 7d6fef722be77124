#include "engine/core/window/RendererHooks.h"

namespace qlx {

bool RendererHooks::Create(QlxEngine&) { return true; }

void RendererHooks::Release(QlxEngine&) {}

}  // namespace qlx
