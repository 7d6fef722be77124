/*
 * Finds game prototypes by id and loads them from XML files on demand. The non-const lookups first
 * go through an Ensure method, which starts a load when the family's container is empty and its
 * loading flag is down. The flag is held for the length of the load, so a lookup made meanwhile
 * does not start it again. Stuff, perks and medals end up in maps, where a later record replaces
 * an earlier one of the same id; abilities go into a list. The const lookups do not load and see
 * only what earlier calls brought in.
 */
#include "game/model/PrototypeRepository.h"

#include <algorithm>

#include "engine/core/base/ScopedFlag.h"
#include "engine/core/files/EnumFiles.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/FirstElement.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "game/model/Ability.h"
#include "game/model/ArmorProto.h"
#include "game/model/ClanMedalProto.h"
#include "game/model/LaserPointerProto.h"
#include "game/model/MedkitProto.h"
#include "game/model/OpticProto.h"
#include "game/model/PercProto.h"
#include "game/model/SilencerProto.h"
#include "game/model/SpecialProto.h"
#include "game/model/StuffUpgradeProto.h"
#include "game/model/SupplyProto.h"
#include "game/model/TrapProto.h"
#include "game/model/WeaponProto.h"

namespace qlx {

PrototypeRepository::PrototypeRepository() = default;
PrototypeRepository::~PrototypeRepository() = default;

void PrototypeRepository::EnsureStuff() {
  // LoadStuff raises the flag itself, so it is also up when LoadStuff is called directly.
  if (stuff_.empty() && !loadingStuff_) LoadStuff(baseFolder_ + "/-stuff");
}

void PrototypeRepository::EnsurePerks(int32_t kind) {
  // A kind other than 0 is taken as clan perks here, so callers check the range first.
  PerkMap& map = kind == 0 ? unitPerks_ : clanPerks_;
  bool& loading = kind == 0 ? loadingUnitPerks_ : loadingClanPerks_;
  if (!map.empty() || loading) return;
  // Held here and not in LoadPerks, which gets only the map and is not told which of the two flags
  // goes with it.
  ScopedFlag flag(loading);
  LoadPerks(map, baseFolder_ + (kind == 0 ? "/perc" : "/perc2"));
}

void PrototypeRepository::EnsureAbilities() {
  if (abilities_.empty() && !loadingAbilities_) LoadAbilities(baseFolder_ + "/-ability.xml");
}

void PrototypeRepository::EnsureClanMedals() {
  if (clanMedals_.empty() && !loadingMedals_) LoadClanMedals(baseFolder_ + "/-clanaward.xml");
}

IntrusivePtr<StuffProto> PrototypeRepository::FindStuff(uint16_t id) {
  // Id 0 is refused by the loader and so is never in the map; it returns without a load or a
  // warning.
  if (id == 0) return nullptr;
  EnsureStuff();
  auto found = stuff_.find(id);
  if (found == stuff_.end()) {
    LogLine(LogLevel::Warning) << "Stuff not found. id: " << id;
    return nullptr;
  }
  return found->second;
}

IntrusivePtr<Ability> PrototypeRepository::FindAbility(uint16_t id) {
  EnsureAbilities();
  // Scans in load order, so of two abilities with the same id the earlier one is found.
  for (const auto& ability : abilities_) {
    if (ability->id == id) return ability;
  }
  LogLine(LogLevel::Warning) << "Ability not found: " << id;
  return nullptr;
}

IntrusivePtr<PercProto> PrototypeRepository::FindPerk(int16_t id, int32_t kind) {
  // Checked before EnsurePerks, which would otherwise load and search the clan perks for a kind
  // such as 2.
  if (kind != 0 && kind != 1) return nullptr;
  EnsurePerks(kind);
  const PerkMap& map = kind == 0 ? unitPerks_ : clanPerks_;
  auto found = map.find(id);
  if (found == map.end()) {
    LogLine(LogLevel::Warning) << (kind == 0 ? "Unit Perk not found: " : "Clan Perk not found: ") << id;
    return nullptr;
  }
  return found->second;
}

// The pointer leads to the live map, so it also shows perks loaded later. Call LoadPerkFamily
// first when the map has to be filled.
const PrototypeRepository::PerkMap* PrototypeRepository::GetPerkMap(int32_t kind) const {
  if (kind == 0) return &unitPerks_;
  if (kind == 1) return &clanPerks_;
  return nullptr;
}

void PrototypeRepository::LoadPerkFamily(int32_t kind) {
  if (kind == 0 || kind == 1) EnsurePerks(kind);
}

IntrusivePtr<ClanMedalProto> PrototypeRepository::FindClanMedal(int16_t id) {
  EnsureClanMedals();
  auto found = clanMedals_.find(id);
  if (found == clanMedals_.end()) {
    LogLine(LogLevel::Warning) << "ClanMedal prototype not found: " << id;
    return nullptr;
  }
  return found->second;
}

std::vector<uint16_t> PrototypeRepository::ListIdsOfKind(int32_t kind) {
  EnsureStuff();
  std::vector<uint16_t> ids;
  for (const auto& [id, proto] : stuff_) {
    if (proto->GetKind() == kind) ids.push_back(id);
  }
  return ids;
}

std::vector<uint16_t> PrototypeRepository::ListWeaponIdsOfType(int32_t type) const {
  std::vector<uint16_t> ids;
  for (const auto& [id, proto] : stuff_) {
    // The kind is tested before the cast because static_cast checks nothing; reading weaponType
    // from an object of another class would be undefined behaviour.
    if (proto->GetKind() == 1 && static_cast<const WeaponProto&>(*proto).weaponType == type)
      ids.push_back(id);
  }
  return ids;
}

IntrusivePtr<StuffUpgradeProto> PrototypeRepository::FindUpgradeByInstalledId(uint16_t id) const {
  // Without this test, id 0 would match an upgrade whose installedProtoId is 0.
  if (id == 0) return nullptr;
  for (const auto& [key, proto] : stuff_) {
    if (proto->GetKind() != 7) continue;
    auto upgrade = StaticPointerCast<StuffUpgradeProto>(proto);
    // The map is walked by ascending id, so when several upgrades lead to the same prototype the
    // one with the lowest id is returned.
    if (upgrade->installedProtoId == id) return upgrade;
  }
  return nullptr;
}

// Going through the Ensure methods leaves filled families alone and does not enter one that is
// being loaded.
void PrototypeRepository::LoadAll() {
  EnsurePerks(0);
  EnsurePerks(1);
  EnsureAbilities();
  EnsureClanMedals();
  EnsureStuff();
}

// Replaces an earlier prototype of the same id, so the order of loads decides which one stays. The
// pointer must not be null.
void PrototypeRepository::StoreStuff(const IntrusivePtr<StuffProto>& proto) { stuff_[proto->id] = proto; }

// The caller picks the class for the whole file; nothing in the XML selects it. The root is either
// one "stuff" or a "group" of them. Another root stores nothing and still gives true, so the
// result does not tell whether a prototype was added.
template <typename Proto>
bool PrototypeRepository::LoadProtoFile(const std::string& path) {
  IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr) return false;
  const std::string rootName(root->name);
  if (rootName == "stuff") {
    IntrusivePtr<StuffProto> proto = MakeIntrusive<Proto>(*root->element);
    if (proto->id == 0) {
      LogLine(LogLevel::Warning) << "Invalid stuff prototype: " << path;
    } else {
      StoreStuff(proto);
    }
  } else if (rootName == "group") {
    for (const auto& child : root->element->GetChildren()) {
      if (child.name != "stuff") continue;
      IntrusivePtr<StuffProto> proto = MakeIntrusive<Proto>(*child.element);
      // In a group an id of 0 is skipped without a log line, and the remaining children are still
      // read.
      if (proto->id != 0) StoreStuff(proto);
    }
  }
  return true;
}

