/*
 * Loads the sample data through the game's shared repositories and names each part that came out
 * empty. The data stays loaded in those repositories afterwards.
 */
#include "tools/testpeer/SampleData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/files/DataFolder.h"
#include "game/battle/MapDataRepository.h"
#include "game/model/LocationManager.h"
#include "game/model/PrototypeRepository.h"

namespace qlx::testpeer {

std::vector<std::string> MissingSampleData() {
  std::vector<std::string> missing;
  PrototypeRepository& prototypes = PrototypeRepository::Instance();
  prototypes.ListIdsOfKind(0);  // loads the item prototypes
  if (prototypes.GetStuffMap().empty()) missing.emplace_back("item prototypes");
  if (LocationManager::Instance().GetAreas().empty()) missing.emplace_back("locations");
  MapDataRepository& maps = MapDataRepository::Instance();
  // The settings have to be loaded before the emptiness test below means anything.
  maps.Preload();
  if (maps.GetMapSettings().empty()) missing.emplace_back("map settings");
  return missing;
}

std::string SampleDataFolder() {
  std::error_code error;
  // Passing an error code makes a failed lookup fall back to the relative folder name instead of
  // throwing.
  const std::filesystem::path folder = std::filesystem::absolute(kDataFolderName, error);
  return error ? std::string(kDataFolderName) : folder.string();
}

}  // namespace qlx::testpeer
