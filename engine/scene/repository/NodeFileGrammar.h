#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class NodeLoadGuard;
class SceneNode;
class SceneRepository;
class XMLElement;

// The element grammar of node descriptions: one handler per child element of a "node" element.
class NodeFileGrammar {
 public:
  // The repository loads nested files and reads the elements; the guard refuses too deep nesting.
  NodeFileGrammar(SceneRepository& repository, NodeLoadGuard& guard)
      : repository_(repository), guard_(guard) {}

  // Reads one node description into the existing node (or a new one); `file` is only for messages.
  IntrusivePtr<SceneNode> LoadNode(const IntrusivePtr<XMLElement>& element,
                                   const IntrusivePtr<SceneNode>& existing, const std::string& file);

 private:
  SceneRepository& repository_;
  NodeLoadGuard& guard_;
};

}  // namespace qlx
