/*
 * Records a squad unit's inventory as a preset and later gathers matching items again from that
 * inventory and the storage. Apply works in two phases: PlanApply decides on scratch copies,
 * taking items with PickItem and upgrades with PlanUpgrades, and CarryOut then repeats those
 * decisions on the real containers by item id. Only the plan and the list of missing prototypes
 * leave the first phase, so a refusal leaves the real containers as they were. The remaining
 * methods turn the presets into hint text and XML, and read that XML back by position.
 */
#include "client/settings/EquipFavourites.h"

#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "client/settings/EquipGameState.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelHooks.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// The value of GetKind that marks a weapon; only such items get upgrades installed.
constexpr int32_t kPresetWeaponKind = 1;
// Capacity of the temporary pool, which takes the items of the inventory and the storage together.
constexpr int16_t kPoolCapacity = 2000;
// Has to agree with the length of EquipPresetEntry::upgrades, which the loops below index without
// a further check.
constexpr size_t kUpgradeSlots = 5;
constexpr size_t kModificationSlots = 3;

// An upgrade the plan installs: the weapon's slot gets the upgrade id, the upgrade item goes.
struct PlannedInstall {
  int64_t weaponId = 0;
  size_t slot = 0;
  uint16_t upgradeId = 0;
  int64_t upgradeItemId = 0;
};

// What Apply decided on scratch copies of the containers.
struct ApplyPlan {
  // Item ids in the order of the preset's entries; CarryOut refills the inventory in this order.
  std::vector<int64_t> chosen;
  // The same ids as chosen, as a set for lookup: an item serves one entry at most.
  std::set<int64_t> used;
  std::vector<PlannedInstall> installs;
  // False once an entry found no item at all.
  bool everyEntryFound = true;
  // False once a chosen item stays without an upgrade its entry asks for.
  bool complete = true;
  bool storageTooSmall = false;
};

template <typename Number>
void AppendEquipNumber(std::string& out, Number value) {
  // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run out
  // of room. to_chars writes no terminating zero, hence the append by end pointer.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  out.append(digits, result.ptr);
}

// A container of value copies of the items: the same figures, other objects.
GameContainer ScratchCopy(const GameContainer& source) {
  GameContainer copy(source.ownerId, source.capacity);
  // The plan speaks of items by id, so it relies on each copy keeping the id of its source.
  for (const auto& item : source.GetItems()) copy.Add(MakeIntrusive<Stuff>(*item));
  return copy;
}

// The first item of the pool that matches the entry exactly (a full stack), else the first that only lacks
// upgrades; items with an upgrade the entry lacks, used items and items on the market never match.
IntrusivePtr<Stuff> PickItem(const EquipPresetEntry& entry, const GameContainer& pool,
                             const std::set<int64_t>& used, bool& exact) {
  ModelHooks& hooks = ModelHooksRegistry::Get();
  IntrusivePtr<Stuff> candidate;
  exact = false;
  for (const auto& item : pool.GetItems()) {
    // The modifications must be equal from the start, since nothing here can add or remove them;
    // only missing upgrades can be made up for later.
    if (item->prototypeId != entry.prototypeId || !item->modifications.Equals(entry.modifications)) continue;
    if (used.count(item->id) != 0 || hooks.IsOnMarket(item->id)) continue;
    bool lacks = false;
    bool extra = false;
    // A slot is compared only as filled or empty. With wanted slots 0 and 1, an item that has only
    // slot 0 filled lacks one and stays a candidate, while an item with slot 2 filled has an extra
    // one and is dropped.
    for (size_t slot = 0; slot < kUpgradeSlots; ++slot) {
      const bool has = item->upgrades[slot] != 0;
      const bool wants = entry.upgrades[slot] != 0;
      lacks = lacks || (wants && !has);
      extra = extra || (has && !wants);
    }
    if (extra) continue;
    if (!lacks) {
      // Without a prototype a single piece counts as a full stack.
      const int16_t fullStack = item->prototype ? item->prototype->count : int16_t{1};
      if (item->count < fullStack) continue;
      exact = true;
      return item;
    }
    // Only the first such item is remembered, and the search goes on, because an exact match
    // further back still wins.
    if (!candidate) candidate = item;
  }
  return candidate;
}

