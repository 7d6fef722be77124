/*
 * Builds the id-to-area map from the locations XML and answers lookups and totals from it.
 * Construction runs Load at once, so the first use of the singleton pays for the parsing. Find
 * goes through the map by key, while the other queries walk it in key order. The map holds shared
 * pointers, so a caller and the registry see the same area objects.
 */
#include "game/model/LocationManager.h"

#include <memory>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/xml/FirstElement.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelHooks.h"

namespace qlx {

LocationManager& LocationManager::ResetForTest(const std::string& path) {
  Singleton<LocationManager>::InstallForTest(std::make_unique<LocationManager>(path));
  return Instance();
}

LocationManager::LocationManager() : LocationManager(kDefaultPath) {}

LocationManager::LocationManager(std::string path) : path_(std::move(path)) { Load(path_); }

void LocationManager::Load(const std::string& path) {
  areas_.clear();
  IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement::Child* root = FirstElement(document);
  if (root == nullptr || root->name != "locations") {
    LogLine(LogLevel::Error) << "Locations data is corrupt: " << path;
    return;
  }
  for (const auto& child : root->element->GetChildren()) {
    if (child.name == "area") {
      auto area = MakeIntrusive<LocationArea>(child.element);
      // An area that offers no setting is left out, so its id is later unknown to Find. The cast
      // wraps large ids: 40000 is keyed as -25536 and sorts before 0. A repeated id replaces the
      // earlier area.
      if (!area->settings.empty()) areas_[static_cast<int16_t>(area->id)] = area;
    } else if (child.name == "globalmap") {
      // The hook runs in the middle of the loop, when areas from later children are not in the map
      // yet.
      ModelHooksRegistry::Get().LoadGlobalMap(child.element);
    }
  }
  LogLine(LogLevel::Info) << "LocationManager: locations loaded: " << areas_.size();
}

IntrusivePtr<LocationArea> LocationManager::Find(int16_t id, bool followMain) const {
  const auto found = areas_.find(id);
  if (found == areas_.end()) return nullptr;
  const IntrusivePtr<LocationArea>& area = found->second;
  // Passing false stops after one hop, so two outposts naming each other as main area cannot
  // recurse forever. A main area that is not in the map gives null, not the outpost itself.
  if (followMain && area->blockpost && area->blockpost->mainAreaId != 0)
    return Find(static_cast<int16_t>(area->blockpost->mainAreaId), false);
  return area;
}

IntrusivePtr<LocationArea> LocationManager::FindByPosition(int16_t x, int16_t y) const {
  for (const auto& [id, area] : areas_) {
    if (area->position.x == x && area->position.y == y) return area;
  }
  return nullptr;
}

int32_t LocationManager::CountOwnedBy(int16_t clanId) const {
  int32_t count = 0;
  for (const auto& [id, area] : areas_) {
    // The cast brings both sides to unsigned 16 bits. Without it a clan id of -1 would be compared
    // as -1 with 65535 and never match.
    if (area->ownerClanId == static_cast<uint16_t>(clanId)) ++count;
  }
  return count;
}

std::vector<IntrusivePtr<LocationArea>> LocationManager::CollectForLevel(int16_t level) const {
  std::vector<IntrusivePtr<LocationArea>> found;
  for (const auto& [id, area] : areas_) {
    if (area->MinLevel() <= level) found.push_back(area);
  }
  return found;
}

int32_t LocationManager::SumPlayers() const {
  int32_t sum = 0;
  for (const auto& [id, area] : areas_) sum += area->players;
  return sum;
}

void LocationManager::ResetDynamicState(bool clearOwner) {
  for (const auto& [id, area] : areas_) {
    // This writes through the shared pointers, so areas handed out earlier by Find change too.
    area->players = 0;
    if (clearOwner) {
      area->ownerClanId = 0;
      area->ownerCount = 0;
    }
  }
}

}  // namespace qlx
