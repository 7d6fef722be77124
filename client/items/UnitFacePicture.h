#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class GameContainer;
class KeyframeNode;
class SceneNode;
class UnitFaceComposer;
struct UnitEquipmentSummary;

// True when an outfit layer names a picture: a composer of an undressed unit draws nothing.
bool IsUnitFaceDressed(const UnitOutfit::LayerIds& layers);

// Adds the neutral figure (a grey figure standing where a dressed one stands) under the node that would take
// the composed face, so that a unit is never invisible; false without a node or the figure's picture.
bool AddNeutralUnitFigure(const IntrusivePtr<SceneNode>& output);

// A face composer of the outfit layers with the signed-in player's face kind (male with the player's flag
// 0x8000), from the registered factory; null when none is registered.
IntrusivePtr<UnitFaceComposer> MakeUnitFacePicture(const UnitOutfit::LayerIds& layers);

// A new node at (0, 25, -1) under the parent, one render layer above it, that receives the composed face
// wearing the equipment after one face update; null without a parent.
IntrusivePtr<SceneNode> ShowUnitFacePicture(UnitFaceComposer& face, const UnitEquipmentSummary& equipment,
                                            const IntrusivePtr<KeyframeNode>& parent);

// Dresses the face in what the slot ids (armour, weapon 1, weapon 2) name in the container and redraws it.
void DressUnitFace(UnitFaceComposer& face, const std::array<int64_t, 3>& slotStuffIds,
                   const IntrusivePtr<GameContainer>& container);

}  // namespace qlx
