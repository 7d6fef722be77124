#include "client/battle/BattleHud.h"

#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

BattleHud::BattleHud() = default;

BattleHud::~BattleHud() = default;

void BattleHud::CreateToolbar(const IntrusivePtr<GUIComponent>& bar, GUIComponent::Handler,
                              GUIComponent::Handler) {
  toolbar = bar;
}

}  // namespace qlx
