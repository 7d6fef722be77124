#include "client/battle/VisualMap.h"

#include <utility>

#include "engine/scene/node/SceneNode.h"
#include "game/battle/Map.h"

namespace qlx {

VisualMap::VisualMap(IntrusivePtr<Map> map) : map_(std::move(map)) {}

VisualMap::~VisualMap() = default;

uint32_t VisualMap::GetCheckValue() const { return map_ ? map_->GetCheckValue() : 0; }

IntrusivePtr<SceneNode> VisualMap::GetMiniMapNode() const { return {}; }

}  // namespace qlx
