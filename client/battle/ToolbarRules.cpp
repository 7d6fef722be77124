/*
 * Builds the ordered list of buttons a unit's toolbar can offer, each with its cost, count, status
 * picture and enabled state. CollectToolbarCandidates decides which entries apply and passes them
 * to a CandidateList, which enforces the limit of 20 and has the Make functions fill in each
 * entry. Entries are added in order of priority, so once the list is full later ones are dropped.
 * The unit, its container and the input are only read.
 */
#include "client/battle/ToolbarRules.h"

#include <algorithm>

#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffTrap.h"
#include "game/model/StuffWeapon.h"

namespace qlx {

namespace {

constexpr int32_t kToolbarButtons = 20;
constexpr int32_t kFirstToolbarKey = 61;  // KEY_F1
constexpr int16_t kDefaultActionCost = 1;
constexpr int32_t kToolbarWeaponKind = 1;
constexpr int32_t kToolbarMedikitKind = 2;
constexpr int32_t kToolbarTrapKind = 3;
constexpr int32_t kToolbarOpticKind = 5;
constexpr int32_t kGrenadeType = 6;
constexpr int32_t kSwordType = 0;
constexpr int32_t kLauncherType = 7;
constexpr int32_t kHandSlot = 1;
constexpr int32_t kSecondSlot = 2;
constexpr int32_t kOpticUpgrade = 1;
constexpr int32_t kLauncherUpgrade = 2;
constexpr int32_t kSwordUpgrade = 3;
// Bonus bytes of the unit's stats.
constexpr size_t kKamikazeBonus = 6;
constexpr size_t kThrowBonus = 7;
constexpr size_t kTrapPickUpBonus = 11;
constexpr size_t kMedikitNeighbourBonus = 13;
constexpr size_t kTrapSkill = 10;
constexpr const char* kKamikazeNode = "/-object/status/kamikaze.xml";
constexpr const char* kSpecialModeNode = "/-object/status/special_mode.xml";
constexpr const char* kOpticModuleNode = "/-object/status/upgrade_gui_icon_optic.xml";
constexpr const char* kSwordModuleNode = "/-object/status/upgrade_gui_icon_subsword.xml";
constexpr const char* kLauncherModuleNode = "/-object/status/upgrade_gui_icon_subgrenade.xml";
constexpr uint32_t kTrapPickUpColour = 0xFFFFFF00u;

// An item whose prototype can't be resolved gets -1, which matches none of the toolbar kinds.
int32_t KindOf(const Stuff& item) {
  const IntrusivePtr<StuffProto> proto = item.GetPrototypePtr();
  return proto ? proto->GetKind() : -1;
}

bool IsGrenade(const Stuff& item) {
  return KindOf(item) == kToolbarWeaponKind && item.GetWeaponType() == kGrenadeType;
}

// Creates an item from a prototype id alone, for buttons whose item isn't in the unit's container,
// such as weapon modules and a trap still on the ground.
template <typename T>
IntrusivePtr<Stuff> FreshItem(uint16_t protoId) {
  auto item = MakeIntrusive<T>();
  item->SetPrototype(protoId);
  return IntrusivePtr<Stuff>(item.get());
}

// The three conditions shared by action and item buttons; the clan button doesn't use them.
bool FreeToAct(const GameUnit& unit, const ToolbarInput& input, int16_t cost) {
  return unit.GetActionPoints(0) >= cost && input.ownTurn && !input.unitWalking;
}

// Collects candidates up to the button limit. It keeps references to the unit and the input, so
// both must outlive it.
class CandidateList {
 public:
  CandidateList(const GameUnit& unit, const ToolbarInput& input) : unit_(unit), input_(input) {}

