#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// One drawing part of a face element: its drawing layer and the packed node set that draws it.
struct UnitFacePart {
  static constexpr int32_t kLayerCount = 27;

  int32_t type = -1;  // 0..26; -1 = missing
  int32_t swaptype = -1;
  bool locked = false;
  std::string visual;
};

// A wearable piece of a unit's look (body, hair, hat, clothes ...), described once in the outfit data.
class UnitFaceElement : public Counted {
 public:
  // Reads the element's children; a missing or empty element keeps the defaults (id 0) with a warning.
  explicit UnitFaceElement(const XMLElement* element);
  ~UnitFaceElement() override;

  // The localised name; an expiring element adds the days left (0 and 10000 or more: none).
  std::u16string BuildName(int32_t days) const;
  // A node showing the element alone (frame 34), with a dummy head unless it is a body.
  IntrusivePtr<SceneNode> BuildPreviewNode() const;

  uint16_t id = 0;
  int32_t forgender = 0;  // 0 both, 1 male, 2 female
  int32_t category = -1;  // the outfit layer 0..12
  bool isDefault = false;
  bool permanent = false;
  bool vip = false;
  int32_t group = 0;
  uint8_t color = 0;
  int32_t analogid = 0;
  bool remover = false;
  std::vector<UnitFacePart> parts;
};

}  // namespace qlx
