#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "game/model/LocationArea.h"

namespace qlx {

// The process-wide registry of areas by id (in signed 16-bit order), loaded from the locations file when
// it is first used.
class LocationManager {
 public:
  static constexpr const char* kDefaultPath = "data/preset/locations.xml";

  static LocationManager& Instance() { return Singleton<LocationManager>::Instance(); }
  // Tests: replaces the instance with one loaded from another file.
  static LocationManager& ResetForTest(const std::string& path);

  LocationManager();
  explicit LocationManager(std::string path);

  // Empties the registry and loads the file; a missing file or another root leaves it empty.
  void Load(const std::string& path);

  // Null for an unknown id; with followMain, an outpost area with a main area gives that area (or null).
  IntrusivePtr<LocationArea> Find(int16_t id, bool followMain) const;
  // The first area in id order at the cell, or null.
  IntrusivePtr<LocationArea> FindByPosition(int16_t x, int16_t y) const;
  int32_t CountOwnedBy(int16_t clanId) const;
  // The areas whose minimum level is at most the level, in id order.
  std::vector<IntrusivePtr<LocationArea>> CollectForLevel(int16_t level) const;
  int32_t SumPlayers() const;
  // Players to 0 everywhere; owners and their counts too when asked.
  void ResetDynamicState(bool clearOwner);

  const std::map<int16_t, IntrusivePtr<LocationArea>>& GetAreas() const { return areas_; }
  const std::string& GetPath() const { return path_; }

 private:
  std::string path_;
  std::map<int16_t, IntrusivePtr<LocationArea>> areas_;
};

}  // namespace qlx
