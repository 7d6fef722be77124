#pragma once

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class KeyframeNode;
class SceneNode;
class UnitFaceComposer;
struct UnitEquipmentSummary;

// A face composer of the outfit layers with the signed-in player's face kind (male with the player's flag
// 0x8000), from the registered factory; null when none is registered.
IntrusivePtr<UnitFaceComposer> MakeUnitFacePicture(const UnitOutfit::LayerIds& layers);

// A new node at (0, 25, -1) under the parent, one render layer above it, that receives the composed face
// wearing the equipment after one face update; null without a parent.
IntrusivePtr<SceneNode> ShowUnitFacePicture(UnitFaceComposer& face, const UnitEquipmentSummary& equipment,
                                            const IntrusivePtr<KeyframeNode>& parent);

}  // namespace qlx
