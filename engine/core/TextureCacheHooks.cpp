/*
 * Both hooks have empty bodies, so calling them changes nothing.
 */
#include "engine/core/TextureCacheHooks.h"

namespace qlx {

void TextureCacheHooks::Sweep(QlxEngine&) {}

void TextureCacheHooks::ReleaseAll(QlxEngine&) {}

}  // namespace qlx
