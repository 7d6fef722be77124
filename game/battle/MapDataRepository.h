#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/IntrusivePtr.h"
#include "engine/core/Singleton.h"

namespace qlx {

class MapObjectProto;
class XMLElement;

// The process-wide store of map data read from the prototype folder: object prototypes (loaded as a
// whole set at the first lookup while the set is empty). A set whose load stored nothing loads again at a
// later lookup, never from inside its own load. Entries are never removed.
class MapDataRepository {
 public:
  using ObjectProtoMap = std::map<std::string, IntrusivePtr<MapObjectProto>>;

  static MapDataRepository& Instance() { return Singleton<MapDataRepository>::Instance(); }

  MapDataRepository();
  ~MapDataRepository();
  MapDataRepository(const MapDataRepository&) = delete;
  MapDataRepository& operator=(const MapDataRepository&) = delete;

  // Null with "Object prototype not found: " + name when unknown.
  IntrusivePtr<MapObjectProto> FindObjectProto(const std::string& name);

  // Loads the object prototypes when that set is empty.
  void Preload();

  // Every ".xml" file below the prototype folder's "mapobject", in sorted order, then the particle file.
  void LoadObjectProtos();

  const ObjectProtoMap& GetObjectProtos() const { return objectProtos_; }
  // "data/prototype": below the data root that the resource lookup uses.
  const std::string& GetPrototypeFolder() const { return prototypeFolder_; }
  // Tests and benchmarks point the repository at another data root (a folder holding "prototype").
  void SetDataRootForTest(const std::string& root);

 private:
  void EnsureObjectProtos();
  void StoreObjectProtos(const IntrusivePtr<XMLElement>& document, const std::string& path);
  void LoadParticles(const std::string& path);

  ObjectProtoMap objectProtos_;
  std::string prototypeFolder_;
  bool loadingObjectProtos_ = false;
};

}  // namespace qlx
