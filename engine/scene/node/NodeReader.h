#pragma once

#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;
class XMLElement;

// What panel styles, compounds, icons and colour tables ask of the scene repository: node descriptions
// read and XML documents loaded. The repository implements it and registers itself while it exists.
class NodeReader {
 public:
  virtual ~NodeReader() = default;

  // Reads one node description; `file` is only for messages.
  virtual IntrusivePtr<SceneNode> LoadNode(const IntrusivePtr<XMLElement>& element,
                                           const IntrusivePtr<SceneNode>& existing,
                                           const std::string& file) = 0;
  // The document's first element by resource path, cached unless noCache is set.
  virtual IntrusivePtr<XMLElement> GetXML(const std::string& path, bool noCache) = 0;
};

// The reader without a repository: reads nothing.
class NullNodeReader : public NodeReader {
 public:
  IntrusivePtr<SceneNode> LoadNode(const IntrusivePtr<XMLElement>&, const IntrusivePtr<SceneNode>&,
                                   const std::string&) override;
  IntrusivePtr<XMLElement> GetXML(const std::string&, bool) override;
};

// The registered reader: the null reader until one is set. Reset with the singletons.
class NodeReaderRegistry {
 public:
  // Registers the reader (owned by its holder); null goes back to the null reader.
  static void Set(NodeReader* reader);
  // Goes back to the null reader when the given one is registered; never creates the registry.
  static void Clear(const NodeReader* reader);
  // The registered reader, or the null reader; never creates the registry, so it is safe at exit.
  static NodeReader& Get();
  // Whether a reader (the repository) is registered.
  static bool HasReader();

 private:
  NodeReader* reader_ = nullptr;
};

}  // namespace qlx
