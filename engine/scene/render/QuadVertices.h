#pragma once

#include "engine/scene/render/Vertex.h"

namespace qlx {

// One quad: top-left, top-right, bottom-right, bottom-left; drawn as triangles (0, 1, 2) and (2, 3, 0).
struct QuadVertices {
  Vertex vertices[4];
};

static_assert(sizeof(QuadVertices) == 80, "a quad is 80 bytes");

}  // namespace qlx