// The template body is in this file, so other files can link only to the classes instantiated
// here. A new prototype class needs its own line.
template bool PrototypeRepository::LoadProtoFile<WeaponProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<ArmorProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<MedkitProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<TrapProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<SupplyProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<OpticProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<StuffUpgradeProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<SilencerProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<LaserPointerProto>(const std::string&);
template bool PrototypeRepository::LoadProtoFile<SpecialProto>(const std::string&);

void PrototypeRepository::LoadStuff(const std::string& folder) {
  // Stays up until the function returns, so a FindStuff call made during the load searches the
  // partly filled map.
  ScopedFlag loading(loadingStuff_);
  // Order matters where files share an id: if 50010 stood in both this file and the assault file,
  // the weapon would replace the upgrade. The results are ignored, so a file without a root does
  // not stop the others.
  LoadProtoFile<StuffUpgradeProto>(folder + "/50010-58450-upgrade.xml");
  LoadProtoFile<WeaponProto>(folder + "/50000-50999-assault.xml");
  LoadProtoFile<WeaponProto>(folder + "/52000-52999-sniper.xml");
  LoadProtoFile<WeaponProto>(folder + "/53000-53999-submachine.xml");
  LoadProtoFile<WeaponProto>(folder + "/54000-54999-shotgun.xml");
  LoadProtoFile<WeaponProto>(folder + "/56000-56999-heavy.xml");
  LoadProtoFile<WeaponProto>(folder + "/57000-57999-rocketlauncher.xml");
  LoadProtoFile<WeaponProto>(folder + "/58000-58899-pistol.xml");
  LoadProtoFile<WeaponProto>(folder + "/58900-58999-melee.xml");
  LoadProtoFile<WeaponProto>(folder + "/59000-59100-grenade.xml");
  LoadProtoFile<WeaponProto>(folder + "/60001-60100-trap-planted.xml");
  LoadProtoFile<SupplyProto>(folder + "/49000-49100-ammo.xml");
  LoadProtoFile<ArmorProto>(folder + "/10000-10950-armor.xml");
  LoadProtoFile<TrapProto>(folder + "/60201-60221-trap.xml");
  LoadProtoFile<MedkitProto>(folder + "/20000-20500-medkit.xml");
  LoadProtoFile<OpticProto>(folder + "/30000-30100-binocular.xml");
  LoadProtoFile<OpticProto>(folder + "/installed-xxx11-optic.xml");
  LoadProtoFile<SilencerProto>(folder + "/installed-xxx31-silencer.xml");
  LoadProtoFile<LaserPointerProto>(folder + "/installed-xxx51-laserpointer.xml");
  LoadProtoFile<SpecialProto>(folder + "/00100-00300-specialitem.xml");
  // Counts the whole map, including prototypes held before this load.
  LogLine(LogLevel::Info) << "* Stuff prototypes loaded: " << stuff_.size();
}

