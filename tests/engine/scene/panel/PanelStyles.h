#pragma once

#include <string>

#include "engine/core/xml/XMLElement.h"
#include "engine/scene/panel/GUIPanel.h"
#include "engine/scene/panel/NodeCompound.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx::test {

// Registers the "panel" and "nodecompound" elements of a style file as the style repository will;
// answers how many it registered.
inline int RegisterStyles(const std::string& path) {
  SceneRepository& repository = SceneRepository::Instance();
  IntrusivePtr<XMLElement> root = repository.GetXML(path, false);
  if (!root) return 0;
  int registered = 0;
  for (const auto& child : root->GetChildren()) {
    if (child.name == "panel") {
      repository.RegisterPanel(MakeIntrusive<GUIPanel>(child.element));
      ++registered;
    } else if (child.name == "nodecompound") {
      repository.RegisterCompound(MakeIntrusive<NodeCompound>(child.element));
      ++registered;
    }
  }
  return registered;
}

}  // namespace qlx::test
