/*
 * Wraps the given layers as the permanent elements of a fresh outfit and returns a new face
 * manager through the model's factory interface.
 */
#include "client/battle/UnitFaceManagerFactory.h"

#include "client/battle/UnitFaceManager.h"

namespace qlx {

IntrusivePtr<UnitFaceComposer> UnitFaceManagerFactory::Create(const UnitOutfit::LayerIds& layers,
                                                              uint8_t faceKind) {
  UnitOutfit outfit;
  outfit.permanentElements = layers;
  return MakeIntrusive<UnitFaceManager>(outfit, faceKind != 0);
}

}  // namespace qlx
