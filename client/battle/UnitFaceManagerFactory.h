#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitFaceComposer.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

// Makes unit face managers for the model's face composers: face kind 0 is female, any other male.
class UnitFaceManagerFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) override;
};

}  // namespace qlx
