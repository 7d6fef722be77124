#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "game/battle/Matrix.h"

namespace qlx {

class SeededRandom;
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

  // Scatters each element's copies over the map (two draws each, y first) and initialises the battle
  // view with the ground node. Nodes are made only with a battle view; the draws are made with any.
  // An empty ground path logs "Level background node is not specified", draws nothing and initialises
  // the view without a ground node.
  void Generate(SeededRandom& random, const Matrix<int>& ground) const;

  // The depth of the first element's copies; each further element lies one step lower.
  static constexpr float kFirstDepth = -1.0f;
  static constexpr float kDepthStep = 0.01f;

  std::vector<GroundElement> groundElements;
  std::string groundNodePath = "/-object/levelgen/ground-concrete.xml";
};

}  // namespace qlx
