/*
 * Builds a weapon's icon and hangs small badges on it for the ammunition and the launcher's
 * grenade. BuildWeaponIcon makes the base picture first, because the badges and counts become its
 * children and are placed in its coordinates. The carried ammunition is looked up in the container
 * and counted by prototype, so several stacks of one kind add up. Temporary items serve where the
 * owner has no real one to draw or to search with.
 */
#include "client/items/WeaponIcon.h"

#include <span>
#include <string>

#include "client/net/GameClient.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/FontTable.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/StuffSupply.h"
#include "game/model/StuffWeapon.h"

namespace qlx {

namespace {

constexpr int32_t kWeaponIconKind = 1;
constexpr int32_t kWeaponIconHotMark = 4;
constexpr int32_t kLauncherSlot = 2;
// No rounds carried: the rounds picture faint in its own colours (a black tint read as a dark block).
constexpr uint32_t kDimmedAmmoColour = 0x60FFFFFF;

int32_t WeaponIconPlayerLevel() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->level : 0;
}

// The count in white with a black shadow, its bounds' right-bottom corner on the anchor.
void AddWeaponIconCount(const IntrusivePtr<SceneNode>& parent, int32_t count, Vector2f anchor) {
  const IntrusivePtr<Font> font = FontTable::Instance().Get(0);
  if (!font) return;
  auto text = MakeIntrusive<SceneNode>();
  font->BuildTextLine(WidenString(Int64ToString(count)), text, 0xFFFFFFFF, 0, 0xFF000000, true);
  // The anchor is two-dimensional, so the depth is set here: -2, apart from the badges at -1.
  text->SetPosition(Vector3f(0.0f, 0.0f, -2.0f), true);
  text->SetAlignedPosition(anchor, 2, 4, false);
  parent->AddChild(text);
}

IntrusivePtr<SceneNode> AddWeaponIconBadge(const IntrusivePtr<SceneNode>& parent, const Stuff& item,
                                           float scale, Vector3f position) {
  IntrusivePtr<SceneNode> badge = item.CreateIconNode(nullptr, 0, 0);
  if (!badge) return nullptr;
  badge->SetScale(Vector2f(scale, scale), true);
  badge->SetPosition(position, true);
  parent->AddChild(badge);
  return badge;
}

int32_t SummedCountOf(const GameContainer& container, uint16_t prototypeId) {
  // Passed by reference to receive the total, hence the defined start value.
  int32_t sum = 0;
  container.CountByProtoId(static_cast<int16_t>(prototypeId), sum);
  return sum;
}

void AddAmmunitionBadge(const IntrusivePtr<SceneNode>& icon, const IntrusivePtr<Stuff>& weapon,
                        const GameContainer* container) {
  const std::span<const int32_t> accepted = weapon->GetSupplyIds();
  // A weapon that takes no supplies gets neither badge nor count.
  if (accepted.empty()) return;
  IntrusivePtr<Stuff> ammunition = container ? container->FindAmmoFor(weapon) : nullptr;
  const int32_t count = ammunition ? SummedCountOf(*container, ammunition->prototypeId) : 0;
  // With nothing carried, or no container, the first accepted supply is drawn instead, so the icon
  // still tells what the weapon fires. Its count stays 0, which leads to the dimming below.
  if (!ammunition) {
    auto first = MakeIntrusive<StuffSupply>();
    first->SetPrototype(static_cast<uint16_t>(accepted.front()));
    ammunition = first;
  }
  IntrusivePtr<SceneNode> badge = AddWeaponIconBadge(icon, *ammunition, 0.5f, Vector3f(50.0f, 17.0f, -1.0f));
  // The number does not depend on the badge: it is drawn even if the ammunition has no icon, while
  // dimming needs the badge node.
  if (count > 0) {
    AddWeaponIconCount(icon, count, Vector2f(64.0f, 33.0f));
  } else if (badge) {
    badge->SetColor(kDimmedAmmoColour);
  }
}

void AddLauncherBadge(const IntrusivePtr<SceneNode>& icon, const Stuff& weapon,
                      const GameContainer* container) {
  const uint16_t launcherId = weapon.GetUpgradeSlot(kLauncherSlot);
  if (launcherId == 0 || container == nullptr) return;
  // FindAmmoFor searches by weapon, but the slot holds only a prototype id, so a temporary
  // launcher is made for the search.
  auto launcher = MakeIntrusive<StuffWeapon>();
  launcher->SetPrototype(launcherId);
  const IntrusivePtr<Stuff> grenade = container->FindAmmoFor(launcher);
  // Unlike the main ammunition, a missing grenade shows nothing, not a dimmed picture.
  if (!grenade) return;
  AddWeaponIconBadge(icon, *grenade, 0.4f, Vector3f(20.0f, 19.0f, -1.0f));
  // Both counts sit 14 to the right of their badge's x: 20 to 34 here, 50 to 64 for the
  // ammunition, on the same line at 33.
  AddWeaponIconCount(icon, SummedCountOf(*container, grenade->prototypeId), Vector2f(34.0f, 33.0f));
}

}  // namespace

IntrusivePtr<SceneNode> BuildWeaponIcon(const IntrusivePtr<Stuff>& item, const GameContainer* container,
                                        const UnitStats* stats) {
  // The prototype is tested before its kind is read, as an item may have none yet.
  if (!item || !item->prototype || item->prototype->GetKind() != kWeaponIconKind) return nullptr;
  IntrusivePtr<SceneNode> icon = item->CreateIconNode(stats, WeaponIconPlayerLevel(), kWeaponIconHotMark);
  if (!icon) return nullptr;
  AddAmmunitionBadge(icon, item, container);
  AddLauncherBadge(icon, *item, container);
  icon->SetVivid(true);
  return icon;
}

}  // namespace qlx
