#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/scene/repository/LayerOrderListItem.h"

namespace qlx {

class PackedNodeRepository;
class UnitFaceElement;

// The process-wide store of face elements by id, with the per-frame layer order and the packed node
// sets that face pictures use. The elements load on first lookup; an empty store loads again.
class UnitFaceRepository {
 public:
  using ColorMap = std::multimap<int64_t, IntrusivePtr<UnitFaceElement>>;

  static UnitFaceRepository& Instance() { return Singleton<UnitFaceRepository>::Instance(); }

  UnitFaceRepository();
  ~UnitFaceRepository();

  void EnsureLoaded();
  // Reads every file that the outfit folder's "filelist.xml" lists.
  void Load();
  // Null for 0 and for an id not held.
  IntrusivePtr<UnitFaceElement> Find(uint16_t id);
  // The first element by id of the group and colour (0: any).
  IntrusivePtr<UnitFaceElement> FindVariant(int32_t group, uint8_t color);
  // Ids of the default elements of the category for both genders or the given one.
  std::vector<uint16_t> CollectElements(int32_t category, int32_t gender);
  // One entry per colour variant of the element's group, each holding the element itself.
  void CollectGroupColors(uint16_t id, ColorMap& colors);
  // The element's name with the days left; empty for an unknown id.
  std::u16string BuildElementHint(uint16_t id, int32_t days);

  const IntrusivePtr<PackedNodeRepository>& GetPackedNodes() const { return packedNodes_; }
  const LayerOrderList& GetLayerOrder() const { return layerOrder_; }
  const std::map<uint16_t, IntrusivePtr<UnitFaceElement>>& GetElements() const { return elements_; }

  // Tests point the repository at fixture trees; the order file is read again at once.
  void SetOutfitFolderForTest(const std::string& folder) { outfitFolder_ = folder; }
  void SetLayerOrderPathForTest(const std::string& path);

 private:
  // Stores a constructed element; false for id 0.
  bool Store(const IntrusivePtr<UnitFaceElement>& element);

  IntrusivePtr<PackedNodeRepository> packedNodes_;
  LayerOrderList layerOrder_;
  std::map<uint16_t, IntrusivePtr<UnitFaceElement>> elements_;
  std::string outfitFolder_ = "data/prototype/-outfit/";
};

}  // namespace qlx
