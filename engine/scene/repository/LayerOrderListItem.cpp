/*
 * Reads layer orders from an XML file into a set sorted by descending frame index. LoadList takes
 * the document's first child as the root and makes one item of each usable entry; sorting and the
 * handling of repeated frame indices are left to the set and its comparator.
 */
#include "engine/scene/repository/LayerOrderListItem.h"

#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

bool LayerOrderLater::operator()(const IntrusivePtr<LayerOrderListItem>& a,
                                 const IntrusivePtr<LayerOrderListItem>& b) const {
  // Two items with the same frame index count as equal here, whatever their orders, so the set
  // keeps the one inserted first.
  return a->GetFrameIndex() > b->GetFrameIndex();
}

LayerOrderListItem::LayerOrderListItem(int32_t frameIndex, std::vector<int32_t> order)
    : frameIndex_(frameIndex), order_(std::move(order)) {}

LayerOrderListItem::~LayerOrderListItem() = default;

LayerOrderList LayerOrderListItem::LoadList(const std::string& path) {
  LayerOrderList list;
  IntrusivePtr<XMLElement> document = LoadXMLDocument(path);
  const XMLElement* root = nullptr;
  if (document != nullptr && !document->GetChildren().empty() &&
      document->GetChildren().front().name == "multilayerorder") {
    root = document->GetChildren().front().element.get();
  }
  if (root == nullptr) {
    LogLine(LogLevel::Warning) << "Invalid LayerZOrder file: " << path;
    return list;
  }
  for (const auto& entry : root->GetChildren()) {
    if (entry.name != "frameorder" || entry.element == nullptr) continue;
    // Stays -1 when the entry has no frame index, and the check after the loop then drops the
    // entry.
    int32_t frameIndex = -1;
    std::vector<int32_t> order;
    for (const auto& child : entry.element->GetChildren()) {
      if (child.element == nullptr) continue;
      if (child.name == "frameindex") {
        frameIndex = ToInt(child.element->GetText());
      } else if (child.name == "nextlayerindex") {
        order.push_back(ToInt(child.element->GetText()));
      }
    }
    if (frameIndex >= 0) list.insert(MakeIntrusive<LayerOrderListItem>(frameIndex, std::move(order)));
  }
  return list;
}

}  // namespace qlx
