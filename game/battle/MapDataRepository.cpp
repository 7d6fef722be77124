/*
 * Turns XML below the prototype folder into shared, reference-counted map data and caches it by id
 * or name. Settings and object prototypes are checked by an Ensure step at each lookup, which
 * loads the whole set while its map is empty. Compounds are instead built one at a time inside
 * their Find method and kept under the requested name. Loading prototypes ends with the particle
 * file, whose entries go back through FindObjectProto, so a loading flag keeps that inner lookup
 * from starting the load again.
 */
#include "game/battle/MapDataRepository.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/ScopedFlag.h"
#include "engine/core/files/DataFolder.h"
#include "engine/core/files/EnumFiles.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/FirstElement.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/core/xml/XMLLoader.h"
#include "game/battle/GroundCompound.h"
#include "game/battle/MapCompound.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/MapSetting.h"

namespace qlx {

namespace {

// One "mapobject" entry of the particle file: "name" selects the prototype the later "particle" sets.
struct ParticleEntry {
  MapDataRepository& repository;
  // Null until a "name" has matched a prototype, and null again after a name that is unknown.
  IntrusivePtr<MapObjectProto> selected;
};

// The two handlers work together only through `selected`: a "particle" handled before a successful
// "name" changes nothing and logs a warning.
const XMLKeyTable<ParticleEntry>& ParticleKeys() {
  using V = const XMLKeyValue&;
  static const XMLKeyTable<ParticleEntry> keys = {
      {"name", [](ParticleEntry& e, V v) { e.selected = e.repository.FindObjectProto(v.text); }},
      {"particle",
       [](ParticleEntry& e, V v) {
         if (e.selected) {
           e.selected->particle = v.text;
         } else {
           LogLine(LogLevel::Warning)
               << "MapObjectParticle: target MapObject not found for particle: " << v.text;
         }
       }},
  };
  return keys;
}

IntrusivePtr<XMLElement> ParsePlainFile(const std::string& path) {
  XMLLoader loader(Utf8ToWide(path));
  return loader.Execute(true, false);
}

}  // namespace

MapDataRepository::MapDataRepository() : prototypeFolder_(std::string(kDataFolderName) + "/prototype") {}

MapDataRepository::~MapDataRepository() = default;

// Changes only the path. Sets and compounds already cached stay, so call it before the first
// lookup.
void MapDataRepository::SetDataRootForTest(const std::string& root) {
  prototypeFolder_ = root + "/prototype";
}

void MapDataRepository::Preload() {
  EnsureObjectProtos();
  EnsureMapSettings();
}

void MapDataRepository::EnsureObjectProtos() {
  // The flag matters when no prototype was stored: the map is then still empty while LoadParticles
  // calls FindObjectProto, and testing emptiness alone would recurse into LoadObjectProtos without
  // end.
  if (objectProtos_.empty() && !loadingObjectProtos_) LoadObjectProtos();
}

void MapDataRepository::EnsureMapSettings() {
  if (settings_.empty() && !loadingMapSettings_) LoadMapSettings();
}

IntrusivePtr<MapSetting> MapDataRepository::FindMapSetting(uint16_t id) {
  EnsureMapSettings();
  auto found = settings_.find(id);
  if (found == settings_.end()) {
    LogLine(LogLevel::Warning) << "MapSetting not found. ID: " << id;
    return nullptr;
  }
  return found->second;
}

IntrusivePtr<MapCompound> MapDataRepository::FindCompound(const std::string& name) {
  auto found = compounds_.find(name);
  if (found != compounds_.end()) return found->second;
  IntrusivePtr<MapCompound> compound;
  // The name becomes part of a file path, so it is checked before any path is built from it.
  if (!IsPlainDataName(name)) {
    LogLine(LogLevel::Warning) << "MapDataRepository::FindCompound: invalid name: " << name;
    compound = MakeIntrusive<MapCompound>();
  } else {
    IntrusivePtr<XMLElement> document = LoadXMLDocument(prototypeFolder_ + "/-mapcompound/" + name + ".xml");
    compound = MakeIntrusive<MapCompound>(document.get());
    LogLine(LogLevel::Info) << "Loaded map compound: " << name;
  }
  // Empty results are cached too, so a bad name warns once and a missing file is not tried again.
  // Every caller asking for this name shares the one object.
  compounds_[name] = compound;
  return compound;
}

// Follows the same steps as FindCompound, with its own folder and its own cache, so one name can
// stand for an entry in both.
IntrusivePtr<GroundCompound> MapDataRepository::FindGroundCompound(const std::string& name) {
  auto found = groundCompounds_.find(name);
  if (found != groundCompounds_.end()) return found->second;
  IntrusivePtr<GroundCompound> compound;
  if (!IsPlainDataName(name)) {
    LogLine(LogLevel::Warning) << "MapDataRepository::FindGroundCompound: invalid name: " << name;
    compound = MakeIntrusive<GroundCompound>();
  } else {
    IntrusivePtr<XMLElement> document =
        LoadXMLDocument(prototypeFolder_ + "/-mapgroundcompound/" + name + ".xml");
    compound = MakeIntrusive<GroundCompound>(document.get());
    LogLine(LogLevel::Info) << "Loaded map groundcompound: " << name;
  }
  groundCompounds_[name] = compound;
  return compound;
}

// Adds to the map without clearing it: a repeated call replaces settings with the same id and
// keeps the others.
void MapDataRepository::LoadMapSettings() {
  ScopedFlag loading(loadingMapSettings_);
  const std::string folder = prototypeFolder_ + "/-mapsetting/";
  std::vector<std::string> names;
  LoadFileList(folder + "filelist.xml", names);
  for (const std::string& name : names) {
    // List entries carry their own extension: "a.xml" is opened as it stands, whereas
    // FindCompound("a") appends ".xml" itself.
    const std::string path = folder + name;
    if (!IsPlainDataName(name)) {
      LogLine(LogLevel::Warning) << "Cannot load MapSettings: " << path;
      continue;
    }
    IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
    auto setting = MakeIntrusive<MapSetting>(document.get());
    // Checked before the id is used as a key; a rejected setting is skipped and the rest of the
    // list still loads.
    if (!setting->IsValid()) {
      LogLine(LogLevel::Warning) << "Cannot load MapSettings: " << path;
      continue;
    }
    // When two files give the same id, the one later in the list wins. Pointers handed out earlier
    // keep the replaced object alive.
    settings_[setting->id] = setting;
    LogLine(LogLevel::Info) << "MapSetting loaded. Name: " << name << ", ID: " << setting->id;
  }
}

IntrusivePtr<MapObjectProto> MapDataRepository::FindObjectProto(const std::string& name) {
  EnsureObjectProtos();
  auto found = objectProtos_.find(name);
  if (found == objectProtos_.end()) {
    LogLine(LogLevel::Warning) << "Object prototype not found: " << name;
    return nullptr;
  }
  return found->second;
}

void MapDataRepository::LoadObjectProtos() {
  // Has to cover the whole function, because the LoadParticles call at the end depends on it.
  ScopedFlag loading(loadingObjectProtos_);
  std::vector<std::u16string> files;
  enum_files(Utf8ToWide(prototypeFolder_ + "/mapobject"), u".xml", files, true);
  // The listing is sorted already; sorting again keeps "the later file wins" the same on every machine.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string path = WideToUtf8(file);
    StoreObjectProtos(ParsePlainFile(path), path);
  }
  LogLine(LogLevel::Info) << "Map object prototypes loaded: " << objectProtos_.size();
  // Must come after the loop: particle entries find their prototypes by name in the map filled
  // above and write into those shared objects.
  LoadParticles(prototypeFolder_ + "/mapobjectparticle.xml");
}

