/*
 * Builds the picture of a unit's face: a composer is made from the outfit layers, given an output
 * node under the caller's parent, and redrawn whenever the equipment changes. ShowUnitFacePicture
 * must come before DressUnitFace for a new composer, since only the former sets the output node.
 * The neutral figure needs no composer.
 */
#include "client/items/UnitFacePicture.h"

#include <algorithm>

#include "client/net/GameClient.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/Player.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {
constexpr float kFacePictureY = 25.0f;
constexpr float kFacePictureZ = -1.0f;
constexpr const char* kNeutralFigure = "/-object/status/unit-neutral.xml";
}  // namespace

bool IsUnitFaceDressed(const UnitOutfit::LayerIds& layers) {
  // Layer id 0 means no picture, so one non-zero id is enough.
  return std::any_of(layers.begin(), layers.end(), [](uint16_t id) { return id != 0; });
}

bool AddNeutralUnitFigure(const IntrusivePtr<SceneNode>& output) {
  if (!output) return false;
  const IntrusivePtr<SceneNode> figure = SceneRepository::Instance().CreateNode(kNeutralFigure, 0);
  if (!figure) return false;
  figure->SetLayer(output->GetLayer(), true);
  output->AddChild(figure);
  return true;
}

IntrusivePtr<UnitFaceComposer> MakeUnitFacePicture(const UnitOutfit::LayerIds& layers) {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Without a signed-in player the kind falls back to 0, the same as for a player without the
  // flag.
  const uint8_t faceKind = player && (player->flags & Player::kFlagMale) != 0 ? 1 : 0;
  return UnitFaceComposerRegistry::Get().Create(layers, faceKind);
}

IntrusivePtr<SceneNode> ShowUnitFacePicture(UnitFaceComposer& face, const UnitEquipmentSummary& equipment,
                                            const IntrusivePtr<KeyframeNode>& parent) {
  if (!parent) return nullptr;
  auto node = MakeIntrusive<SceneNode>();
  node->SetPosition(Vector3f(0.0f, kFacePictureY, kFacePictureZ), true);
  // Output node and equipment are both set before the update, so that this one update composes the
  // complete face into the node.
  face.SetOutputNode(node);
  face.SetFace(equipment);
  face.Update(1);
  node->SetLayer(parent->GetLayer() + 1, true);
  parent->AddChild(node);
  return node;
}

void DressUnitFace(UnitFaceComposer& face, const std::array<int64_t, 3>& slotStuffIds,
                   const IntrusivePtr<GameContainer>& container) {
  // The summary starts fresh on each call, so nothing collected for earlier slots is carried over.
  UnitEquipmentSummary summary;
  CollectUnitStuff(summary, slotStuffIds, container);
  face.SetFace(summary);
  face.Update(1);
}

}  // namespace qlx