void PrototypeRepository::LoadAbilities(const std::string& path) {
  ScopedFlag loading(loadingAbilities_);
  IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr) {
    LogLine(LogLevel::Warning) << "Invalid ability file: " << path;
    return;
  }
  // Another root name adds nothing, and the list stays as it was.
  if (root->name == "group") {
    for (const auto& child : root->element->GetChildren()) {
      if (child.name != "ability") continue;
      auto ability = MakeIntrusive<Ability>(*child.element);
      // Ids from 32768 to 65535 turn negative in 16 bits (65535 becomes -1) and are refused; 0 is
      // accepted.
      if (static_cast<int16_t>(ability->id) < 0) {
        LogLine(LogLevel::Warning) << "Invalid Ability found!";
        continue;
      }
      // Appended without a look for duplicates, so loading the same file twice holds each ability
      // twice.
      abilities_.push_back(ability);
    }
  }
  LogLine(LogLevel::Info) << "* Abilities loaded: " << abilities_.size();
}

void PrototypeRepository::LoadClanMedals(const std::string& path) {
  ScopedFlag loading(loadingMedals_);
  IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr) {
    LogLine(LogLevel::Warning) << "Invalid clan medal file: " << path;
    return;
  }
  if (root->name == "group") {
    for (const auto& child : root->element->GetChildren()) {
      if (child.name != "medal") continue;
      auto medal = MakeIntrusive<ClanMedalProto>(*child.element);
      // Only 0 is refused here; unlike abilities, medals are not tested for a negative id.
      if (medal->id == 0) {
        LogLine(LogLevel::Warning) << "Invalid Clan Award prototype found!";
        continue;
      }
      clanMedals_[medal->id] = medal;
    }
  }
  LogLine(LogLevel::Info) << "* Clan Awards loaded: " << clanMedals_.size();
}

void PrototypeRepository::LoadPerks(PerkMap& map, const std::string& folder) {
  std::vector<std::u16string> files;
  enum_files(Utf8ToWide(folder), u".xml", files, true);
  // Listing order differs between machines; a sorted list makes replacements the same everywhere.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    XMLLoader loader(file);
    IntrusivePtr<XMLElement> document = loader.Execute(true, false);
    const XMLElement::Child* root = FirstElement(document);
    if (root == nullptr) {
      LogLine(LogLevel::Warning) << "Empty Perk file: " << file;
      // One unreadable file costs only its own perks; the loop goes on with the next.
      continue;
    }
    const std::string rootName(root->name);
    if (rootName == "perc") {
      auto perk = MakeIntrusive<PercProto>(*root->element);
      // In a file with a single perk, id 0 is accepted and only ids that are negative in 16 bits
      // are refused.
      if (static_cast<int16_t>(perk->id) < 0) {
        LogLine(LogLevel::Warning) << "Invalid Perk prototype in file: " << file;
        continue;
      }
      map[static_cast<int16_t>(perk->id)] = perk;
    } else if (rootName == "group") {
      for (const auto& child : root->element->GetChildren()) {
        if (child.name != "perc") continue;
        auto perk = MakeIntrusive<PercProto>(*child.element);
        // Inside a group, 0 is the refused id.
        if (perk->id == 0) {
          LogLine(LogLevel::Warning) << "Invalid Perk prototype in file: " << file;
          continue;
        }
        // The key is cut to int16 to match the argument of FindPerk. As the files are sorted, the
        // perk from the last path wins when ids repeat.
        map[static_cast<int16_t>(perk->id)] = perk;
      }
    }
  }
  LogLine(LogLevel::Info) << "* Perks loaded: " << map.size();
}

}  // namespace qlx
