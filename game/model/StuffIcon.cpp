// Stuff's icon node: the prototype's picture with the overlays of the item's state.
#include <string>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/FontTable.h"
#include "game/model/ModelHooks.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

// Bits of the flags argument of CreateIconNode; they can be combined.
constexpr int32_t kIconExtras = 1;
constexpr int32_t kIconGreyed = 2;
constexpr int32_t kIconHotMark = 4;
constexpr uint32_t kLowDurabilityColour = 0xFFFF2200;

// The prototype's visual is shared by all items of its sort, so it is cloned before anything is
// coloured or attached.
IntrusivePtr<SceneNode> CopyOfVisual(const IntrusivePtr<SceneNode>& visual) {
  return visual ? StaticPointerCast<SceneNode>(visual->CloneTree(true)) : nullptr;
}

// The node file's copy, counted from the system clock now.
IntrusivePtr<SceneNode> StatusNode(const std::string& file) {
  return SceneRepository::Instance().CreateNode(file, 0);
}

bool ShowsLowDurability(int32_t durability, int32_t maximum) {
  // Covers items without durability and keeps a zero maximum out of the division below.
  if (maximum < 2) return false;
  // Two ways to count as low: under a quarter and at most 15 points, or at most 5 points of a
  // maximum above 5. So 9 of 40 is low, 20 of 100 is not (over 15), 5 of 10 is low by the second
  // rule, and 2 of 5 is not.
  const bool belowQuarter =
      static_cast<float>(durability) / static_cast<float>(maximum) < 0.25f && durability <= 15;
  return belowQuarter || (durability <= 5 && maximum > 5);
}

}  // namespace

// The picture and its state overlays hang under one item node, while the count and the hot mark
// hang beside it under root. Colour calls on the item node therefore don't address those two.
IntrusivePtr<SceneNode> Stuff::CreateIconNode(const UnitStats* stats, int32_t level, int32_t flags) const {
  if (!prototype || !prototype->visual) return nullptr;
  const bool extras = (flags & kIconExtras) != 0;
  const bool greyed = (flags & kIconGreyed) != 0;
  auto root = MakeIntrusive<SceneNode>();
  IntrusivePtr<SceneNode> item = CopyOfVisual(prototype->visual);
  const int32_t kind = prototype->GetKind();
  if (kind == 1) {
    if (prototype->drawAttachment) {
      for (int32_t slot = 0; slot < 5; ++slot) {
        // Includes built-in upgrades; ids that are unknown or have no picture are left out.
        const uint16_t upgradeId = GetUpgradeSlot(slot);
        if (upgradeId == 0) continue;
        const IntrusivePtr<StuffProto> upgrade = PrototypeRepository::Instance().FindStuff(upgradeId);
        if (upgrade && upgrade->visual) item->AddChild(CopyOfVisual(upgrade->visual));
      }
    }
    item->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, false);
  }
  if (kind == 7 && extras && !greyed) {
    if (IntrusivePtr<SceneNode> badge = StatusNode("/-object/status/upgrade_icon.xml")) item->AddChild(badge);
  }
  item->SetVivid(true);
  // Comes before the disabled sign and the modification mark are attached, so the tint is not
  // applied to them.
  if (ShowsLowDurability(durability, GetMaxDurability())) item->SetColorRecursive(kLowDurabilityColour, true);
  if (!MeetsRequirements(stats, level, false) && !greyed) {
    if (IntrusivePtr<SceneNode> disabled = StatusNode("/-object/status/disabled.xml")) {
      disabled->SetPosition(Vector3f(0.0f, 0.0f, -1.1f), true);
      item->AddChild(disabled);
    }
  }
  if (modifications.GetRank() > 0 || prototype->special != 0) {
    if (IntrusivePtr<SceneNode> mark = StatusNode("/-object/status/modstuff.xml")) {
      if (prototype->special != 0) mark->SetScale(Vector2f(1.5f, 1.0f), true);
      mark->SetColorRecursive(GetNameColor(), true);
      item->AddChild(mark);
    }
  }
  root->AddChild(item);
  // Tests the prototype's count but prints the item's own, so a stack with one piece left shows 1.
  if (extras && !greyed && prototype->count >= 2) {
    if (IntrusivePtr<Font> font = FontTable::Instance().Get(0)) {
      auto text = MakeIntrusive<SceneNode>();
      font->BuildTextLine(WidenString(Int64ToString(count)), text, 0xFFFFFFFF, 2, 0xFF000000, true);
      text->SetPosition(Vector3f(0.0f, 0.0f, -2.0f), true);
      text->SetAlignedPosition(Vector2f(33.0f, 23.0f), 2, 4, false);
      root->AddChild(text);
    }
  }
  // An id of 0, the default of a Stuff, is never looked up.
  if ((flags & kIconHotMark) != 0 && id != 0 && ModelHooksRegistry::Get().IsMarkedInBattle(id)) {
    const IntrusivePtr<Icon> icon = IconManager::Instance().FindIcon("p_hot");
    if (IntrusivePtr<SceneNode> hot = icon ? icon->CreateNode(true) : nullptr) {
      hot->SetPosition(Vector3f(-50.0f, -18.0f, -1.0f), true);
      hot->SetScale(Vector2f(0.8f, 0.8f), true);
      root->AddChild(hot);
    }
  }
  root->SetTimer(Core::Instance().GetSystemTimer(), true, false);
  // Root starts as an empty node, so it takes its layer from the picture.
  root->SetLayer(item->GetLayer(), true);
  // Runs last so that it overrides the durability tint and the mark's colour, which were set on
  // the same subtree. The item node itself then gets its own value, which the recursive call would
  // overwrite if it came second.
  if (greyed) {
    item->SetColorRecursive(0xFF000000, false);
    item->SetColor(0x55000000);
    item->SetMaterial(2, true);
  }
  return root;
}

}  // namespace qlx