// Installs from the pool the upgrades the taken item lacks, when it is a weapon in fair condition.
void PlanUpgrades(const EquipPresetEntry& entry, Stuff& item, GameContainer& pool, GameContainer& inventory,
                  GameContainer& storage, ApplyPlan& plan, std::vector<uint16_t>& missing) {
  const bool weapon = item.prototype && item.prototype->GetKind() == kPresetWeaponKind;
  // Fair condition means at least half of the maximum durability, tested by doubling so that no
  // fraction is lost: with a maximum of 101, 51 passes (102) and 50 fails (100). An item that
  // fails stays chosen without its upgrades, and nothing is added to missing for it.
  if (!weapon || 2 * static_cast<int32_t>(item.durability) < item.GetMaxDurability()) {
    plan.complete = false;
    return;
  }
  for (size_t slot = 0; slot < kUpgradeSlots; ++slot) {
    const uint16_t wanted = entry.upgrades[slot];
    // A slot that is already filled is left alone, so installing never replaces an upgrade.
    if (wanted == 0 || item.upgrades[slot] != 0) continue;
    const IntrusivePtr<Stuff> upgrade =
        pool.FindUpgradeForSlot(item.prototypeId, static_cast<int16_t>(wanted));
    if (upgrade && item.CanInstallUpgrade(upgrade) && plan.used.count(upgrade->id) == 0) {
      // Changes the scratch item only; CarryOut writes the same id into the real weapon.
      item.upgrades[slot] = wanted;
      const int64_t upgradeItemId = upgrade->id;
      plan.installs.push_back({item.id, slot, wanted, upgradeItemId});
      // The upgrade item is used up by the installation. It leaves the pool so that no later entry
      // can take it and so that it does not count among the items the storage must hold. Which
      // container it lay in is not recorded, so both are asked.
      inventory.RemoveById(upgradeItemId);
      storage.RemoveById(upgradeItemId);
      pool.RemoveById(upgradeItemId);
      continue;
    }
    plan.complete = false;
    // Only an upgrade the pool does not hold is reported as missing. One that is there but cannot
    // be installed just makes the result incomplete.
    if (!upgrade) {
      const auto proto = PrototypeRepository::Instance().FindUpgradeByInstalledId(wanted);
      if (proto) missing.push_back(proto->id);
    }
  }
}

// Lists an unmodified entry that no item matched, then those of its upgrades the pool lacks.
void ListMissing(const EquipPresetEntry& entry, const GameContainer& pool, std::vector<uint16_t>& missing) {
  // An entry with modifications adds nothing to the list, neither itself nor its upgrades.
  if (entry.modifications.GetRank() != 0) return;
  missing.push_back(entry.prototypeId);
  for (uint16_t installed : entry.upgrades) {
    const auto proto = PrototypeRepository::Instance().FindUpgradeByInstalledId(installed);
    if (proto && !pool.FindByProtoId(proto->id)) missing.push_back(proto->id);
  }
}

// Chooses the items on the scratch containers (stacks already regrouped).
ApplyPlan PlanApply(const EquipPreset& preset, GameContainer& inventory, GameContainer& storage,
                    std::vector<uint16_t>& missing) {
  ApplyPlan plan;
  GameContainer pool(0, kPoolCapacity);
  for (const auto& item : inventory.GetItems()) pool.Add(item);
  for (const auto& item : storage.GetItems()) pool.Add(item);
  // PickItem takes the first match, so this order decides which of several equal items is used.
  pool.Sort();
  // Entries are served in preset order, and an earlier one has first claim on items and upgrades.
  // A preset with the same entry twice needs two different items.
  for (const EquipPresetEntry& entry : preset.entries) {
    bool exact = false;
    const IntrusivePtr<Stuff> item = PickItem(entry, pool, plan.used, exact);
    if (!item) {
      plan.everyEntryFound = false;
      ListMissing(entry, pool, missing);
      continue;
    }
    plan.used.insert(item->id);
    plan.chosen.push_back(item->id);
    if (!exact) PlanUpgrades(entry, *item, pool, inventory, storage, plan, missing);
  }
  // What is not chosen has to fit into the storage. The chosen items are still in the pool, the
  // installed upgrades are not: 5 items in the inventory and 10 in the storage, with 1 upgrade
  // installed and 4 items chosen, leave 14 - 4 = 10, which a capacity of 10 still takes.
  const int64_t rest = static_cast<int64_t>(pool.GetCount()) - static_cast<int64_t>(plan.chosen.size());
  plan.storageTooSmall = static_cast<int64_t>(storage.capacity) < rest;
  return plan;
}

// The first container wins; null when neither holds the id.
IntrusivePtr<Stuff> FindInEither(const GameContainer& first, const GameContainer& second, int64_t id) {
  IntrusivePtr<Stuff> found = first.FindById(id);
  return found ? found : second.FindById(id);
}

