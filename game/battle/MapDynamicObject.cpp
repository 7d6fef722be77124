#include "game/battle/MapDynamicObject.h"

namespace qlx {

MapDynamicObject::MapDynamicObject(int32_t kind, int8_t state, CellPoint cell, int64_t id)
    : kind(kind), state(state), cell(cell), id(id) {}

MapDynamicObject::~MapDynamicObject() = default;

}  // namespace qlx
