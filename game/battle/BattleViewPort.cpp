/*
 * Gives callers a battle view at any time: Get answers the registered port or else one shared port
 * that does nothing. Callers need no check for a missing view, but must accept null from the
 * methods that create nodes and pictures.
 */
#include "game/battle/BattleViewPort.h"

#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

IntrusivePtr<SceneNode> NullBattleViewPort::CreateHealthBar(float) { return nullptr; }

IntrusivePtr<VisualUnitBase> NullBattleViewPort::CreateVisualUnit(const UnitOutfit&,
                                                                  const UnitEquipmentSummary&, uint8_t) {
  return nullptr;
}

IntrusivePtr<VisualTrapBase> NullBattleViewPort::CreateVisualTrap(const std::string&, uint32_t) {
  return nullptr;
}

IntrusivePtr<SceneNode> NullBattleViewPort::BuildGhostFace(const UnitOutfit&, uint8_t,
                                                           const std::optional<std::vector<int32_t>>&) {
  return nullptr;
}

void BattleViewRegistry::Set(std::shared_ptr<BattleViewPort> port) {
  // Storing a port needs the registry, so Instance may create it here; Get and HasView only peek.
  Singleton<BattleViewRegistry>::Instance().port_ = std::move(port);
}

// The registry owns a registered port, so a later Set may destroy it; the reference should not be
// kept.
BattleViewPort& BattleViewRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullBattleViewPort* const nullPort = new NullBattleViewPort();
  BattleViewRegistry* registry = Singleton<BattleViewRegistry>::Peek();
  if (registry == nullptr || registry->port_ == nullptr) return *nullPort;
  return *registry->port_;
}

bool BattleViewRegistry::HasView() {
  BattleViewRegistry* registry = Singleton<BattleViewRegistry>::Peek();
  return registry != nullptr && registry->port_ != nullptr;
}

}  // namespace qlx