// Accepts a root that is one "mapobject" or a "group" holding several; other children of a group,
// and other roots, add nothing and log nothing.
void MapDataRepository::StoreObjectProtos(const IntrusivePtr<XMLElement>& document, const std::string& path) {
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr) return;
  std::vector<IntrusivePtr<MapObjectProto>> protos;
  if (root->name == "mapobject") {
    protos.push_back(MakeIntrusive<MapObjectProto>(*root->element));
  } else if (root->name == "group") {
    for (const auto& child : root->element->GetChildren()) {
      if (child.name == "mapobject") protos.push_back(MakeIntrusive<MapObjectProto>(*child.element));
    }
  }
  for (const auto& proto : protos) {
    const std::string name = proto->GetName();
    // Only the unnamed prototype is dropped; its siblings from the same group are still stored.
    if (name.empty()) {
      LogLine(LogLevel::Warning) << "Map object prototype corrupt: " << path;
      continue;
    }
    // The last one stored under a name wins, within a group as well as across files.
    objectProtos_[name] = proto;
  }
}

void MapDataRepository::LoadParticles(const std::string& path) {
  IntrusivePtr<XMLElement> document = ParsePlainFile(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr || root->name != "particles") {
    LogLine(LogLevel::Warning) << "Invalid MapObjectParticle file: " << path;
    return;
  }
  for (const auto& entry : root->element->GetChildren()) {
    if (entry.name != "mapobject") continue;
    // A fresh target for each entry keeps a selection from carrying over, so an entry without a
    // "name" cannot change the prototype of the entry before it.
    ParticleEntry target{*this, nullptr};
    ParticleKeys().Read(target, *entry.element);
  }
}

}  // namespace qlx
