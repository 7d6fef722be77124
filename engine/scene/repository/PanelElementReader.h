#pragma once

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class SceneRepository;
class XMLElement;

// The readers of the node-file elements that place a registered panel style or compound.
class PanelElementReader {
 public:
  // The repository holds the registered styles and compounds and reads the positions.
  explicit PanelElementReader(SceneRepository& repository) : repository_(repository) {}

  // The panel of a registered style, placed as the element says; null (with a warning) for an unknown style.
  IntrusivePtr<SceneNode> ParsePanel(const IntrusivePtr<XMLElement>& element);
  // The state of a registered compound, placed as the element says; null for an unknown compound and
  // (with a warning) for a state that builds nothing.
  IntrusivePtr<SceneNode> ParseCompound(const IntrusivePtr<XMLElement>& element);

 private:
  SceneRepository& repository_;
};

}  // namespace qlx
