#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"

namespace qlx {

class XMLElement;

// The ground layer of a map and the decorations scattered over it.
class LevelBackground : public Counted {
 public:
  struct GroundElement {
    std::string nodePath;
    // "maxcount": copies scattered over the map.
    int32_t count = 0;
  };

  // Reads a "background" element; a "groundelement" without node is dropped with "Empty ground element
  // found".
  explicit LevelBackground(const XMLElement& element);
  ~LevelBackground() override;

  std::vector<GroundElement> groundElements;
  std::string groundNodePath = "/-object/levelgen/ground-concrete.xml";
};

}  // namespace qlx