// Carries the plan out on the real containers and the unit.
void CarryOut(const ApplyPlan& plan, const EquipPreset& preset, Unit& unit, GameContainer& inventory,
              GameContainer& storage) {
  // Installs come first, while the weapons can still be found in the container they started in.
  for (const PlannedInstall& install : plan.installs) {
    const IntrusivePtr<Stuff> weapon = FindInEither(inventory, storage, install.weaponId);
    if (weapon) weapon->upgrades[install.slot] = install.upgradeId;
    inventory.RemoveById(install.upgradeItemId);
    storage.RemoveById(install.upgradeItemId);
  }
  // The pointers to chosen and remaining items are collected before the inventory is cleared; they
  // keep the items alive and reachable in the meantime.
  std::vector<IntrusivePtr<Stuff>> chosen;
  for (int64_t id : plan.chosen) chosen.push_back(FindInEither(inventory, storage, id));
  std::vector<IntrusivePtr<Stuff>> rest;
  for (const auto& item : inventory.GetItems()) {
    if (plan.used.count(item->id) == 0) rest.push_back(item);
  }
  inventory.Clear();
  // The old slots may name items that are about to leave the inventory, so all are emptied and
  // filled again from the preset.
  unit.slotStuffIds = {};
  for (const auto& item : chosen) {
    if (!item) continue;
    inventory.Add(item);
    storage.RemoveById(item->id);
    bool inSlot = false;
    for (int64_t id : unit.slotStuffIds) inSlot = inSlot || id == item->id;
    // An item takes the first free slot that the preset gives to its prototype, and no more than
    // one. With preset slots 7, 0, 7 and two items of prototype 7, the first goes to slot 0 and
    // the second to slot 2.
    for (size_t slot = 0; slot < unit.slotStuffIds.size() && !inSlot; ++slot) {
      if (unit.slotStuffIds[slot] == 0 && preset.slots[slot] == static_cast<int32_t>(item->prototypeId)) {
        unit.slotStuffIds[slot] = item->id;
        inSlot = true;
      }
    }
  }
  // Added last, after the chosen items have left the storage, because the plan's capacity check
  // counts on the room they free.
  for (const auto& item : rest) storage.Add(item);
}

}  // namespace

const EquipPreset* EquipFavourites::GetPreset(int32_t u, int32_t p) const {
  if (u < 0 || u >= kUnits || p < 0 || p >= kPresetsPerUnit) return nullptr;
  // The presets of a unit lie side by side: unit 2, preset 1 is element 2 * 3 + 1 = 7. Both
  // indices are checked separately above, since unit 0 with preset 3 would otherwise land on unit
  // 1.
  return &presets_[static_cast<size_t>(u * kPresetsPerUnit + p)];
}

EquipPreset* EquipFavourites::GetPreset(int32_t u, int32_t p) {
  // The range check lives in the const overload alone; dropping const is allowed because this
  // object is not const here.
  return const_cast<EquipPreset*>(std::as_const(*this).GetPreset(u, p));
}

void EquipFavourites::Clear() {
  for (EquipPreset& preset : presets_) preset.Clear();
}

void EquipFavourites::Store(int32_t u, int32_t p, const std::array<int64_t, 3>* slotItemIds) {
  EquipPreset* preset = GetPreset(u, p);
  if (preset == nullptr) return;
  const IntrusivePtr<GameContainer> inventory = EquipGameStateRegistry::Get().GetInventory(u);
  // Checked before the preset is cleared, so that a unit without an inventory keeps what was
  // stored earlier.
  if (!inventory) return;
  preset->Clear();
  for (const auto& item : inventory->GetItems()) {
    EquipPresetEntry entry;
    entry.prototypeId = item->prototypeId;
    entry.upgrades = item->upgrades;
    entry.modifications.Assign(item->modifications);
    preset->entries.push_back(entry);
  }
  if (slotItemIds == nullptr) return;
  for (size_t slot = 0; slot < preset->slots.size(); ++slot) {
    // An id that is not in the inventory leaves the slot at 0, as Clear set it.
    const IntrusivePtr<Stuff> item = inventory->FindById((*slotItemIds)[slot]);
    if (item) preset->slots[slot] = item->prototypeId;
  }
}

int32_t EquipFavourites::Apply(int32_t u, int32_t p, std::vector<uint16_t>& missing) {
  missing.clear();
  const EquipPreset* preset = GetPreset(u, p);
  if (preset == nullptr) return kRefusedInventory;
  EquipGameState& state = EquipGameStateRegistry::Get();
  const IntrusivePtr<Unit> unit = state.GetUnit(u);
  const IntrusivePtr<GameContainer> inventory = state.GetInventory(u);
  const IntrusivePtr<GameContainer> storage = state.GetStorage();
  if (!unit || !inventory || !storage) return kRefusedInventory;
  // Regrouping does not change what the inventory can hold: refuse before anything changes.
  if (static_cast<int64_t>(inventory->capacity) < static_cast<int64_t>(preset->entries.size()))
    return kRefusedInventory;
  // Planning writes upgrades into items and removes others, so it needs copies of the items and
  // not just of the lists.
  GameContainer scratchInventory = ScratchCopy(*inventory);
  GameContainer scratchStorage = ScratchCopy(*storage);
  scratchInventory.CollectStacks(0, nullptr);
  scratchStorage.CollectStacks(0, nullptr);
  const ApplyPlan plan = PlanApply(*preset, scratchInventory, scratchStorage, missing);
  // The real containers are still untouched here, but missing already holds what the plan listed.
  if (plan.storageTooSmall) return kRefusedStorage;
  // The plan's ids were chosen after regrouping, so the real containers are regrouped with the
  // same arguments before any id is looked up in them.
  inventory->CollectStacks(0, nullptr);
  storage->CollectStacks(0, nullptr);
  CarryOut(plan, *preset, *unit, *inventory, *storage);
  return plan.everyEntryFound && plan.complete ? kComplete : kIncomplete;
}

