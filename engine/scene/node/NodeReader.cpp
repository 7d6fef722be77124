/*
 * Routes requests for nodes and XML to whichever reader is registered, through a borrowed pointer
 * in a singleton. Without one, Get hands out a reader that answers each request with null, so
 * callers must check the results rather than the reader; HasReader tells the two cases apart.
 */
#include "engine/scene/node/NodeReader.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

IntrusivePtr<SceneNode> NullNodeReader::LoadNode(const IntrusivePtr<XMLElement>&,
                                                 const IntrusivePtr<SceneNode>&, const std::string&) {
  return nullptr;
}

IntrusivePtr<XMLElement> NullNodeReader::GetXML(const std::string&, bool) { return nullptr; }

void NodeReaderRegistry::Set(NodeReader* reader) {
  Singleton<NodeReaderRegistry>::Instance().reader_ = reader;
}

void NodeReaderRegistry::Clear(const NodeReader* reader) {
  NodeReaderRegistry* registry = Singleton<NodeReaderRegistry>::Peek();
  // The comparison keeps a newer reader in place when an older one clears itself late.
  if (registry != nullptr && registry->reader_ == reader) registry->reader_ = nullptr;
}

NodeReader& NodeReaderRegistry::Get() {
  // Never destroyed: singletons read it from their destructors at exit.
  static NullNodeReader* const nullReader = new NullNodeReader();
  NodeReaderRegistry* registry = Singleton<NodeReaderRegistry>::Peek();
  if (registry == nullptr || registry->reader_ == nullptr) return *nullReader;
  return *registry->reader_;
}

bool NodeReaderRegistry::HasReader() {
  const NodeReaderRegistry* registry = Singleton<NodeReaderRegistry>::Peek();
  return registry != nullptr && registry->reader_ != nullptr;
}

}  // namespace qlx
