#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class SceneNode;
struct UnitEquipmentSummary;

// Composes one unit's face picture into a node; the battle client's face manager stands behind it.
class UnitFaceComposer : public Counted {
 public:
  // -1: no tint.
  virtual void SetTint(int32_t color) = 0;
  virtual void SetFace(const UnitEquipmentSummary& equipment) = 0;
  virtual void SetOutputNode(const IntrusivePtr<SceneNode>& node) = 0;
  // One animation step.
  virtual void Update(int32_t step) = 0;
  // Turns the face (direction 0 to 7) in a state (0 standing, 1 walking, 2 the action pose).
  virtual void SetPose(int32_t direction, int32_t state) = 0;
};

// Makes face composers for the model. The battle client registers its own at start-up; tests register
// fakes.
class UnitFaceComposerFactory {
 public:
  virtual ~UnitFaceComposerFactory() = default;
  // A composer from a unit's 13 outfit layer ids and the face kind, or null.
  virtual IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds& layers, uint8_t faceKind) = 0;
};

// The factory without a battle client: it makes no composer.
class NullUnitFaceComposerFactory : public UnitFaceComposerFactory {
 public:
  IntrusivePtr<UnitFaceComposer> Create(const UnitOutfit::LayerIds&, uint8_t) override { return nullptr; }
};

// The registered factory: the null one until one is set. Reset with the singletons.
class UnitFaceComposerRegistry {
 public:
  // Registers the factory; null goes back to the null factory.
  static void Set(std::shared_ptr<UnitFaceComposerFactory> factory);
  // The registered factory, or the null one; never creates the registry, so it is safe at exit.
  static UnitFaceComposerFactory& Get();

 private:
  std::shared_ptr<UnitFaceComposerFactory> factory_;
};

}  // namespace qlx