std::u16string EquipFavourites::Describe(int32_t u, int32_t p) const {
  const EquipPreset* preset = GetPreset(u, p);
  if (preset == nullptr) return {};
  // Entries with the same text fall together, and the map's order gives the order of the lines.
  std::map<std::u16string, int32_t> counts;
  for (const EquipPresetEntry& entry : preset->entries) ++counts[entry.Describe()];
  std::u16string text;
  for (const auto& [line, count] : counts) {
    text += u'\n';
    text += line;
    if (count > 1) {
      std::string number;
      AppendEquipNumber(number, count);
      text += u" x " + WidenString(number);
    }
  }
  return text;
}

void EquipFavourites::WriteXml(std::string& out) const {
  out += "    <equipfavourite>\n";
  for (int32_t u = 0; u < kUnits; ++u) {
    out += "      <unit>\n";
    for (int32_t p = 0; p < kPresetsPerUnit; ++p) {
      // The loop bounds stay inside the ranges GetPreset accepts, so the pointer is never null.
      const EquipPreset& preset = *GetPreset(u, p);
      out += "        <preset>\n";
      // Each attribute's text begins with the quote that closes the previous value, and the end of
      // the tag closes the last one, as in id="12" b0="0". Pieces added in between have to keep
      // this pattern.
      for (const EquipPresetEntry& entry : preset.entries) {
        out += "          <proto id=\"";
        AppendEquipNumber(out, entry.prototypeId);
        for (size_t slot = 0; slot < kUpgradeSlots; ++slot) {
          out += "\" b";
          AppendEquipNumber(out, slot);
          out += "=\"";
          AppendEquipNumber(out, entry.upgrades[slot]);
        }
        for (size_t slot = 0; slot < kModificationSlots; ++slot) {
          out += "\" m";
          AppendEquipNumber(out, slot);
          out += "=\"";
          AppendEquipNumber(out,
                            static_cast<int32_t>(entry.modifications.GetSlot(static_cast<int32_t>(slot))));
        }
        out += "\" />\n";
      }
      // All three slots are written, empty ones as 0, because ReadXml assigns them by position.
      for (int32_t slot : preset.slots) {
        out += "          <slot>";
        AppendEquipNumber(out, slot);
        out += "</slot>\n";
      }
      out += "        </preset>\n";
    }
    out += "      </unit>\n";
  }
  out += "    </equipfavourite>\n";
}

void EquipFavourites::ReadXml(const XMLElement& element) {
  Clear();
  // Units and presets carry no number in the XML; their position is their index. Elements with
  // other names do not advance it, and surplus ones are ignored.
  int32_t u = 0;
  for (const auto& unitChild : element.GetChildren()) {
    if (unitChild.name != "unit") continue;
    if (u >= kUnits) break;
    int32_t p = 0;
    for (const auto& presetChild : unitChild.element->GetChildren()) {
      if (presetChild.name != "preset") continue;
      if (p >= kPresetsPerUnit) break;
      EquipPreset& preset = *GetPreset(u, p);
      size_t slots = 0;
      for (const auto& child : presetChild.element->GetChildren()) {
        const XMLElement& item = *child.element;
        if (child.name == "proto") {
          EquipPresetEntry entry;
          entry.prototypeId = StringToUShort(item.GetAttribute("id"));
          for (size_t slot = 0; slot < kUpgradeSlots; ++slot) {
            entry.upgrades[slot] = StringToUShort(item.GetAttribute("b" + std::to_string(slot)));
          }
          for (size_t slot = 0; slot < kModificationSlots; ++slot) {
            // The low 8 bits, signed: "255" is -1, "300" is 44.
            const auto low = static_cast<uint8_t>(ToInt(item.GetAttribute("m" + std::to_string(slot))));
            entry.modifications.SetSlot(static_cast<int32_t>(slot), static_cast<int8_t>(low));
          }
          preset.entries.push_back(entry);
        } else if (child.name == "slot" && slots < preset.slots.size()) {
          preset.slots[slots++] = ToInt(item.GetText());
        }
      }
      ++p;
    }
    ++u;
  }
}

}  // namespace qlx
