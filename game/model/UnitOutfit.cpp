/*
 * Keeps what a unit wears as parallel arrays indexed by outfit layer, and reads, writes, changes
 * and describes them. A layer can hold a permanent and a time-limited id at once; the time-limited
 * one covers the permanent one unless it is unknown or a remover. The arrays hold bare ids, so
 * category, permanence and names are looked up in UnitFaceRepository when needed. Read and Write
 * must keep the same field order: permanent ids, temporary ids, expiry times.
 */
#include "game/model/UnitOutfit.h"

#include <algorithm>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/UnitFaceElement.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr size_t kHatLayer = 8;
// One day in 100 ns units: 86400 seconds times 10000000.
constexpr int64_t kDay = 864000000000;
constexpr int64_t kMaxShownDays = 8000;
constexpr int64_t kRedDays = 7;

bool IsDroppedHat(uint16_t id) { return id == 1350 || id == 1400; }

}  // namespace

bool ReadOutfitLayerIds(BaseFile& file, UnitOutfit::LayerIds& ids) {
  for (auto& id : ids) file >> id;
  return !file.HasReadError();
}

void WriteOutfitLayerIds(BaseFile& file, const UnitOutfit::LayerIds& ids) {
  for (uint16_t id : ids) file << id;
}

// A failed read leaves the members at their zero initialisers, which is an empty outfit.
UnitOutfit::UnitOutfit(const IntrusivePtr<BaseFile>& file) { Read(file); }

void UnitOutfit::Clear() { *this = UnitOutfit(); }

bool UnitOutfit::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Filled aside and assigned at the end, so a truncated record leaves the current outfit as it
  // was.
  UnitOutfit read;
  ReadOutfitLayerIds(stream, read.permanentElements);
  ReadOutfitLayerIds(stream, read.temporaryElements);
  for (auto& time : read.expiryTimes) stream >> time;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "UnitOutfit::Read: truncated record";
    return false;
  }
  if (IsDroppedHat(read.temporaryElements[kHatLayer])) {
    read.temporaryElements[kHatLayer] = 0;
    // Cleared together with the id, so the slot compares equal to one that was empty from the
    // start.
    read.expiryTimes[kHatLayer] = 0;
  }
  *this = read;
  return true;
}

void UnitOutfit::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  WriteOutfitLayerIds(*file, permanentElements);
  WriteOutfitLayerIds(*file, temporaryElements);
  for (int64_t time : expiryTimes) *file << time;
}

void UnitOutfit::CopyFrom(const UnitOutfit& other) {
  auto memory = MakeIntrusive<MemoryFile>();
  IntrusivePtr<BaseFile> file(memory.get());
  other.Write(file);
  // Writing leaves the position at the end of the data, so Read would find nothing without going
  // back to the start.
  file->Seek(0, BaseFile::kSeekBegin);
  Read(file);
}

bool UnitOutfit::SetElement(uint16_t id, int64_t expiry) {
  if (id == 0) return false;
  IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(id);
  if (element == nullptr || element->category < 0 || element->category >= static_cast<int32_t>(kLayerCount)) {
    return false;
  }
  const auto layer = static_cast<size_t>(element->category);
  // For a permanent element the expiry is ignored and the layer's time-limited id stays, so that
  // one may still cover the new element in GetVisibleElement.
  if (element->permanent) {
    permanentElements[layer] = id;
  } else {
    temporaryElements[layer] = id;
    expiryTimes[layer] = expiry;
  }
  return true;
}

uint16_t UnitOutfit::GetVisibleElement(int32_t layer) const {
  if (layer < 0 || layer >= static_cast<int32_t>(kLayerCount)) return 0;
  const auto index = static_cast<size_t>(layer);
  const uint16_t temporary = temporaryElements[index];
  // Expiry times are not consulted here: a time-limited element shows for as long as its id is in
  // the slot.
  if (temporary != 0) {
    IntrusivePtr<UnitFaceElement> element = UnitFaceRepository::Instance().Find(temporary);
    if (element != nullptr && !element->remover) return temporary;
  }
  return permanentElements[index];
}

UnitOutfit::LayerIds UnitOutfit::GetVisibleLayers() const {
  LayerIds layers{};
  for (size_t layer = 0; layer < kLayerCount; ++layer)
    layers[layer] = GetVisibleElement(static_cast<int32_t>(layer));
  return layers;
}

bool UnitOutfit::ContainsElement(uint16_t id) const {
  // Empty slots hold 0, so a search for it would match them.
  if (id == 0) return false;
  return std::find(permanentElements.begin(), permanentElements.end(), id) != permanentElements.end() ||
         std::find(temporaryElements.begin(), temporaryElements.end(), id) != temporaryElements.end();
}

bool UnitOutfit::ApplyGenderDefaults(bool male) {
  bool changed = false;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  for (size_t layer = 0; layer < kLayerCount; ++layer) {
    const std::vector<uint16_t> defaults =
        repository.CollectElements(static_cast<int32_t>(layer), male ? 1 : 2);
    if (defaults.empty()) {
      permanentElements[layer] = 0;
      continue;
    }
    // Another default of the same gender is kept. With defaults 10 and 20, a layer holding 20
    // stays, while one holding 0 or 5 becomes 10. Time-limited ids are left alone.
    if (std::find(defaults.begin(), defaults.end(), permanentElements[layer]) != defaults.end()) continue;
    permanentElements[layer] = defaults.front();
    changed = true;
  }
  return changed;
}

void UnitOutfit::BuildInfoText(std::u16string& out, int64_t now) const {
  out.clear();
  const std::u16string format = Localize(u"$hierarchy.Screen.Main.outfitinfo_mask");
  std::u16string lines;
  UnitFaceRepository& repository = UnitFaceRepository::Instance();
  for (size_t layer = 0; layer < kLayerCount; ++layer) {
    if (temporaryElements[layer] == 0 || expiryTimes[layer] <= now) continue;
    IntrusivePtr<UnitFaceElement> element = repository.Find(temporaryElements[layer]);
    if (element == nullptr || element->remover) continue;
    // Whole days, rounded down: 7.5 days left gives 7 and the red colour, 8 gives yellow, and less
    // than a day gives 0. The check above keeps the difference positive.
    const int64_t days = (expiryTimes[layer] - now) / kDay;
    if (days > kMaxShownDays) continue;
    // Passing 0 leaves out the name's own days suffix, since the line's format receives the days
    // itself.
    const std::u16string name = element->BuildName(0);
    const char16_t* color = days <= kRedDays ? u"FFFF0000" : u"FFFFFF00";
    lines += FormatText(format, {name.c_str(), color, static_cast<int32_t>(days)});
  }
  if (!lines.empty()) out = Localize(u"$hierarchy.Screen.Main.outfitinfo_title") + lines;
}

}  // namespace qlx
