#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class Ability;
class ClanMedalProto;
class PercProto;
class StuffProto;
class StuffUpgradeProto;

// The process-wide store of item, ability, perk and clan-medal prototypes. Each family loads at its
// first lookup; an empty family loads again at the next lookup. A lookup made while its family is
// loading searches the map as it stands.
class PrototypeRepository {
 public:
  using StuffMap = std::map<uint16_t, IntrusivePtr<StuffProto>>;
  using PerkMap = std::map<int16_t, IntrusivePtr<PercProto>>;

  static PrototypeRepository& Instance() { return Singleton<PrototypeRepository>::Instance(); }

  PrototypeRepository();
  ~PrototypeRepository();

  IntrusivePtr<StuffProto> FindStuff(uint16_t id);
  IntrusivePtr<Ability> FindAbility(uint16_t id);
  // Kind 0: unit perk, 1: clan perk; another kind gives null.
  IntrusivePtr<PercProto> FindPerk(int16_t id, int32_t kind);
  // Does not load; null for a kind other than 0 and 1.
  const PerkMap* GetPerkMap(int32_t kind) const;
  // Loads the perk family of kind 0 or 1 when it is not loaded yet; another kind does nothing.
  void LoadPerkFamily(int32_t kind);
  IntrusivePtr<ClanMedalProto> FindClanMedal(int16_t id);
  // Ascending ids of the stuff prototypes of a kind.
  std::vector<uint16_t> ListIdsOfKind(int32_t kind);
  // Ascending ids of the weapons of a type, from the map as it stands.
  std::vector<uint16_t> ListWeaponIdsOfType(int32_t type) const;
  // The upgrade that becomes the given prototype when installed, from the map as it stands.
  IntrusivePtr<StuffUpgradeProto> FindUpgradeByInstalledId(uint16_t id) const;

  // Loads every family that is still empty.
  void LoadAll();
  void LoadStuff(const std::string& folder);
  void LoadAbilities(const std::string& path);
  void LoadClanMedals(const std::string& path);
  void LoadPerks(PerkMap& map, const std::string& folder);
  // Reads one prototype file with one prototype class into the stuff map; false without a root.
  template <typename Proto>
  bool LoadProtoFile(const std::string& path);

  const StuffMap& GetStuffMap() const { return stuff_; }
  const std::string& GetBaseFolder() const { return baseFolder_; }
  // Tests point the repository at a fixture tree (a relative path).
  void SetBaseFolderForTest(const std::string& folder) { baseFolder_ = folder; }

 private:
  void EnsureStuff();
  void EnsurePerks(int32_t kind);
  void EnsureAbilities();
  void EnsureClanMedals();
  void StoreStuff(const IntrusivePtr<StuffProto>& proto);

  std::map<int16_t, IntrusivePtr<ClanMedalProto>> clanMedals_;
  StuffMap stuff_;
  std::vector<IntrusivePtr<Ability>> abilities_;
  PerkMap unitPerks_;
  PerkMap clanPerks_;

  std::string baseFolder_ = "data/prototype";
  bool loadingStuff_ = false;
  bool loadingAbilities_ = false;
  bool loadingMedals_ = false;
  bool loadingUnitPerks_ = false;
  bool loadingClanPerks_ = false;
};

}  // namespace qlx
