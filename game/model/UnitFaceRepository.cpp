/*
 * Loads face elements from the XML files named in a list and answers lookups by id, group, colour,
 * category and gender. The layer order is read on construction, while the elements wait for the
 * first lookup that needs them. An ordered map holds them, so searches walk ids upwards and the
 * lowest matching id comes first. Bad files and elements are logged and skipped without stopping
 * the load.
 */
#include "game/model/UnitFaceRepository.h"

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/repository/PackedNodeRepository.h"
#include "game/model/UnitFaceElement.h"

namespace qlx {

namespace {
constexpr const char* kLayerOrderPath = "data/preset/unitlayerorder.xml";
}  // namespace

UnitFaceRepository::UnitFaceRepository()
    : packedNodes_(MakeIntrusive<PackedNodeRepository>()),
      layerOrder_(LayerOrderListItem::LoadList(kLayerOrderPath)) {}

UnitFaceRepository::~UnitFaceRepository() = default;

void UnitFaceRepository::SetLayerOrderPathForTest(const std::string& path) {
  layerOrder_ = LayerOrderListItem::LoadList(path);
}

void UnitFaceRepository::EnsureLoaded() {
  if (elements_.empty()) Load();
}

// A later element with the same id replaces the earlier one. Id 0 is refused because outfits and
// Find use it for an empty slot.
bool UnitFaceRepository::Store(const IntrusivePtr<UnitFaceElement>& element) {
  if (element->id == 0) return false;
  elements_[element->id] = element;
  return true;
}

void UnitFaceRepository::Load() {
  // Pointers already handed out keep their old elements alive after a reload.
  elements_.clear();
  std::vector<std::string> names;
  LoadFileList(outfitFolder_ + "filelist.xml", names);
  int32_t count = 0;
  for (const std::string& name : names) {
    // The name is appended to the outfit folder below, so it has to be a plain file name before it
    // becomes a path.
    if (!IsPlainDataName(name)) {
      LogLine(LogLevel::Warning) << "UnitFaceRepository: invalid file name: " << name;
      continue;
    }
    IntrusivePtr<XMLElement> document = LoadXMLDocument(outfitFolder_ + name);
    if (document == nullptr || document->GetChildren().empty()) {
      LogLine(LogLevel::Warning) << "Empty UnitFaceElement file: " << name;
      continue;
    }
    // Just the first child of the document is looked at: a single element or a group of them.
    // Another name there is passed over without a warning.
    const XMLElement::Child& top = document->GetChildren().front();
    if (top.name == "unitfaceelement") {
      if (Store(MakeIntrusive<UnitFaceElement>(top.element.get()))) {
        ++count;
      } else {
        LogLine(LogLevel::Warning) << "UnitFaceRepository: invalid face element: " << name;
      }
    } else if (top.name == "group" && top.element != nullptr) {
      for (const auto& child : top.element->GetChildren()) {
        if (child.name != "unitfaceelement") continue;
        if (Store(MakeIntrusive<UnitFaceElement>(child.element.get()))) {
          ++count;
        } else {
          LogLine(LogLevel::Warning) << "UnitFaceRepository: invalid face element in file: " << name;
        }
      }
    }
  }
  // Counts successful stores, not distinct ids: two elements sharing an id add 2 here but leave
  // one in the map.
  LogLine(LogLevel::Info) << "UnitFaceRepository: element loaded: " << count;
}

IntrusivePtr<UnitFaceElement> UnitFaceRepository::Find(uint16_t id) {
  // Answered before EnsureLoaded, so asking for an empty slot does not start a load.
  if (id == 0) return nullptr;
  EnsureLoaded();
  auto found = elements_.find(id);
  return found != elements_.end() ? found->second : nullptr;
}

IntrusivePtr<UnitFaceElement> UnitFaceRepository::FindVariant(int32_t group, uint8_t color) {
  EnsureLoaded();
  // With group 5 and colour 0 this returns the lowest id in group 5; with both 0 it returns the
  // lowest id held.
  for (const auto& [id, element] : elements_) {
    if ((group == 0 || element->group == group) && (color == 0 || element->color == color)) return element;
  }
  return nullptr;
}

std::vector<uint16_t> UnitFaceRepository::CollectElements(int32_t category, int32_t gender) {
  EnsureLoaded();
  std::vector<uint16_t> ids;
  for (const auto& [id, element] : elements_) {
    // Gender 1 matches elements marked 0 or 1. The ids come out ascending, and
    // UnitOutfit::ApplyGenderDefaults takes the first as its fallback.
    if (element->isDefault && element->category == category &&
        (element->forgender == 0 || element->forgender == gender)) {
      ids.push_back(id);
    }
  }
  return ids;
}

// Adds to the map without clearing it. Find runs first and so also makes sure the elements are
// loaded before the loop.
void UnitFaceRepository::CollectGroupColors(uint16_t id, ColorMap& colors) {
  IntrusivePtr<UnitFaceElement> element = Find(id);
  if (element == nullptr || element->group == 0) return;
  for (const auto& [otherId, other] : elements_) {
    if (other->category == element->category && other->forgender == element->forgender &&
        other->group == element->group) {
      colors.emplace(other->color, element);
    }
  }
}

std::u16string UnitFaceRepository::BuildElementHint(uint16_t id, int32_t days) {
  IntrusivePtr<UnitFaceElement> element = Find(id);
  return element != nullptr ? element->BuildName(days) : std::u16string();
}

}  // namespace qlx