  bool Full() const { return static_cast<int32_t>(list_.size()) >= kToolbarButtons; }
  void AddAction(int32_t kind, int16_t cost, const ToolbarCandidate& look) {
    if (Full()) return;
    ToolbarCandidate c = MakeActionCandidate(unit_, input_, kind, cost);
    // A look without an item changes nothing, so the kamikaze button keeps the status node
    // MakeActionCandidate gave it.
    if (look.item) {
      c.item = look.item;
      c.itemPicture = look.itemPicture;
      c.statusNode = look.statusNode;
      c.statusColour = look.statusColour;
    }
    list_.push_back(std::move(c));
  }
  void AddItem(const IntrusivePtr<Stuff>& item, int32_t count, bool module) {
    if (!Full() && item) list_.push_back(MakeItemCandidate(unit_, input_, item, count, module));
  }
  void AddClan() {
    if (!Full() && input_.clanButton) list_.push_back(MakeClanCandidate(input_));
  }
  // Moves the list out, so this must be the last call on the object.
  std::vector<ToolbarCandidate> Take() { return std::move(list_); }

 private:
  const GameUnit& unit_;
  const ToolbarInput& input_;
  std::vector<ToolbarCandidate> list_;
};

// The first held item of each prototype of the list with the number of such items.
void AddHeld(CandidateList& list, const GameContainer* container, const std::vector<uint16_t>& protoIds,
             bool counted) {
  if (!container) return;
  for (const uint16_t id : protoIds) {
    const IntrusivePtr<Stuff> first = container->FindByProtoId(id);
    if (!first) continue;
    int32_t sum = 0;
    // The button shows the returned number and ignores the sum; the launcher module below does the
    // reverse.
    const int32_t number = container->CountByProtoId(static_cast<int16_t>(id), sum);
    list.AddItem(first, counted ? number : -1, false);
  }
}

}  // namespace

// Index 0 gives key 61 and index 19, the last button, gives 80. The index isn't range-checked.
int32_t ToolbarHotkey(int32_t index) { return kFirstToolbarKey + index; }

ToolbarCandidate MakeActionCandidate(const GameUnit& unit, const ToolbarInput& input, int32_t kind,
                                     int16_t cost) {
  ToolbarCandidate c;
  // Raised before the enabled check, so an action passed in with cost 0, as kamikaze is, needs and
  // shows 1 point.
  if (cost < 1) cost = kDefaultActionCost;
  c.entry = ToolbarEntry{0, 0, kind};
  c.cost = cost;
  c.enabled = FreeToAct(unit, input, cost);
  if (kind == ToolbarEntry::kKamikaze) c.statusNode = kKamikazeNode;
  return c;
}

// Describes a held item or a weapon module. Held items show their own picture, while modules are
// told apart by a status node. A null item gives a default candidate.
ToolbarCandidate MakeItemCandidate(const GameUnit& unit, const ToolbarInput& input,
                                   const IntrusivePtr<Stuff>& item, int32_t count, bool module) {
  ToolbarCandidate c;
  if (!item) return c;
  const UnitStats* stats = &unit.GetStats();
  c.item = item;
  c.module = module;
  c.cost = item->GetUseCost(stats);
  c.enabled =
      FreeToAct(unit, input, c.cost) && item->MeetsRequirements(stats, input.playerLevel, IsGrenade(*item));
  c.entry = ToolbarEntry{item->prototypeId, 0, ToolbarEntry::kItem};
  const int32_t kind = KindOf(*item);
  bool labels = true;
  if (!module) {
    c.itemPicture = true;
    // The neighbour mode needs a medikit, the unit's bonus and an ally nearby; otherwise the
    // medikit stays an ordinary item button.
    if (kind == kToolbarMedikitKind && stats->perkEffects[kMedikitNeighbourBonus] != 0 && input.allyNear) {
      c.entry.nearAlly = 1;
      c.statusNode = kSpecialModeNode;
    }
  } else if (kind == kToolbarOpticKind) {
    c.statusNode = kOpticModuleNode;
  } else if (kind == kToolbarWeaponKind) {
    const int32_t type = item->GetWeaponType();
    // A weapon module that is neither sword nor launcher falls back to the optic picture.
    c.statusNode = type == kSwordType      ? kSwordModuleNode
                   : type == kLauncherType ? kLauncherModuleNode
                                           : kOpticModuleNode;
    const IntrusivePtr<GameContainer>& container = unit.GetContainer();
    // A module that uses ammunition is disabled when the unit has no container or nothing in it
    // fits.
    if (c.enabled && item->GetAmmoPerShot() != 0 && (!container || !container->FindAmmoFor(item)))
      c.enabled = false;
  } else {
    // A module of another kind shows neither count nor cost.
    labels = false;
  }
  c.count = labels ? count : -1;
  // Cleared only after enabled was worked out, so the real cost still decides whether the button
  // can be used.
  if (!labels) c.cost = 0;
  return c;
}

ToolbarCandidate MakeClanCandidate(const ToolbarInput& input) {
  ToolbarCandidate c;
  c.entry = ToolbarEntry{0, 0, ToolbarEntry::kClanBonus};
  // Neither action points nor walking matter here, just whose turn it is.
  c.enabled = input.ownTurn;
  return c;
}

std::vector<ToolbarCandidate> CollectToolbarCandidates(const GameUnit* unit, const ToolbarInput& input) {
  if (unit == nullptr) return {};
  const IntrusivePtr<Stuff> weapon = unit->GetWeapon(kHandSlot);
  // Without a weapon in the hand slot the toolbar is empty, and even the clan button is left out.
  if (!weapon) return {};
  const IntrusivePtr<Stuff> second = unit->GetWeapon(kSecondSlot);
  const UnitStats& stats = unit->GetStats();
  const GameContainer* container = unit->GetContainer().get();
  PrototypeRepository& protos = PrototypeRepository::Instance();
  CandidateList list(*unit, input);

  // A grenade in either slot is enough for the kamikaze button.
  const bool grenadeInHand =
      weapon->GetWeaponType() == kGrenadeType || (second && second->GetWeaponType() == kGrenadeType);
  if (stats.perkEffects[kKamikazeBonus] != 0 && grenadeInHand) {
    list.AddAction(ToolbarEntry::kKamikaze, 0, ToolbarCandidate{});
  }
  // Picking up a trap needs the bonus, room for one more item and an own trap given in the input.
  if (stats.perkEffects[kTrapPickUpBonus] != 0 && container && container->HasRoomFor(1) &&
      input.ownTrapProto != 0) {
    const IntrusivePtr<Stuff> trap = FreshItem<StuffTrap>(input.ownTrapProto);
    // A skill equal to the required one is enough.
    if (trap->GetRequiredSkill() <= stats.skills[kTrapSkill]) {
      ToolbarCandidate look;
      look.item = trap;
      look.itemPicture = true;
      look.statusNode = kSpecialModeNode;
      look.statusColour = kTrapPickUpColour;
      list.AddAction(ToolbarEntry::kTrapPickUp, trap->GetUseCost(&stats), look);
    }
  }
  // An upgrade slot of 0 means no module is fitted. The count of -1 marks a button without a
  // number.
  if (const uint16_t sword = weapon->GetUpgradeSlot(kSwordUpgrade))
    list.AddItem(FreshItem<Stuff>(sword), -1, true);
  if (const uint16_t launcher = weapon->GetUpgradeSlot(kLauncherUpgrade)) {
    const IntrusivePtr<Stuff> item = FreshItem<StuffWeapon>(launcher);
    int32_t count = 0;
    if (container) {
      // The count is the sum over the stacks of the fitting ammunition's prototype, and stays 0
      // when none is held.
      if (const IntrusivePtr<Stuff> ammo = container->FindAmmoFor(item))
        container->CountByProtoId(static_cast<int16_t>(ammo->prototypeId), count);
    }
    list.AddItem(item, count, true);
  }
  if (const uint16_t optic = weapon->GetUpgradeSlot(kOpticUpgrade))
    list.AddItem(FreshItem<Stuff>(optic), -1, true);
  AddHeld(list, container, protos.ListIdsOfKind(kToolbarOpticKind), false);
  // Held grenades get their own buttons only with the throw bonus, while traps and medikits need
  // none.
  if (stats.perkEffects[kThrowBonus] != 0)
    AddHeld(list, container, protos.ListWeaponIdsOfType(kGrenadeType), true);
  AddHeld(list, container, protos.ListIdsOfKind(kToolbarTrapKind), true);
  AddHeld(list, container, protos.ListIdsOfKind(kToolbarMedikitKind), true);
  // Added last, so the clan button is missing when 20 entries are already in the list.
  list.AddClan();
  return list.Take();
}

}  // namespace qlx
