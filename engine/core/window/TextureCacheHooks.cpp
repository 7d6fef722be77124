#include "engine/core/window/TextureCacheHooks.h"

namespace qlx {

void TextureCacheHooks::Sweep(QlxEngine&) {}

void TextureCacheHooks::ReleaseAll(QlxEngine&) {}

}  // namespace qlx
