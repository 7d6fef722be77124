#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class GroundCompound;
class MapCompound;
class MapObjectProto;
class MapSetting;
class XMLElement;

// The process-wide store of the map data under the prototype folder. Object prototypes and map settings
// load as whole sets at the first lookup while their set is empty; a set whose load stored nothing loads
// again at a later lookup, never from inside its own load. Compounds and ground compounds load one file
// per name at its first lookup. Entries are never removed.
class MapDataRepository {
 public:
  using SettingMap = std::map<uint16_t, IntrusivePtr<MapSetting>>;
  using ObjectProtoMap = std::map<std::string, IntrusivePtr<MapObjectProto>>;
  using CompoundMap = std::map<std::string, IntrusivePtr<MapCompound>>;
  using GroundCompoundMap = std::map<std::string, IntrusivePtr<GroundCompound>>;

  static MapDataRepository& Instance() { return Singleton<MapDataRepository>::Instance(); }

  MapDataRepository();
  ~MapDataRepository();
  MapDataRepository(const MapDataRepository&) = delete;
  MapDataRepository& operator=(const MapDataRepository&) = delete;

  // Null with "MapSetting not found. ID: " + id when unknown.
  IntrusivePtr<MapSetting> FindMapSetting(uint16_t id);
  // Null with "Object prototype not found: " + name when unknown.
  IntrusivePtr<MapObjectProto> FindObjectProto(const std::string& name);
  // Never null: a missing file or a name that is not a plain file name gives an empty compound, kept under
  // that name.
  IntrusivePtr<MapCompound> FindCompound(const std::string& name);
  IntrusivePtr<GroundCompound> FindGroundCompound(const std::string& name);

  // Loads the object prototypes when that set is empty, then the map settings when that set is empty.
  void Preload();

  // The settings named by "-mapsetting/filelist.xml", in list order.
  void LoadMapSettings();
  // Every ".xml" file below "mapobject", in sorted order, then the particle file.
  void LoadObjectProtos();

  const SettingMap& GetMapSettings() const { return settings_; }
  const ObjectProtoMap& GetObjectProtos() const { return objectProtos_; }
  const CompoundMap& GetCompounds() const { return compounds_; }
  const GroundCompoundMap& GetGroundCompounds() const { return groundCompounds_; }
  // "data/prototype": below the data root that the resource lookup uses.
  const std::string& GetPrototypeFolder() const { return prototypeFolder_; }
  // Tests and benchmarks point the repository at another data root (a folder holding "prototype").
  void SetDataRootForTest(const std::string& root);

 private:
  void EnsureObjectProtos();
  void EnsureMapSettings();
  void StoreObjectProtos(const IntrusivePtr<XMLElement>& document, const std::string& path);
  void LoadParticles(const std::string& path);

  SettingMap settings_;
  ObjectProtoMap objectProtos_;
  CompoundMap compounds_;
  GroundCompoundMap groundCompounds_;
  std::string prototypeFolder_;
  bool loadingObjectProtos_ = false;
  bool loadingMapSettings_ = false;
};

}  // namespace qlx
