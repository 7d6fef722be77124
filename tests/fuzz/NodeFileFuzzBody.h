#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "tests/support/XmlText.h"

namespace qlx::fuzz {

// Reads hostile bytes as a node description and copies the result as CreateNode does. Node sources are
// not cached, so that memory does not grow with the inputs. Answers whether a node was built.
inline bool LoadNodeFile(const uint8_t* data, size_t size) {
  const IntrusivePtr<XMLElement> document = test::DocumentOfText({reinterpret_cast<const char*>(data), size});
  if (!document || document->GetChildren().empty()) return false;
  SceneRepository& repository = SceneRepository::Instance();
  repository.SetNodeCaching(false);
  IntrusivePtr<SceneNode> node =
      repository.LoadNode(document->GetChildren().front().element, nullptr, "fuzz.xml");
  if (!node) return false;
  IntrusivePtr<HierarchyNode> copy = node->CloneTree(true);
  SceneRepository::ShiftToStart(*static_cast<SceneNode*>(copy.get()), 1000);
  Vector2f min;
  Vector2f max;
  static_cast<SceneNode*>(copy.get())->GetBounds(min, max, true, true);
  return true;
}

}  // namespace qlx::fuzz
