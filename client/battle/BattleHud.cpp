#include "client/battle/BattleHud.h"

#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/model/Stuff.h"

namespace qlx {

BattleHud::BattleHud() = default;

BattleHud::~BattleHud() = default;

void BattleHud::CreateToolbar(const IntrusivePtr<GUIComponent>& bar, GUIComponent::Handler,
                              GUIComponent::Handler) {
  toolbar = bar;
}

void BattleHud::ShowUnit(const IntrusivePtr<GameUnit>&) {}

void BattleHud::RebuildToolbar(const IntrusivePtr<GameUnit>&) {}

void BattleHud::AddActionButton(const IntrusivePtr<GameUnit>&, int32_t, int16_t,
                                const IntrusivePtr<SceneNode>&) {}

void BattleHud::AddItemButton(const IntrusivePtr<GameUnit>&, const IntrusivePtr<Stuff>&, int32_t, bool) {}

void BattleHud::AddClanBonusButton() {}

ToolbarEntry BattleHud::GetToolbarEntry(int32_t index) const {
  if (index < 0 || index >= entryCount || index >= kToolbarSize) return ToolbarEntry{};
  return entries[static_cast<size_t>(index)];
}

}  // namespace qlx
